#!/usr/bin/env bash
# Runs a MinGW-built test program under Wine on the tests' X display.
#
#   run_on_desktop.sh STATE_DIR EXE [ARGUMENTS...]
#
# STATE_DIR is the wine_desktop fixture's folder: the display number is read
# from STATE_DIR/display. WINEPREFIX must name the fixture's prefix. The exit
# code is the program's.
set -euo pipefail

state=${1:?usage: run_on_desktop.sh STATE_DIR EXE [ARGUMENTS...]}
exe=${2:?usage: run_on_desktop.sh STATE_DIR EXE [ARGUMENTS...]}
shift 2
: "${WINEPREFIX:?WINEPREFIX must name the prefix}"

if [ ! -s "$state/display" ]; then
    echo "run_on_desktop: no desktop running (no $state/display): the wine_desktop fixture failed?" >&2
    exit 1
fi
export DISPLAY=":$(cat "$state/display")"
export WINEPREFIX
source "$(dirname "$0")/../wine/wine_env.sh"
exec wine "$exe" "$@"
