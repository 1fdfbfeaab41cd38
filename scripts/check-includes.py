#!/usr/bin/env python3
"""Checks that the program's includes run one way.

A module is a header with its source (app/tray.h and app/tray.cpp are one
module, app/tray). The modules of app/, secondary/ and core/ must include each
other without a cycle: windows on top, behaviours below them, state and helpers
at the bottom. platform/ serves the program and must include none of it.

    scripts/check-includes.py          check; list any cycle and any upward include
    scripts/check-includes.py --graph  also print each module's includes, top first
"""
import pathlib
import re
import sys

ROOT = pathlib.Path(__file__).resolve().parent.parent
PROGRAM = ("app", "secondary", "core")
INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"', re.MULTILINE)


def module_of(path):
    return str(pathlib.PurePosixPath(path).with_suffix(""))


def includes(folders):
    """module -> the set of program modules it includes."""
    graph = {}
    for folder in folders:
        for path in sorted((ROOT / folder).rglob("*")):
            if path.suffix not in (".h", ".cpp"):
                continue
            module = module_of(path.relative_to(ROOT).as_posix())
            targets = graph.setdefault(module, set())
            for included in INCLUDE.findall(path.read_text(encoding="utf-8")):
                target = module_of(included)
                if target != module and target.split("/")[0] in PROGRAM:
                    targets.add(target)
    return graph


def cycles(graph):
    """Strongly connected components of more than one module (Tarjan)."""
    index, low, stack, on_stack, found = {}, {}, [], set(), []

    def visit(node):
        index[node] = low[node] = len(index)
        stack.append(node)
        on_stack.add(node)
        for target in sorted(graph.get(node, ())):
            if target not in index:
                visit(target)
                low[node] = min(low[node], low[target])
            elif target in on_stack:
                low[node] = min(low[node], index[target])
        if low[node] == index[node]:
            component = []
            while True:
                member = stack.pop()
                on_stack.discard(member)
                component.append(member)
                if member == node:
                    break
            if len(component) > 1:
                found.append(sorted(component))

    for node in sorted(graph):
        if node not in index:
            visit(node)
    return found


def depth(graph):
    """How far each module stands above the bottom (0: includes no program module)."""
    memo = {}

    def height(node, seen=()):
        if node in memo:
            return memo[node]
        if node in seen:
            return 0
        below = [height(t, seen + (node,)) + 1 for t in graph.get(node, ()) if t in graph]
        memo[node] = max(below, default=0)
        return memo[node]

    return {node: height(node) for node in graph}


def main():
    program = includes(PROGRAM)
    platform = includes(("platform",))
    faults = []
    for component in cycles(program):
        faults.append("include cycle: " + " <-> ".join(component))
    for module, targets in sorted(platform.items()):
        for target in sorted(targets):
            faults.append("%s includes the program's %s: platform/ must not call up" %
                          (module, target))
    if "--graph" in sys.argv:
        levels = depth(program)
        for module in sorted(program, key=lambda m: (-levels[m], m)):
            print("%d %-28s -> %s" % (levels[module], module,
                                      ", ".join(sorted(program[module])) or "-"))
    for fault in faults:
        print("check-includes: " + fault, file=sys.stderr)
    if not faults:
        print("check-includes: %d modules, no cycle, platform/ includes none of them" %
              len(program))
    sys.exit(1 if faults else 0)


if __name__ == "__main__":
    main()
