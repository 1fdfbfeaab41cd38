#!/usr/bin/env bash
# Runs every test: installs what is needed, checks the formatting and that the
# program's includes run one way, builds the host build (plain and under
# AddressSanitizer/UndefinedBehaviorSanitizer) and the Windows build, then runs the whole CTest suite of each (unit tests,
# simulated-desktop tests, and the real program under Wine).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
jobs=$(nproc)

"$root/scripts/install-deps.sh"
"$root/scripts/check-format.sh"
python3 "$root/scripts/check-includes.py"

configure_and_build() {
  local dir=$1
  shift
  cmake -S "$root" -B "$root/build/$dir" "$@" >/dev/null
  cmake --build "$root/build/$dir" -j "$jobs"
}

# A web address of the reserved .test domain, for the builds that test the
# About banner's opening; the plain host build has none, as a release without
# MIKAZUKI_HOMEPAGE, and tests that the banner then opens nothing.
test_homepage=http://mikazuki.test/
configure_and_build host -DCMAKE_BUILD_TYPE=Debug -DMIKAZUKI_HOMEPAGE=
configure_and_build host-sanitize -DCMAKE_BUILD_TYPE=Debug -DMIKAZUKI_SANITIZE=ON \
  -DMIKAZUKI_HOMEPAGE="$test_homepage"
configure_and_build win32 -DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-i686.cmake" \
  -DCMAKE_BUILD_TYPE=Release -DMIKAZUKI_HOMEPAGE="$test_homepage"

status=0
for dir in host host-sanitize; do
  echo "== tests: $dir"
  (cd "$root/build/$dir" && ctest --output-on-failure -j "$jobs") || status=1
done
# The Wine tests share one virtual desktop: one at a time.
echo "== tests: win32 (under Wine)"
(cd "$root/build/win32" && ctest --output-on-failure) || status=1
# A short fuzzing run of the core's conversions and labels.
echo "== fuzzing (5 s per target)"
FUZZ_BUILD_DIR="$root/build/fuzz" "$root/tests/fuzz/run.sh" 5 || status=1
exit $status
