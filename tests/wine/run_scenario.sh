#!/usr/bin/env bash
# Runs one driver scenario on the tests' Wine desktop.
#
#   run_scenario.sh STATE_DIR WORK_DIR DRIVER_EXE SCENARIO [DRIVER ARGUMENTS...]
#
# STATE_DIR is the desktop fixture's folder (the display number is read from
# it), WORK_DIR the scenario's own folder (made afresh; the driver runs there).
# The driver takes its screenshots itself (--shots DIR), as it does on Windows.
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
export WINEDEBUG=-all
# The prefix decides its own Windows (32 or 64 bits): a WINEARCH of the caller's
# would make Wine refuse a prefix of the other kind.
unset WINEARCH
export WINEDLLOVERRIDES="mscoree=;mshtml=;winemenubuilder.exe=d"

rm -rf "$work"
mkdir -p "$work"
cd "$work"

exec wine "$driver" "$scenario" "$@"
