#!/usr/bin/env python3
"""Turns bench/run.sh's figures (round, program, metric, value) into the table:
per program the median over the rounds (and the spread), the ratio to the
floor, the target and whether it is met."""
import statistics
import sys
from collections import defaultdict

KIB_PER_MB = 1024.0
EXE_LIMIT_BYTES = 160 * 1024  # as tests/release/check_exe.py holds it
FLAT_LIMIT = 1.10  # a capture with 1000 entries may cost at most this much more


def load(path):
    values = defaultdict(list)  # (program, metric) -> values over rounds
    with open(path, encoding="utf-8") as f:
        next(f)
        for line in f:
            _, program, metric, value = line.rstrip("\n").split("\t")
            values[(program, metric)].append(float(value))
    return values


def median(values, program, metric):
    seen = values.get((program, metric))
    return statistics.median(seen) if seen else None


def spread(values, program, metric, scale=1.0, digits=2):
    seen = values.get((program, metric))
    if not seen or len(seen) < 2:
        return ""
    return f" ({min(seen) / scale:.{digits}f}–{max(seen) / scale:.{digits}f})"


def fmt(x, digits=2):
    return "—" if x is None else f"{x:.{digits}f}"


def main():
    values = load(sys.argv[1])
    rows = []
    verdicts = []

    def versus_floor(name, metric, limit, scale=1.0, digits=2):
        m = median(values, "mikazuki", metric)
        f = median(values, "floor", metric)
        if m is None and f is None:
            return  # not measured in this run (bench/run.sh --startup-only)
        ratio = m / f if m is not None and f else None
        met = ratio is not None and ratio <= limit
        rows.append([name,
                     fmt(m and m / scale, digits) + spread(values, "mikazuki", metric, scale, digits),
                     fmt(f and f / scale, digits) + spread(values, "floor", metric, scale, digits),
                     fmt(ratio, 3), f"≤ {limit:g} × floor", "yes" if met else "**no**"])
        verdicts.append((name, met))

    def info(name, metric, scale=1.0, digits=2, floor_metric=None):
        m = median(values, "mikazuki", metric)
        f = median(values, "floor", floor_metric or metric)
        if m is None or f is None:
            return  # not measured in this run
        ratio = m / f if m is not None and f else None
        rows.append([name,
                     fmt(m and m / scale, digits) + spread(values, "mikazuki", metric, scale, digits),
                     fmt(f and f / scale, digits) +
                     spread(values, "floor", floor_metric or metric, scale, digits),
                     fmt(ratio, 3), "(for reading)", ""])

    def flat(name, empty_metric, full_metric, digits=2):
        e = median(values, "mikazuki", empty_metric)
        full = median(values, "mikazuki", full_metric)
        if e is None and full is None:
            return  # not measured in this run
        ratio = full / e if e and full is not None else None
        met = ratio is not None and ratio <= FLAT_LIMIT
        rows.append([name,
                     f"{fmt(e, digits)} → {fmt(full, digits)}", "—",
                     fmt(ratio, 3) + " (1000 / empty)", f"flat (≤ {FLAT_LIMIT:g})",
                     "yes" if met else "**no**"])
        verdicts.append((name, met))

    def cpu_sum(program, prefix):
        a = median(values, program, prefix + "_sched_ms_process")
        b = median(values, program, prefix + "_sched_ms_wineserver")
        return None if a is None or b is None else a + b

    # 1. Idle CPU.
    versus_floor("1. idle CPU, process (ms per s, /proc stat)", "idle_cpu_process_ms_per_s",
                 1.05, digits=2)
    versus_floor("1. idle CPU, wineserver (ms per s, /proc stat)",
                 "idle_cpu_wineserver_ms_per_s", 1.05, digits=2)
    info("1. idle CPU, process (ms per s, schedstat)", "idle_sched_process_ms_per_s", digits=3)
    info("1. idle CPU, wineserver (ms per s, schedstat)", "idle_sched_wineserver_ms_per_s",
         digits=3)
    # 2. Memory.
    versus_floor("2. resident memory after start-up (MiB)", "rss_start_kib", 1.10, KIB_PER_MB)
    versus_floor("2. resident memory after 1000 captures (MiB; floor: 1000 labels listed)",
                 "rss_after_captures_kib", 1.10, KIB_PER_MB)
    # 3. Start-up.
    versus_floor("3. start-up: launch until the main window is visible (ms)",
                 "startup_visible_ms", 1.10, digits=1)
    info("3. start-up: launch until the program answers a message (ms)", "startup_ready_ms",
         digits=1)
    versus_floor("3. start-up among 500 other windows: launch until the main window is "
                 "visible (ms)", "crowd_startup_visible_ms", 1.10, digits=1)
    info("3. start-up among 500 other windows: launch until the program answers a message "
         "(ms)", "crowd_startup_ready_ms", digits=1)
    info("3. start-up among 500 other windows after a forced end (the scan runs): launch until "
         "the main window is visible (ms)", "left_startup_visible_ms", digits=1)
    info("3. start-up among 500 other windows after a forced end: launch until the program "
         "answers a message (ms)", "left_startup_ready_ms", digits=1)
    # 4. Captures.
    flat("4. capture, Enter until the success message is shown (ms): empty → 1000 entries",
         "capture_first100_ms", "capture_full_first100_ms", digits=1)
    for program in ("mikazuki",):
        e = cpu_sum(program, "capture_first100")
        full = cpu_sum(program, "capture_full_first100")
        if e is not None and full is not None:
            values[(program, "capture_empty_cpu")] = [e]
            values[(program, "capture_full_cpu")] = [full]
    flat("4. capture, CPU of process + wineserver (ms): empty → 1000 entries",
         "capture_empty_cpu", "capture_full_cpu", digits=2)
    e = cpu_sum("floor", "fill_first100")
    full = cpu_sum("floor", "fill_full_first100")
    if e is not None and full is not None:
        rows.append(["4. floor: one label appended to its visible main list, CPU of process + "
                     "wineserver (ms): empty → 1000 entries", "—",
                     f"{e:.2f} → {full:.2f}", f"{full / e:.3f} (1000 / empty)", "(for reading)",
                     ""])
    # 5. The mini window.
    versus_floor("5. mini window opened with 1000 entries (ms; floor: drop-down of 1000 labels)",
                 "open_full_ms", 1.2, digits=1)
    info("5. mini window opened with an empty table (ms; floor: empty drop-down)",
         "open_empty_ms", digits=1)
    info("5. mini window with 1000 entries (ms; floor: drop-down filled by reading its own "
         "list, each entry to code page 932 and back)", "open_full_ms", digits=1,
         floor_metric="open_full_from_list_ms")
    info("5. mini window with 1000 entries (ms; floor: the same copy, with the two buttons and "
         "the main window's hiding and disabling)", "open_full_ms", digits=1,
         floor_metric="open_full_as_mini_ms")
    for program, prefix in (("mikazuki", "open_full_cycle"), ("floor", "open_full_cycle"),
                            ("floor", "open_full_as_mini_cycle")):
        cycle = cpu_sum(program, prefix)
        if cycle is not None:
            values[(program, prefix + "_cpu")] = [cycle]
    info("5. mini window with 1000 entries opened and closed, CPU of process + wineserver (ms)",
         "open_full_cycle_cpu", digits=1)
    # The bare floor never hides its main window, so it never repaints it on closing.
    info("5. the same, CPU of process + wineserver (ms; floor: the copy with the two buttons and "
         "the main window's hiding and disabling)", "open_full_cycle_cpu", digits=1,
         floor_metric="open_full_as_mini_cycle_cpu")
    # The same openings with both programs on the desktop, taking turns.
    for floor_metric, what in (("side_floor_bare_ms", "drop-down of 1000 labels"),
                               ("side_floor_from_list_ms", "the same, read from its own list"),
                               ("side_floor_as_mini_ms", "the same copy, with the two buttons and "
                                "the main window's hiding and disabling")):
        info(f"5. taking turns, both on the desktop: mini window with 1000 entries (ms; floor: "
             f"{what})", "side_mini_window_ms", digits=1, floor_metric=floor_metric)
    # 6. Size.
    m = median(values, "mikazuki", "exe_bytes")
    f = median(values, "floor", "exe_bytes")
    met = m is not None and m <= EXE_LIMIT_BYTES
    rows.append(["6. size of the exe (bytes)", fmt(m, 0), fmt(f, 0),
                 fmt(m / f if m and f else None, 3), f"≤ {EXE_LIMIT_BYTES} bytes",
                 "yes" if met else "**no**"])
    verdicts.append(("6. size of the exe", met))

    header = ["figure", "mikazuki.exe (median, range)", "floor (median, range)", "ratio",
              "target", "met"]
    print("| " + " | ".join(header) + " |")
    print("|" + "---|" * len(header))
    for row in rows:
        print("| " + " | ".join(row) + " |")
    missed = [name for name, ok in verdicts if not ok]
    print()
    print(f"{len(verdicts) - len(missed)} of {len(verdicts)} targets met" +
          (": missed " + "; ".join(missed) if missed else ""))


if __name__ == "__main__":
    main()
