#!/usr/bin/env bash
# Runs one driver scenario on the tests' Wine desktop.
#
#   run_scenario.sh STATE_DIR WORK_DIR DRIVER_EXE SCENARIO [DRIVER ARGUMENTS...]
#
# STATE_DIR is the desktop fixture's folder (the display number is read from
# it), WORK_DIR the scenario's own folder (made afresh; the driver runs there).
# With --shots DIR among the driver's arguments, this script serves the
# driver's screenshot requests: DIR/NAME.req holds "x y width height" and is
# answered with DIR/NAME.png, cut from the X display.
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

shots=""
args=("$@")
for ((i = 0; i < ${#args[@]}; i++)); do
    if [ "${args[$i]}" = "--shots" ]; then
        shots=${args[$((i + 1))]}
    fi
done

serve_screenshots() {
    local req name x y w h
    while :; do
        for req in "$shots"/*.req; do
            [ -e "$req" ] || continue
            name=${req%.req}
            read -r x y w h < <(tr -d '\r' <"$req")
            rm -f "$req"
            # A picture of the asked size, or none: the driver then fails waiting for it.
            if import -display "$DISPLAY" -window root -crop "${w}x${h}+${x}+${y}" +repage \
                "$name.tmp.png" 2>"$name.log" &&
                [ "$(identify -format '%w %h' "$name.tmp.png")" = "$w $h" ]; then
                mv "$name.tmp.png" "$name.png"
                rm -f "$name.log"
                echo "run_scenario: screenshot $name.png (${w}x${h}+${x}+${y})"
            else
                echo "run_scenario: screenshot $name.png failed: $(cat "$name.log")" >&2
            fi
        done
        sleep 0.05
    done
}

watcher=""
if [ -n "$shots" ]; then
    mkdir -p "$shots"
    rm -f "$shots"/*.req
    serve_screenshots &
    watcher=$!
fi

set +e
wine "$driver" "$scenario" "$@"
code=$?
set -e

if [ -n "$watcher" ]; then
    kill "$watcher" 2>/dev/null || true
    wait "$watcher" 2>/dev/null || true
fi
exit "$code"
