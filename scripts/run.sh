#!/usr/bin/env bash
# Runs Mikazuki: installs what it needs, builds mikazuki.exe and starts it under
# Wine, in a 1024 x 768 Wine desktop with a taskbar and a notification area.
#
# With a working X display ($DISPLAY) the desktop opens there. Without one, the
# program runs on a virtual display of its own (Xvfb), and a screenshot of that
# display is written to build/screenshot.png every few seconds.
# The script ends when the program ends; Ctrl+C stops it.
#
# The Wine prefix is build/wine-prefix (or $MIKAZUKI_WINE_PREFIX); it is made
# on the first run and kept.
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
build="$root/build/win32"
prefix="${MIKAZUKI_WINE_PREFIX:-$root/build/wine-prefix}"
screenshot="$root/build/screenshot.png"
readonly screenshot_every_s=3

say() { echo "run: $*"; }

"$root/scripts/install-deps.sh"

say "building mikazuki.exe"
cmake -S "$root" -B "$build" -DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-i686.cmake" \
    -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$build" --target mikazuki -j "$(nproc)"
exe="$build/mikazuki.exe"
if [ ! -f "$exe" ]; then
    say "the build made no $exe" >&2
    exit 1
fi

say "preparing the Wine prefix $prefix"
bash "$root/tests/wine/make_prefix.sh" "$prefix"

export WINEPREFIX="$prefix"
source "$root/tests/wine/wine_env.sh"
# Wine needs a UTF-8 locale to read file names and settings as they are.
case "${LC_ALL:-${LANG:-}}" in
    *UTF-8* | *utf8*) ;;
    *) export LANG=ja_JP.UTF-8 LC_ALL=ja_JP.UTF-8 ;;
esac

# Runs the program and waits for its end. It runs in the background so that
# Ctrl+C (or a TERM) reaches this script's traps at once.
run_mikazuki() {
    wine "$exe" &
    program=$!
    code=0
    wait "$program" || code=$?
    program=""
    say "Mikazuki ended with exit code $code"
}
program=""

if [ -n "${DISPLAY:-}" ] && xdpyinfo >/dev/null 2>&1; then
    # Ending the script ends the program and its desktop (this prefix only).
    trap '[ -z "$program" ] || wineserver -k' EXIT
    trap 'exit 130' INT TERM
    say "starting Mikazuki on your display $DISPLAY (close its window, or Ctrl+C, to end)"
    run_mikazuki
    exit "$code"
fi

# No display to show it on: a virtual one, watched through screenshots.
state="$root/build/run-desktop"
shooter=""
cleanup() {
    if [ -n "$shooter" ]; then
        kill "$shooter" 2>/dev/null || true
        wait "$shooter" 2>/dev/null || true
    fi
    bash "$root/tests/wine/desktop.sh" stop "$state" >/dev/null || true
}
trap cleanup EXIT
trap 'exit 130' INT TERM

bash "$root/tests/wine/desktop.sh" start "$state"
export DISPLAY=":$(cat "$state/display")"
(
    while :; do
        if import -display "$DISPLAY" -window root "$screenshot.part.png" 2>/dev/null; then
            mv "$screenshot.part.png" "$screenshot"
        fi
        sleep "$screenshot_every_s"
    done
) &
shooter=$!

say "no usable X display here: Mikazuki runs on the virtual display $DISPLAY"
say "a screenshot of it is written to $screenshot every $screenshot_every_s s"
say "Ctrl+C ends it"
run_mikazuki
exit "$code"
