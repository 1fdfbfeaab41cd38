#!/usr/bin/env bash
# Starts or stops the X display and the Wine shell desktop that the real-platform
# tests play in.
#
#   desktop.sh start STATE_DIR [WIDTHxHEIGHT]   (WINEPREFIX must be set)
#   desktop.sh stop STATE_DIR
#
# start: Xvfb on the first free display from :90 up, a persistent wineserver and
# Wine's explorer as the shell desktop (taskbar and notification area), 1024 x
# 768 unless another size is given (the prefix's, make_prefix.sh --desktop). The display number goes to STATE_DIR/display, the process ids to
# STATE_DIR/*.pid, the logs to STATE_DIR/*.log. stop ends what start began.
set -euo pipefail

action=${1:?usage: desktop.sh start|stop STATE_DIR}
state=${2:?usage: desktop.sh start|stop STATE_DIR}
: "${WINEPREFIX:?WINEPREFIX must name the prefix}"
export WINEPREFIX
source "$(dirname "$0")/wine_env.sh"

size=${3:-1024x768}
if ! [[ "$size" =~ ^([0-9]+)x([0-9]+)$ ]]; then
    echo "desktop: the size $size is not WIDTHxHEIGHT" >&2
    exit 1
fi
readonly width=${BASH_REMATCH[1]}
readonly height=${BASH_REMATCH[2]}
readonly first_display=90
readonly last_display=140

log() { echo "desktop: $*"; }

# Waits up to $1 tenths of a second for the command that follows to succeed.
wait_for() {
    local tenths=$1
    shift
    local i
    for ((i = 0; i < tenths; i++)); do
        if "$@" >/dev/null 2>&1; then
            return 0
        fi
        sleep 0.1
    done
    return 1
}

desktop_window_up() {
    xwininfo -display ":$1" -root -tree 2>/dev/null | grep -q '"shell - Wine desktop"'
}

kill_pid_file() {
    local file=$1
    [ -f "$file" ] || return 0
    local pid
    pid=$(cat "$file")
    if [ -n "$pid" ] && kill -0 "$pid" 2>/dev/null; then
        kill "$pid" 2>/dev/null || true
        wait_for 30 bash -c "! kill -0 $pid" || kill -9 "$pid" 2>/dev/null || true
    fi
    rm -f "$file"
}

start_xvfb() {
    local n
    for ((n = first_display; n <= last_display; n++)); do
        if [ -e "/tmp/.X$n-lock" ] || [ -e "/tmp/.X11-unix/X$n" ]; then
            continue
        fi
        setsid Xvfb ":$n" -screen 0 "${width}x${height}x24" -nolisten tcp \
            </dev/null >"$state/xvfb.log" 2>&1 &
        echo $! >"$state/xvfb.pid"
        if wait_for 50 xdpyinfo -display ":$n"; then
            echo "$n" >"$state/display"
            log "Xvfb on :$n (pid $(cat "$state/xvfb.pid"))"
            return 0
        fi
        # Lost a race for this number, or Xvfb failed: try the next one.
        kill_pid_file "$state/xvfb.pid"
    done
    log "no free display between :$first_display and :$last_display" >&2
    return 1
}

start() {
    mkdir -p "$state"
    stop_quietly
    start_xvfb
    local n
    n=$(cat "$state/display")
    export DISPLAY=":$n"
    # A persistent server keeps the desktop and the registry loaded between tests.
    # Its daemon must not hold this script's output open (CTest waits for it). A
    # server that is already up (started by a test that runs beside this one)
    # serves as well: explorer keeps it alive.
    wineserver -p </dev/null >"$state/wineserver.log" 2>&1 || log "a wineserver is already running"
    local attempt
    for attempt in 1 2 3; do
        setsid wine explorer "/desktop=shell,${width}x${height}" \
            </dev/null >"$state/explorer.log" 2>&1 &
        echo $! >"$state/explorer.pid"
        # Up means: the desktop window exists and is still there a moment later.
        if wait_for 200 desktop_window_up "$n" && sleep 1 && desktop_window_up "$n"; then
            log "shell desktop ${width}x${height} on :$n (attempt $attempt)"
            return 0
        fi
        log "the shell desktop did not stay up (attempt $attempt)" >&2
        kill_pid_file "$state/explorer.pid"
    done
    return 1
}

stop_quietly() {
    if [ -f "$state/display" ]; then
        # Ends every Wine process of this prefix, explorer included.
        wineserver -k 2>/dev/null || true
        timeout 10 wineserver -w 2>/dev/null || true
    fi
    kill_pid_file "$state/explorer.pid"
    kill_pid_file "$state/xvfb.pid"
    rm -f "$state/display"
}

case "$action" in
    start) start ;;
    stop)
        stop_quietly
        log "stopped"
        ;;
    *)
        echo "usage: desktop.sh start|stop STATE_DIR" >&2
        exit 2
        ;;
esac
