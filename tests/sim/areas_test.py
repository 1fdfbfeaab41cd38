#!/usr/bin/env python3
"""Each call of platform/platform.h has its simulated entry point in the sim
file of the real layer's area: win32/win32_<area>.cpp defines it, so
sim/sim_<area>.cpp does. Checked on the tree, then on copies with a fault
planted, so that the check is seen to catch one."""
import pathlib
import re
import shutil
import sys
import tempfile

ROOT = pathlib.Path(__file__).resolve().parents[2]

# A declaration of the interface: a return type and a name at the line's start.
DECLARATION = re.compile(r"^(?!inline |constexpr |using |typedef |struct |namespace )"
                         r"[A-Za-z_][\w \*]*?\b(\w+)\(")


def Calls(platform):
    names = []
    for line in (platform / "platform.h").read_text().splitlines():
        match = DECLARATION.match(line)
        if match and not line.rstrip().endswith("{"):
            names.append(match.group(1))
    return names


def Definers(files, name):
    """The files that define the function: its name at the line's start after a
    return type, then a body or parameters that go on (a declaration ends with
    a semicolon and has no body; a call is indented)."""
    head = re.compile(r"^[A-Za-z_][\w:\* <>,]*\b" + re.escape(name) + r"\(")

    def Defines(line):
        return head.match(line) and ("{" in line or ";" not in line)

    return sorted(f.name for f in files if any(Defines(line) for line in f.read_text().splitlines()))


def Problems(root):
    platform = root / "platform"
    real = sorted((platform / "win32").glob("win32_*.cpp"))
    simulated = sorted((platform / "sim").glob("*.cpp"))
    problems = []
    calls = Calls(platform)
    if not calls:
        problems.append("no call found in platform.h")
    for name in calls:
        real_files = Definers(real, name)
        sim_files = Definers(simulated, name)
        if len(real_files) != 1 or len(sim_files) != 1:
            problems.append(f"{name}: defined in {real_files or 'no'} real and "
                            f"{sim_files or 'no'} simulated files, one each wanted")
            continue
        area = real_files[0][len("win32_"):]
        if sim_files[0] != "sim_" + area:
            problems.append(f"{name}: the real layer has it in {real_files[0]}, the sim in "
                            f"{sim_files[0]} instead of sim_{area}")
    return problems


def Planted(edit):
    """The problems of a copy of platform/ with one fault planted by edit."""
    with tempfile.TemporaryDirectory() as tmp:
        copy = pathlib.Path(tmp)
        shutil.copytree(ROOT / "platform", copy / "platform")
        edit(copy / "platform")
        return Problems(copy)


def CutDefinition(path, name):
    """Removes the definition of name from the file at path and returns it."""
    text = path.read_text()
    start = re.search(r"^\w[^\n]*\b" + name + r"\(", text, re.M).start()
    end = text.index("\n}\n", start) + 3
    path.write_text(text[:start] + text[end:])
    return text[start:end]


def MoveDefinition(name, source, target):
    def edit(platform):
        definition = CutDefinition(platform / "sim" / source, name)
        dst = platform / "sim" / target
        dst.write_text(dst.read_text() + "\n" + definition)
    return edit


def DropDefinition(name, source):
    def edit(platform):
        CutDefinition(platform / "sim" / source, name)
    return edit


def main():
    failures = []
    found = Problems(ROOT)
    if found:
        failures.append("the tree: " + "; ".join(found))
    rows = [
        ("an entry point in a shared file", MoveDefinition("SetPropA", "sim_properties.cpp",
                                                            "queue.cpp"), "SetPropA"),
        ("an entry point in another area", MoveDefinition("CreateMenu", "sim_resources.cpp",
                                                           "sim_windows.cpp"), "CreateMenu"),
        ("an entry point missing", DropDefinition("GetAncestor", "sim_properties.cpp"),
         "GetAncestor"),
    ]
    for what, edit, name in rows:
        planted = Planted(edit)
        if not any(p.startswith(name + ":") for p in planted):
            failures.append(f"{what}: not caught ({planted})")
    for failure in failures:
        print("FAIL", failure)
    print(f"areas: {len(Calls(ROOT / 'platform'))} calls checked, {len(rows)} planted faults")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
