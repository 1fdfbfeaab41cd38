#!/usr/bin/env bash
# Runs one driver scenario on the tests' Wine desktop.
#
#   run_scenario.sh STATE_DIR WORK_DIR DRIVER_EXE SCENARIO [DRIVER ARGUMENTS...]
#
# STATE_DIR is the desktop fixture's folder (the display number is read from
# it), WORK_DIR the scenario's own folder (made afresh; the driver runs there).
# The driver takes its screenshots itself (--shots DIR), as it does on Windows;
# after a passed run each one it names must read back as a PNG of its size.
set -euo pipefail

state=${1:?usage: run_scenario.sh STATE_DIR WORK_DIR DRIVER_EXE SCENARIO [ARGS...]}
work=${2:?}
driver=${3:?}
scenario=${4:?}
shift 4
: "${WINEPREFIX:?WINEPREFIX must name the prefix}"

if [ ! -s "$state/display" ]; then
    echo "run_scenario: no desktop running (no $state/display): the wine_desktop fixture failed?" >&2
    exit 1
fi
export DISPLAY=":$(cat "$state/display")"
export WINEPREFIX
source "$(dirname "$0")/wine_env.sh"

rm -rf "$work"
mkdir -p "$work"
cd "$work"

shots=""
args=("$@")
for ((i = 0; i + 1 < ${#args[@]}; i++)); do
    if [ "${args[$i]}" = "--shots" ]; then shots=${args[$((i + 1))]}; fi
done

set +e
wine "$driver" "$scenario" "$@" | tee driver.log
code=${PIPESTATUS[0]}
set -e
if [ "$code" = 0 ] && [ -n "$shots" ]; then
    # "  screenshot Z:\...\NAME.png of (X, Y) W x H, N bytes"
    while read -r name width height; do
        seen=$(identify -format '%w %h' "$shots/$name.png" 2>&1) || seen="unreadable: $seen"
        if [ "$seen" != "$width $height" ]; then
            echo "run_scenario: $shots/$name.png should be a ${width}x$height PNG: $seen" >&2
            exit 1
        fi
    done < <(tr -d '\r' <driver.log |
        sed -n 's/^  screenshot .*\\\([^\\]*\)\.png of ([-0-9]*, [-0-9]*) \([0-9]*\) x \([0-9]*\),.*/\1 \2 \3/p')
fi
exit "$code"
