#!/usr/bin/env bash
# The conformance tests' emulator on the Windows build: GoogleTest's discovery
# and every test run go through it.
#
#   run_on_wine.sh LISTING_PREFIX STATE_DIR WINE_PREFIX LOCALE EXE [ARGUMENTS...]
#
# With --gtest_list_tests among the arguments (discovery, at build time) the
# exe only lists its tests: in a prefix of its own (LISTING_PREFIX, made on
# first use), with no display, because the fixtures' prefix and desktop do not
# exist yet then. Any other run is a test: in the wine_prefix fixture's prefix
# on the wine_desktop fixture's display (STATE_DIR), as run_on_desktop.sh runs
# the real layer's tests. LOCALE sets Wine's ANSI code page.
set -euo pipefail

usage="usage: run_on_wine.sh LISTING_PREFIX STATE_DIR WINE_PREFIX LOCALE EXE [ARGUMENTS...]"
listing_prefix=${1:?$usage}
state=${2:?$usage}
wine_prefix=${3:?$usage}
locale=${4:?$usage}
exe=${5:?$usage}
shift 5
here=$(cd "$(dirname "$0")" && pwd)

listing=0
for argument in "$@"; do
    [ "$argument" = "--gtest_list_tests" ] && listing=1
done

source "$(dirname "$0")/../wine/wine_env.sh"
export LANG=$locale LC_ALL=$locale

if [ "$listing" = 1 ]; then
    unset DISPLAY
    export WINEPREFIX=$listing_prefix
    # A prefix as the fixture makes it: 32-bit Windows.
    [ -f "$WINEPREFIX/system.reg" ] || WINEARCH=win32 wineboot -i >/dev/null 2>&1
    # The exe writes its lines with CR LF; GoogleTest's discovery reads LF.
    wine "$exe" "$@" | tr -d '\r'
    exit "${PIPESTATUS[0]}"
fi

export WINEPREFIX=$wine_prefix
# The tests then check what this desktop is made to be (its screen, its theme).
export MIKAZUKI_TESTS_DESKTOP=1
exec bash "$here/../win32_layer/run_on_desktop.sh" "$state" "$exe" "$@"
