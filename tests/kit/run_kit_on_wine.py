#!/usr/bin/env python3
"""Runs the test kit's zip as a user runs it, in a fresh Wine prefix whose shell
desktop is up (the winekit fixtures), and checks what it did:

- the kit unpacked into the prefix's C: drive and started with
  `wine cmd /c <kit>\\run_tests.exe /unattended`, nothing of ours inside the run;
- its exit code is 0, its report lists every scenario the Wine tests play
  (the CMake side's record) for the target bits this Windows has, and nothing
  else; nothing failed; every "not run" gives its reason; its facts are this
  prefix's and the SHA-256 is that of the release's mikazuki.exe;
- the registry, exported before and after, reads the same but for what Wine
  itself writes when programs merely run (found by a control run, named below);
- no file outside the kit's report folder is new or changed, and no program of
  the kit is left running.
"""
import argparse
import fnmatch
import hashlib
import os
import re
import shutil
import subprocess
import sys
import time
import zipfile

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "wine"))
from wine_env import wine_environment  # noqa: E402

# What Wine writes by itself, found by control runs in a fresh prefix: the
# registry exported before and after one run of `mikazuki_driver.exe --facts`
# (a program that only reads), and before and after a conformance test that
# double-clicks a control. Nothing a program asked for.
WINE_OWN_VALUES = [
    # The display driver's time stamp, rewritten by every process that starts
    # Wine's display cache.
    (r"HKEY_LOCAL_MACHINE\System\CurrentControlSet\Control\Class"
     r"\{4D36E968-E325-11CE-BFC1-08002BE10318}\[0-9][0-9][0-9][0-9]", '"DriverDateData"'),
    (r"HKEY_LOCAL_MACHINE\System\CurrentControlSet\Control\Video\{*}\[0-9][0-9][0-9][0-9]",
     '"DriverDateData"'),
    # The monitor's work area (its device property 4), refreshed from the
    # taskbar's by the same cache.
    (r"HKEY_LOCAL_MACHINE\System\CurrentControlSet\Enum\DISPLAY\*\Properties"
     r"\{233a9ef3-afc4-4abd-b564-c32f21f1535b}\0004", "@"),
]
WINE_OWN_KEYS = [
    # Made empty the first time a program receives a double click: Wine looks
    # for the mouse's unsaved settings there.
    r"HKEY_CURRENT_USER\Software\Wine\Temporary System Parameters\Control Panel\Mouse",
    # Made empty by the first beep (MessageBeep: a click on a window that a
    # box keeps disabled beeps): Wine looks for the sound's unsaved settings there.
    r"HKEY_CURRENT_USER\Software\Wine\Temporary System Parameters\Control Panel\Sound",
]

CASE = re.compile(r"^(\S+): (passed|failed|not run)(?:: ?(.*))?$")
COUNTS = re.compile(r"^(\d+) passed, (\d+) failed, (\d+) not run$")
SCENARIO = re.compile(r"^scenario\.(\w+)\.target(32|64)$")


def fail(problems, text):
    problems.append(text)
    print("kit: FAIL " + text)


def wine_env(args):
    return wine_environment(args.state, WINEPREFIX=args.prefix)


