#!/usr/bin/env python3
"""Reads the callgrind dumps of mikazuki_sim_bench (one measured span each) and
prints, per span, the instructions executed in all and those of the program's
own code, then how opening the mini window grows with its entries.

The program's own instructions: those of every function of namespace mikazuki,
plus everything they call that is neither the program nor the platform (the
C++ library: strings, vectors, allocation). The platform is namespace win (the
simulated desktop, whose recording of every call is part of its cost) and sim.
"""
import re
import statistics
import sys
from collections import defaultdict

NAME_LINE = re.compile(r"^(fn|cfn|fl|fi|fe|cfi|cfl|ob|cob)=\((\d+)\)(?: (.*))?$")
RECURSION_SUFFIX = re.compile(r"'\d+$")
PROGRAM_PREFIX = "mikazuki::"
PLATFORM_PREFIXES = ("win::", "sim::")


def kind_of(name):
    name = RECURSION_SUFFIX.sub("", name)
    if name.startswith(PROGRAM_PREFIX):
        return "program"
    if name.startswith(PLATFORM_PREFIXES):
        return "platform"
    return "other"


def parse(path):
    """(span name, total, program's own) of one dump file."""
    names = {}
    span = None
    total = None
    self_cost = defaultdict(int)
    edges = defaultdict(int)  # (caller, callee) -> inclusive cost of the calls
    fn = None
    cfn = None
    pending_call = False
    with open(path, encoding="utf-8", errors="replace") as f:
        for raw in f:
            line = raw.rstrip("\n")
            if line.startswith("desc: Trigger: Client Request: "):
                span = line.split(": ", 2)[2].split(": ", 1)[1].strip()
                continue
            if line.startswith(("summary:", "totals:")):
                total = int(line.split()[1])
                continue
            m = NAME_LINE.match(line)
            if m:
                key, ident, text = m.groups()
                if key in ("fn", "cfn"):
                    table = names
                    if text is not None:
                        table[ident] = text
                    name = table.get(ident, ident)
                    if key == "fn":
                        fn = name
                    else:
                        cfn = name
                continue
            if line.startswith("calls="):
                pending_call = True
                continue
            if line and (line[0].isdigit() or line[0] in "+-*"):
                parts = line.split()
                cost = int(parts[1]) if len(parts) > 1 else 0
                if pending_call:
                    edges[(fn, cfn)] += cost
                    pending_call = False
                else:
                    self_cost[fn] += cost
    own = sum(c for name, c in self_cost.items() if kind_of(name) == "program")
    own += sum(c for (caller, callee), c in edges.items()
               if kind_of(caller) == "program" and kind_of(callee) == "other")
    return span, total or 0, own


def main():
    spans = {}
    order = []
    for path in sys.argv[1:]:
        span, total, own = parse(path)
        if span is None:
            continue  # the dump at the end of the run, with nothing collected
        spans[span] = (total, own)
        order.append(span)

    print("| span | instructions, all | of which the program's own code |")
    print("|---|---:|---:|")
    for span in order:
        total, own = spans[span]
        print(f"| {span} | {total:,} | {own:,} |")

    sizes = sorted(int(s.rsplit("-", 1)[1]) for s in spans if s.startswith("mini-open-"))
    if len(sizes) >= 2:
        print()
        print("Opening the mini window: instructions added per entry between successive sizes")
        print()
        print("| entries | all | per entry (all) | program's own | per entry (own) |")
        print("|---:|---:|---:|---:|---:|")
        previous = None
        steps = []
        for n in sizes:
            total, own = spans[f"mini-open-{n}"]
            if previous is None:
                print(f"| {n} | {total:,} | — | {own:,} | — |")
            else:
                pn, pt, po = previous
                per_all = (total - pt) / (n - pn)
                per_own = (own - po) / (n - pn)
                steps.append((per_all, per_own))
                print(f"| {n} | {total:,} | {per_all:,.0f} | {own:,} | {per_own:,.0f} |")
            previous = (n, total, own)
        # Linear: the cost per added entry stays the same whatever the size.
        # The program's own counts are exact; the platform's include the C
        # library's allocator, whose occasional consolidation (some 30,000
        # instructions) can fall into a small opening, so its steps are
        # compared from 10 entries on.
        own_steps = [step[1] for step in steps]
        all_steps = [step[0] for first, step in zip(sizes, steps) if first >= 10]
        for label, values in (("program's own", own_steps), ("all, from 10 entries on", all_steps)):
            if not values or min(values) <= 0:
                continue
            spread = max(values) / min(values)
            verdict = "linear" if spread <= 1.10 else "NOT linear"
            print()
            print(f"largest / smallest cost per added entry, {label}: {spread:.3f} ({verdict})")
    full = [spans[s] for s in order if re.fullmatch(r"capture-\d+-entries", s)]
    if "capture-empty-table" in spans and full:
        e_all, e_own = spans["capture-empty-table"]
        f_all = statistics.median(f[0] for f in full)
        f_own = statistics.median(f[1] for f in full)
        print()
        print(f"capture with 1000 entries (median of {len(full)}) / with an empty table: "
              f"all {f_all / e_all:.3f}, program's own {f_own / e_own:.3f}")


if __name__ == "__main__":
    main()
