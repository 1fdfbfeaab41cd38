#!/usr/bin/env bash
# Makes the release a Windows user downloads: builds mikazuki.exe afresh with
# MinGW-w64 (i686) and writes dist/mikazuki-<version>-win32.zip, one folder
# mikazuki-<version>/ holding the exe, readme.txt (Japanese, code page 932,
# CRLF) and LICENSE.txt, and dist/SHA256SUMS for the zip and the exe. Beside
# it the test kit, dist/mikazuki-<version>-tests-win32.zip: the release zip's
# own mikazuki.exe with the tests built for Windows and their runner
# (run_tests.exe), named in SHA256SUMS too. The same source gives the same bytes.
#
# MIKAZUKI_HOMEPAGE in the environment (an http or https address) is the
# address the About banner opens and the readme names as the contact.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build="$root/build/release"
homepage=${MIKAZUKI_HOMEPAGE:-}

"$root/scripts/install-deps.sh"

rm -rf "$build" "$root/dist"
cmake -S "$root" -B "$build" -DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-i686.cmake" \
  -DCMAKE_BUILD_TYPE=Release -DMIKAZUKI_TESTS=OFF -DMIKAZUKI_DIST_DIR="$root/dist" \
  -DMIKAZUKI_HOMEPAGE="$homepage" >/dev/null
cmake --build "$build" --target mikazuki_zip -j "$(nproc)" >/dev/null
version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$build/CMakeCache.txt")

# The kit: a build with the tests, the driver built for the same address, and
# the exe taken from the release zip just made.
kit_build="$root/build/kit"
rm -rf "$kit_build"
cmake -S "$root" -B "$kit_build" -DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-i686.cmake" \
  -DCMAKE_BUILD_TYPE=Release -DMIKAZUKI_TESTS=ON -DMIKAZUKI_DIST_DIR="$root/dist" \
  -DMIKAZUKI_HOMEPAGE="$homepage" \
  -DMIKAZUKI_KIT_RELEASE_ZIP="$root/dist/mikazuki-$version-win32.zip" >/dev/null
cmake --build "$kit_build" --target mikazuki_kit_zip -j "$(nproc)" >/dev/null

echo "package: $root/dist/mikazuki-$version-win32.zip"
echo "test kit: $root/dist/mikazuki-$version-tests-win32.zip"
if [ -n "$homepage" ]; then
    echo "web address: $homepage (the About banner and the readme's contact)"
else
    echo "web address: none (MIKAZUKI_HOMEPAGE unset): the banner opens nothing and the readme"
    echo "             names no web page"
fi
echo "$root/dist/SHA256SUMS:"
cat "$root/dist/SHA256SUMS"
