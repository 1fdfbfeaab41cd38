#!/usr/bin/env bash
# Counts, with valgrind's callgrind, the instructions of the program's own work
# on the simulated desktop: one tick with Enter up, one idle second, a capture
# with an empty table and with 1000 entries, and opening the mini window with
# 1, 10, 100, 1000 and 10001 entries (which must grow linearly).
#
#   bench/callgrind.sh [--build DIR]     (default: build/bench-host, a Release host build)
#
# The table goes to standard output and to DIR/callgrind-table.md; the dumps
# stay in DIR/callgrind/.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build="$root/build/bench-host"
while [ $# -gt 0 ]; do
    case "$1" in
        --build) build=$2; shift 2 ;;
        *) echo "usage: bench/callgrind.sh [--build DIR]" >&2; exit 2 ;;
    esac
done

"$root/scripts/install-deps.sh"
if ! command -v valgrind >/dev/null; then
    if [ "$(id -u)" != 0 ]; then
        echo "callgrind.sh: valgrind is missing; install it (apt-get install valgrind)" >&2
        exit 1
    fi
    DEBIAN_FRONTEND=noninteractive apt-get install -y -q valgrind >&2
fi

mkdir -p "$build"
cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$build" -j "$(nproc)" --target mikazuki_sim_bench >/dev/null

dumps="$build/callgrind"
rm -rf "$dumps"
mkdir -p "$dumps"
# Nothing is counted until the bench program turns collection on for a span.
valgrind --tool=callgrind --collect-atstart=no --callgrind-out-file="$dumps/span" \
    "$build/bench/mikazuki_sim_bench" >"$dumps/run.log" 2>&1 || {
    cat "$dumps/run.log" >&2
    exit 1
}
# One file per span, in the order dumped (span.1, span.2, ...).
mapfile -t files < <(ls "$dumps"/span.* | sort -t. -k2 -n)
python3 "$root/bench/sim/callgrind_report.py" "${files[@]}" | tee "$build/callgrind-table.md"
