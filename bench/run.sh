#!/usr/bin/env bash
# Measures mikazuki.exe against the floor program (bench/floor) on one Wine
# desktop, the two taking turns (A B A B ...), and prints per program the
# median over the rounds and the ratio to the floor of: idle CPU of the process
# and of wineserver, resident memory after start-up and after 1000 captures,
# start-up time, the cost of a capture with an empty table and with 1000
# entries, opening the mini window with 1000 entries (the floor: a drop-down
# list filled with the same 1000 labels), and the size of the exe.
#
#   bench/run.sh [--rounds N] [--idle SECONDS] [--captures N] [--build DIR] [--startup-only]
#
# The start-up is also measured with 500 more windows on the desktop (hidden,
# half top-level, each with a child), once as they normally stand and once
# with the hide marks' names left in the atom table as a forced end leaves
# them: only then does Mikazuki's start-up look through every window for what
# was left hidden (the scan's own cost). --startup-only measures the start-up
# alone.
#
# Defaults: 3 rounds, 30 s of idle per program and round, 1000 captures, the
# Windows build in build/bench. Every figure of every round goes to
# DIR/bench-results.tsv, the table to DIR/bench-table.md.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)

rounds=3
idle_seconds=30
captures=1000
extra_captures=100
opens=15
# Turns of each kind of opening with both programs on the desktop.
side_opens=30
# Extra starts per program and round, taking turns: start-up times scatter by
# some 20 ms from one start to the next.
startups=5
# Other windows on the desktop for the second start-up figure.
crowd_windows=500
startup_only=0
build="$root/build/bench"
# Start-up work (first font use, caches) is over by then.
readonly settle_seconds=3

while [ $# -gt 0 ]; do
    case "$1" in
        --rounds) rounds=$2; shift 2 ;;
        --idle) idle_seconds=$2; shift 2 ;;
        --captures) captures=$2; shift 2 ;;
        --build) build=$2; shift 2 ;;
        --startup-only) startup_only=1; shift ;;
        *) echo "usage: bench/run.sh [--rounds N] [--idle SECONDS] [--captures N] [--build DIR] [--startup-only]" >&2
           exit 2 ;;
    esac
done
if [ "$rounds" -lt 3 ] || [ "$idle_seconds" -lt 20 ]; then
    echo "run.sh: at least 3 rounds and 20 s of idle time, or the CPU figures mean little" >&2
    exit 2
fi
mkdir -p "$build"
build=$(cd "$build" && pwd)

log() { echo "bench: $*" >&2; }

# ---------------------------------------------------------------- build
"$root/scripts/install-deps.sh"
log "building the Windows build in $build"
cmake -S "$root" -B "$build" -DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-i686.cmake" \
    -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$build" -j "$(nproc)" --target mikazuki mikazuki_floor mikazuki_bench_driver \
    >/dev/null
mikazuki_exe="$build/mikazuki.exe"
floor_exe="$build/bench/mikazuki_floor.exe"
driver_exe="$build/bench/mikazuki_bench_driver.exe"

# ---------------------------------------------------------------- desktop
export WINEPREFIX="$build/bench-wine-prefix"
source "$root/tests/wine/wine_env.sh"
state="$build/bench-wine-desktop"
bash "$root/tests/wine/make_prefix.sh" "$WINEPREFIX" >&2
bash "$root/tests/wine/desktop.sh" start "$state" >&2
stop_desktop() { bash "$root/tests/wine/desktop.sh" stop "$state" >&2 || true; }
trap stop_desktop EXIT
export DISPLAY=":$(cat "$state/display")"

# The prefix's wineserver works in a folder named after the prefix's device and inode.
server_tag=$(printf 'server-%x-%x' $(stat -L -c '%d %i' "$WINEPREFIX"))
wineserver_pid=""
for pid in $(pgrep '^wineserver' || true); do
    case "$(readlink "/proc/$pid/cwd" 2>/dev/null)" in
        */"$server_tag") wineserver_pid=$pid ;;
    esac
done
if [ -z "$wineserver_pid" ]; then
    log "no wineserver found for $WINEPREFIX"
    exit 1
fi
log "wineserver: Linux process $wineserver_pid"

clock_ticks=$(getconf CLK_TCK)

windows_path() { printf 'Z:%s' "$1" | sed 's|/|\\|g'; }