def export_registry(args, env, name):
    """The prefix's registry as {key: {value name: data}}, from `wine reg export`."""
    registry = {}
    for hive in ("HKLM", "HKCU"):
        path = os.path.join(args.work, "%s-%s.reg" % (name, hive))
        subprocess.run(["wine", "reg", "export", hive, "Z:" + path.replace("/", "\\"), "/y"],
                       env=env, check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        with open(path, "rb") as f:
            text = f.read().decode("utf-16")
        key = None
        pending = ""
        for line in text.splitlines():
            if pending:
                line = pending + line.lstrip()
                pending = ""
            if line.endswith("\\") and key is not None and not line.startswith("["):
                pending = line[:-1]
                continue
            if line.startswith("[") and line.endswith("]"):
                key = line[1:-1]
                registry.setdefault(key, {})
            elif key is not None and "=" in line:
                value, _, data = line.partition("=")
                registry[key][value] = data
    return registry


def registry_changes(before, after):
    changes = []
    for key in sorted(set(before) | set(after)):
        if key not in before:
            changes.append((key, None, "key added"))
        elif key not in after:
            changes.append((key, None, "key removed"))
        if key in before and key in after:
            for value in sorted(set(before[key]) | set(after[key])):
                if before[key].get(value) != after[key].get(value):
                    changes.append((key, value, "%s -> %s" % (before[key].get(value),
                                                              after[key].get(value))))
        elif key in after:
            for value in sorted(after[key]):
                changes.append((key, value, "added with the key: %s" % after[key][value]))
    return changes


def wine_own(change):
    key, value, _ = change
    if value is None:
        return key in WINE_OWN_KEYS
    return any(fnmatch.fnmatchcase(key, pattern) and value == name
               for pattern, name in WINE_OWN_VALUES)


def drive_files(drive):
    files = {}
    for folder, _, names in os.walk(drive):
        for name in names:
            path = os.path.join(folder, name)
            try:
                status = os.lstat(path)
            except OSError:
                continue
            files[os.path.relpath(path, drive)] = (status.st_size, status.st_mtime_ns)
    return files


def kit_processes(args, kit_folder):
    """Processes of this prefix that run a program of the kit's folder."""
    windows_folder = kit_folder.lower()
    left = []
    for pid in filter(str.isdigit, os.listdir("/proc")):
        try:
            with open("/proc/%s/environ" % pid, "rb") as f:
                environ = f.read().split(b"\0")
            with open("/proc/%s/cmdline" % pid, "rb") as f:
                command = f.read().replace(b"\0", b" ").decode(errors="replace")
        except OSError:
            continue
        if ("WINEPREFIX=" + args.prefix).encode() in environ and windows_folder in command.lower():
            left.append("%s %s" % (pid, command.strip()))
    return left


def read_report(path, problems):
    with open(path, encoding="utf-8", newline="") as f:
        lines = f.read().split("\r\n")
    facts, cases, counts = {}, [], None
    blank = 0
    for line in lines[1:]:
        if not line:
            blank += 1
            continue
        if blank == 0:
            key, _, value = line.partition(": ")
            facts[key] = value
        elif line.startswith("    "):
            continue  # a passed case's NOT CHECKED note
        elif COUNTS.match(line):
            counts = tuple(int(n) for n in COUNTS.match(line).groups())
        elif CASE.match(line):
            cases.append(CASE.match(line).groups())
        else:
            fail(problems, "a report line that is no case: %r" % line)
    return facts, cases, counts


def expected_scenarios(path):
    expected = set()
    with open(path) as f:
        for line in f:
            if line.strip():
                name, bits = line.split()
                expected.add((name, int(bits)))
    return expected


def main():
    parser = argparse.ArgumentParser()
    for name in ("zip", "version", "prefix", "state", "bits", "scenarios", "work"):
        parser.add_argument("--" + name, required=True)
    args = parser.parse_args()
    args.prefix = os.path.abspath(args.prefix)
    problems = []
    shutil.rmtree(args.work, ignore_errors=True)
    os.makedirs(args.work)
    env = wine_env(args)
    drive = os.path.join(args.prefix, "drive_c")
    folder = "mikazuki-%s-tests" % args.version
    kit_windows = "C:\\" + folder

    with zipfile.ZipFile(args.zip) as archive:
        archive.extractall(drive)
        exe_digest = hashlib.sha256(archive.read(folder + "/mikazuki.exe")).hexdigest()
    print("kit: %s (%d bytes) unpacked into %s" % (args.zip, os.path.getsize(args.zip), drive))

    # The control run: what Wine writes when a program merely runs.
    before_control = export_registry(args, env, "control-before")
    subprocess.run(["wine", kit_windows + "\\mikazuki_driver.exe", "--facts"], env=env,
                   check=True, stdout=subprocess.DEVNULL)
    control = registry_changes(before_control, export_registry(args, env, "control-after"))
    for change in control:
        print("kit: control run: %s [%s] %s" % change)
        if not wine_own(change):
            fail(problems, "the control run changed %s [%s] %s, which is not among the changes "
                 "named as Wine's own" % change)

    before = export_registry(args, env, "before")
    files_before = drive_files(drive)
    start = time.monotonic()
    with open(os.path.join(args.work, "run.log"), "wb") as log:
        run = subprocess.run(["wine", "cmd", "/c", kit_windows + "\\run_tests.exe", "/unattended"],
                             env=env, stdout=log, stderr=subprocess.STDOUT)
    seconds = time.monotonic() - start
    print("kit: run_tests.exe ran %.0f s in the %s-bit prefix, exit code %d"
          % (seconds, args.bits, run.returncode))
    with open(os.path.join(args.work, "run.log"), encoding="utf-8", errors="replace") as f:
        sys.stdout.write(f.read())
    after = export_registry(args, env, "after")
    files_after = drive_files(drive)

    if run.returncode != 0:
        fail(problems, "run_tests.exe exited with %d" % run.returncode)
    for change in registry_changes(before, after):
        if wine_own(change):
            print("kit: registry, Wine's own: %s [%s] %s" % change)
        else:
            fail(problems, "the registry changed: %s [%s] %s" % change)
    report_folder = os.path.join(folder, "report") + os.sep
    for path in sorted(set(files_before) | set(files_after)):
        # Wine wrote no file of its own under drive_c in the runs here: any change counts.
        if path.startswith(report_folder):
            continue
        if files_before.get(path) != files_after.get(path):
            fail(problems, "a file outside the report folder was %s: C:\\%s" % (
                "written" if path in files_after else "removed", path.replace("/", "\\")))
    for process in kit_processes(args, kit_windows):
        fail(problems, "left running: " + process)

    report = os.path.join(drive, folder, "report", "report.txt")
    if not os.path.exists(report):
        fail(problems, "no report " + report)
        return 1
    facts, cases, counts = read_report(report, problems)
    for key, want in (("windows-bits", args.bits), ("mikazuki.exe sha256", exe_digest)):
        if facts.get(key) != want:
            fail(problems, "the report's %s is %r, not %r" % (key, facts.get(key), want))
    if facts.get("wine", "none") == "none":
        fail(problems, "the report does not say it ran under Wine: %r" % facts.get("wine"))
    tally = (sum(v == "passed" for _, v, _ in cases), sum(v == "failed" for _, v, _ in cases),
             sum(v == "not run" for _, v, _ in cases))
    if counts != tally:
        fail(problems, "the report counts %s, its lines %s" % (counts, tally))
    kinds = {}
    for name, verdict, detail in cases:
        if verdict == "failed":
            fail(problems, "%s failed: %s" % (name, detail))
        if verdict == "not run" and not (detail or "").strip():
            fail(problems, "%s is not run and gives no reason" % name)
        if verdict == "not run":
            kinds.setdefault(detail, []).append(name)
    seen = {(m.group(1), int(m.group(2))) for m in (SCENARIO.match(c[0]) for c in cases) if m}
    expected = expected_scenarios(args.scenarios)
    for name, bits in sorted(expected - seen):
        fail(problems, "the Wine tests play %s against the %d-bit target; the kit's report has "
             "no scenario.%s.target%d" % (name, bits, name, bits))
    for name, bits in sorted(seen - expected):
        fail(problems, "the kit's report has scenario.%s.target%d, which no Wine test plays"
             % (name, bits))
    if args.bits == "64":
        for name, verdict, detail in cases:
            if name.endswith(".target64") and verdict == "not run":
                fail(problems, "%s is not run on 64-bit Windows: %s" % (name, detail))

    print("kit: %d passed, %d failed, %d not run in %.0f s" % (tally + (seconds,)))
    for reason, names in sorted(kinds.items()):
        print("kit: not run (%s): %s" % (reason, ", ".join(names)))
    if problems:
        print("kit: %d problem(s)" % len(problems))
        return 1
    print("kit: passed")
    return 0


if __name__ == "__main__":
    sys.exit(main())
