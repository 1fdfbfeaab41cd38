#!/usr/bin/env python3
"""Checks that the program's includes run one way, from layer to layer.

The program's folders are its layers, top first: windows/ (the exe's entry,
start-up and the windows), behaviours/ (what the windows do: capture, show and
hide with the hide marks, tray mode, the start-up scan, the host of the
secondary windows), state/ (the program-wide variables, the screen's dpi, the
shared resources), then side by side at the bottom toolkit/ (the helpers of
every window, which know nothing of the program: controls and commands from
rows, menu entries, placing a window on the screen, a heap buffer) and core/
(the table of captured windows and its labels). A file includes files of its
own layer and of the layers below it, never of one above; the program's
resources/ (its ids and version) serve the layers above the bottom two.
toolkit/ includes only itself and platform/; core/ includes only itself, no
platform/ header either: it makes no platform call. platform/ serves the
program and includes none of it.

A module is a header with its source (behaviours/tray.h and behaviours/tray.cpp
are one module, behaviours/tray); the modules must include each other without a
cycle, inside a layer too.

    scripts/check-includes.py               check; list every fault
    scripts/check-includes.py --graph       also print each module's includes, top first
    scripts/check-includes.py --root DIR    check the tree at DIR instead of this one
"""
import argparse
import pathlib
import re
import sys

LAYERS = ("windows", "behaviours", "state", "toolkit", "core")  # top first, the last two side by side
PLATFORM = "platform"
RESOURCES = "resources"
# What each layer's files may include besides their own layer.
MAY_INCLUDE = {
    "windows": ("behaviours", "state", "toolkit", "core", RESOURCES, PLATFORM),
    "behaviours": ("state", "toolkit", "core", RESOURCES, PLATFORM),
    "state": ("toolkit", "core", RESOURCES, PLATFORM),
    "toolkit": (PLATFORM,),
    "core": (),
}
INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"', re.MULTILINE)


def module_of(path):
    return str(pathlib.PurePosixPath(path).with_suffix(""))


def layer_of(module):
    return module.split("/")[0]


def includes(root, folders, kinds):
    """module -> the set of modules of the folders `kinds` that it includes."""
    graph = {}
    for folder in folders:
        for path in sorted((root / folder).rglob("*")):
            if path.suffix not in (".h", ".cpp"):
                continue
            module = module_of(path.relative_to(root).as_posix())
            targets = graph.setdefault(module, set())
            for included in INCLUDE.findall(path.read_text(encoding="utf-8")):
                target = module_of(included)
                if target != module and layer_of(target) in kinds:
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


def forbidden(graph):
    """(module, target, upward) for each include that the module's layer may not make;
    upward when the target's layer may include the module's."""
    found = []
    for module, targets in sorted(graph.items()):
        layer = layer_of(module)
        for target in sorted(targets):
            other = layer_of(target)
            if other == layer or other in MAY_INCLUDE[layer]:
                continue
            found.append((module, target, layer in MAY_INCLUDE.get(other, ())))
    return found


def may_include(layer):
    return ", ".join(folder + "/" for folder in (layer,) + MAY_INCLUDE[layer])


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
    parser = argparse.ArgumentParser(description="Checks that the includes run one way.")
    parser.add_argument("--graph", action="store_true")
    parser.add_argument("--root", type=pathlib.Path,
                        default=pathlib.Path(__file__).resolve().parent.parent)
    arguments = parser.parse_args()
    program = includes(arguments.root, LAYERS, LAYERS + (RESOURCES, PLATFORM))
    platform = includes(arguments.root, (PLATFORM,), LAYERS)
    faults = []
    for component in cycles(program):
        faults.append("include cycle: " + " <-> ".join(component))
    for module, target, up in forbidden(program):
        if up:
            faults.append("%s includes %s, a layer above its own" % (module, target))
        else:
            faults.append("%s includes %s: %s/ may include only %s" %
                          (module, target, layer_of(module), may_include(layer_of(module))))
    for module, targets in sorted(platform.items()):
        for target in sorted(targets):
            faults.append("%s includes the program's %s: platform/ must not call up" %
                          (module, target))
    if arguments.graph:
        levels = depth(program)
        for module in sorted(program, key=lambda m: (LAYERS.index(layer_of(m)), -levels[m], m)):
            print("%d %-28s -> %s" % (levels[module], module,
                                      ", ".join(sorted(program[module])) or "-"))
    for fault in faults:
        print("check-includes: " + fault, file=sys.stderr)
    if not faults:
        print("check-includes: %d modules in %s, no cycle, no include a layer may not make "
              "(toolkit/ only itself and platform/, core/ only itself), "
              "platform/ includes none of them" % (len(program), ", ".join(LAYERS)))
    sys.exit(1 if faults else 0)


if __name__ == "__main__":
    main()