# The Linux process whose command line is that Windows path; the newest one,
# should an earlier instance not quite have gone yet.
linux_pid_of() {
    local want=$1 pid line start newest="" newest_start=-1
    for pid in $(ls /proc | grep -E '^[0-9]+$'); do
        line=$(tr '\0' '\n' 2>/dev/null <"/proc/$pid/cmdline" | head -n 1) || continue
        [ "$line" = "$want" ] || continue
        start=$(sed 's/.*) //' "/proc/$pid/stat" 2>/dev/null | awk '{print $20}') || continue
        if [ -n "$start" ] && [ "$start" -gt "$newest_start" ]; then
            newest=$pid
            newest_start=$start
        fi
    done
    [ -n "$newest" ] && echo "$newest"
}

# The same, waited for a few seconds; ends the run when there is none.
wait_for_linux_pid() {
    local pid
    for _ in $(seq 50); do
        pid=$(linux_pid_of "$1") && { echo "$pid"; return 0; }
        sleep 0.1
    done
    log "no Linux process for $1"
    exit 1
}

# utime + stime in clock ticks, and the run time of the live threads in ns.
cpu_ticks() { sed 's/.*) //' "/proc/$1/stat" | awk '{print $12 + $13}'; }
sched_ns() { cat /proc/"$1"/task/*/schedstat 2>/dev/null | awk '{s += $1} END {printf "%.0f", s}'; }
rss_kib() { awk '/^VmRSS:/ {print $2}' "/proc/$1/status"; }

results="$build/bench-results.tsv"
printf 'round\tprogram\tmetric\tvalue\n' >"$results"
record() { printf '%s\t%s\t%s\t%s\n' "$1" "$2" "$3" "$4" >>"$results"; }

# Runs the driver; its "key=value" lines go to $said (a file: the program the
# driver starts may hold on to the driver's output, and a pipe would then wait
# for the program's end). Fails with the driver's words.
said="$build/bench-driver-output.txt"
drive() {
    if ! wine "$driver_exe" "$@" >"$said"; then
        log "driver $1 failed: $(tr -d '\r' <"$said")"
        return 1
    fi
    tr -d '\r' <"$said"
}

# Start-up alone: each program started and closed again, in turns, on the
# desktop as it is, with $crowd_windows more windows (figures crowd_*), and
# with them and the marks' names left by a forced end (figures left_*).
startup_turns() {
    local round=$1 i program exe out key value windows_pid kind tag
    for i in $(seq "$startups"); do
        for kind in alone crowd left; do
            case "$kind" in
                alone) tag=""; set -- 0 ;;
                crowd) tag=crowd_; set -- "$crowd_windows" ;;
                left) tag=left_; set -- "$crowd_windows" left ;;
            esac
            for program in mikazuki floor; do
                exe=$mikazuki_exe
                [ "$program" = floor ] && exe=$floor_exe
                out=$(drive start "$(windows_path "$exe")" "$@")
                windows_pid=""
                while IFS='=' read -r key value; do
                    case "$key" in
                        windows_pid) windows_pid=$value ;;
                        startup_*) record "$round" "$program" "$tag$key" "$value" ;;
                    esac
                done <<<"$out"
                drive close "$windows_pid" >/dev/null
            done
        done
    done
}

# ---------------------------------------------------------------- one turn
run_one() {
    local round=$1 program=$2 exe=$3
    local exe_win
    exe_win=$(windows_path "$exe")
    log "round $round: $program"

    local out key value windows_pid=""
    out=$(drive start "$exe_win")
    while IFS='=' read -r key value; do
        case "$key" in
            windows_pid) windows_pid=$value ;;
            error) log "driver: $value"; exit 1 ;;
            *) record "$round" "$program" "$key" "$value" ;;
        esac
    done <<<"$out"

    local pid
    pid=$(wait_for_linux_pid "$exe_win")

    sleep "$settle_seconds"
    record "$round" "$program" rss_start_kib "$(rss_kib "$pid")"

    # Idle: nothing else of ours runs meanwhile.
    local p0 s0 pn0 sn0 t0 p1 s1 pn1 sn1 t1
    p0=$(cpu_ticks "$pid"); s0=$(cpu_ticks "$wineserver_pid")
    pn0=$(sched_ns "$pid"); sn0=$(sched_ns "$wineserver_pid")
    t0=$(date +%s.%N)
    sleep "$idle_seconds"
    p1=$(cpu_ticks "$pid"); s1=$(cpu_ticks "$wineserver_pid")
    pn1=$(sched_ns "$pid"); sn1=$(sched_ns "$wineserver_pid")
    t1=$(date +%s.%N)
    record "$round" "$program" idle_cpu_process_ms_per_s \
        "$(awk -v a="$p0" -v b="$p1" -v t0="$t0" -v t1="$t1" -v hz="$clock_ticks" \
            'BEGIN {printf "%.3f", (b - a) * 1000 / hz / (t1 - t0)}')"
    record "$round" "$program" idle_cpu_wineserver_ms_per_s \
        "$(awk -v a="$s0" -v b="$s1" -v t0="$t0" -v t1="$t1" -v hz="$clock_ticks" \
            'BEGIN {printf "%.3f", (b - a) * 1000 / hz / (t1 - t0)}')"
    record "$round" "$program" idle_sched_process_ms_per_s \
        "$(awk -v a="$pn0" -v b="$pn1" -v t0="$t0" -v t1="$t1" \
            'BEGIN {printf "%.3f", (b - a) / 1e6 / (t1 - t0)}')"
    record "$round" "$program" idle_sched_wineserver_ms_per_s \
        "$(awk -v a="$sn0" -v b="$sn1" -v t0="$t0" -v t1="$t1" \
            'BEGIN {printf "%.3f", (b - a) / 1e6 / (t1 - t0)}')"

    if ! out=$(drive work "$program" "$windows_pid" "$pid" "$wineserver_pid" "$captures" \
        "$extra_captures" "$opens"); then
        kill "$pid" 2>/dev/null || true
        exit 1
    fi
    while IFS='=' read -r key value; do
        case "$key" in
            error) log "driver: $value"; kill "$pid" 2>/dev/null || true; exit 1 ;;
            *) record "$round" "$program" "$key" "$value" ;;
        esac
    done <<<"$out"
    # The driver closed the program; make sure it is gone before the next turn.
    for _ in $(seq 100); do
        kill -0 "$pid" 2>/dev/null || break
        sleep 0.1
    done
}

for round in $(seq "$rounds"); do
    log "round $round: start-up, $startups times each, alone, among $crowd_windows windows, and among them after a forced end"
    startup_turns "$round"
    [ "$startup_only" = 1 ] && continue
    run_one "$round" mikazuki "$mikazuki_exe"
    run_one "$round" floor "$floor_exe"
done
# The openings once more, both programs on the desktop at once and taking
# turns opening by opening, so that each figure meets the same load.
side_by_side() {
    local out key value program_pid floor_pid program_linux floor_linux
    log "side by side: $captures captures, then $side_opens openings of each kind in turns"
    out=$(drive start "$(windows_path "$mikazuki_exe")")
    program_pid=$(sed -n 's/^windows_pid=//p' <<<"$out")
    out=$(drive start "$(windows_path "$floor_exe")")
    floor_pid=$(sed -n 's/^windows_pid=//p' <<<"$out")
    program_linux=$(wait_for_linux_pid "$(windows_path "$mikazuki_exe")")
    floor_linux=$(wait_for_linux_pid "$(windows_path "$floor_exe")")
    sleep "$settle_seconds"
    out=$(drive side-by-side "$program_pid" "$program_linux" "$floor_pid" "$floor_linux" \
        "$wineserver_pid" "$captures" "$side_opens")
    while IFS='=' read -r key value; do
        case "$key" in
            error) log "driver: $value"; exit 1 ;;
            side_mini_window_*) record side mikazuki "$key" "$value" ;;
            side_floor_*) record side floor "$key" "$value" ;;
        esac
    done <<<"$out"
}
[ "$startup_only" = 1 ] || side_by_side

record 0 mikazuki exe_bytes "$(stat -c %s "$mikazuki_exe")"
record 0 floor exe_bytes "$(stat -c %s "$floor_exe")"

{
    echo "Machine: $(nproc) CPUs, $(grep -m1 'model name' /proc/cpuinfo | sed 's/.*: //')," \
        "$(wine --version); $rounds rounds, ${idle_seconds} s idle, $captures captures"
    echo
    python3 "$root/bench/report.py" "$results"
} | tee "$build/bench-table.md"
