#!/usr/bin/env bash
# Builds the libFuzzer targets of the core with clang (address and undefined-
# behaviour sanitizers, no recovery) and runs each for a while on a fresh copy
# of its seed corpus. Exits non-zero when a target fails to build or finds a
# crash, a sanitizer report or a broken property.
#
#   tests/fuzz/run.sh [seconds-per-target]      default 5
#
# The build goes to $FUZZ_BUILD_DIR (default build/fuzz under the repository);
# $FUZZ_CXX names the compiler (default clang++). Crashing inputs are kept in
# <build>/artifacts/<target>/; run a target binary on such a file to replay it.
set -euo pipefail

seconds=${1:-5}
if ! [[ "$seconds" =~ ^[1-9][0-9]*$ ]]; then
  echo "usage: $0 [seconds-per-target]" >&2
  exit 2
fi

here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
build=${FUZZ_BUILD_DIR:-$root/build/fuzz}
cxx=${FUZZ_CXX:-clang++}
targets=(text_to_number parse_entry_index label_round_trip)

if ! command -v "$cxx" >/dev/null; then
  echo "fuzz: $cxx not found (Debian packages: clang libclang-rt-14-dev)" >&2
  exit 1
fi

sanitizers=(-fsanitize=address,undefined,float-divide-by-zero -fno-sanitize-recover=all)
flags=(-std=c++17 -O1 -g -fno-omit-frame-pointer -Wall -Wextra -I"$root")

mkdir -p "$build/obj"
# The core (it makes no platform call), instrumented for coverage but without
# libFuzzer's main.
objects=()
for source in "$root"/core/*.cpp; do
  object="$build/obj/$(basename "${source%.cpp}").o"
  "$cxx" "${flags[@]}" "${sanitizers[@]}" -fsanitize=fuzzer-no-link -c "$source" -o "$object"
  objects+=("$object")
done
for target in "${targets[@]}"; do
  if ! "$cxx" "${flags[@]}" "${sanitizers[@]}" -fsanitize=fuzzer \
      "$here/${target}_fuzzer.cpp" "${objects[@]}" -o "$build/${target}_fuzzer"; then
    echo "fuzz: linking $target failed; is libFuzzer's runtime installed" \
      "(Debian package libclang-rt-14-dev)?" >&2
    exit 1
  fi
done

status=0
for target in "${targets[@]}"; do
  corpus="$build/corpus/$target"
  artifacts="$build/artifacts/$target"
  log="$build/$target.log"
  rm -rf "$corpus"
  mkdir -p "$corpus" "$artifacts"
  cp "$here/corpus/$target"/* "$corpus/"
  result=ok
  if ! "$build/${target}_fuzzer" -max_total_time="$seconds" -timeout=10 -print_final_stats=1 \
      -artifact_prefix="$artifacts/" "$corpus" >"$log" 2>&1; then
    result="FAILED (log: $log)"
    status=1
  fi
  # libFuzzer's last status line: "#<runs> <event> cov: <edges> ft: <features> ...".
  last=$(grep -E '^#[0-9]+' "$log" | tail -n 1 || true)
  runs=$(sed -E 's/^#([0-9]+).*/\1/' <<<"$last")
  coverage=$(grep -oE 'cov: [0-9]+ ft: [0-9]+' <<<"$last" || true)
  echo "fuzz $target: ${runs:-0} runs, ${coverage:-no coverage yet}," \
    "corpus $(find "$corpus" -type f | wc -l) inputs: $result"
  if [ "$result" != ok ]; then
    grep -E -A1 'property failed|runtime error|terminate called|ERROR: |Test unit written' "$log" \
      | head -n 20 >&2 || true
  fi
done
exit $status
