#!/usr/bin/env python3
"""The runner's own judgement, under Wine on the tests' desktop: run_tests.exe
beside a stand-in for every program of the kit (fake_kit_program.exe), whose
scenarios end in each way a real one may. The report must say of each what a
maintainer needs to read, the runner must end what a scenario left running,
show again what it hid, and exit with 1."""
import argparse
import hashlib
import os
import re
import shutil
import subprocess
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "wine"))
from wine_env import wine_environment  # noqa: E402

# Each line of the report after the facts, in order: a literal, or a pattern (re.compile).
EXPECTED = [
    "kit.facts: passed",
    "kit.conformance: passed",
    "conformance.Fake.Passes: passed",
    "conformance.Fake.Fails: failed: fake.cpp:2 expected 1, seen 2",
    "conformance.Fake.Skips: not run: not on this machine",
    "kit.platform_win32: passed",
    "platform_win32.Fake.Passes: passed",
    "platform_win32.Fake.Fails: failed: fake.cpp:2 expected 1, seen 2",
    "platform_win32.Fake.Skips: not run: not on this machine",
    "kit.scenario_list: passed",
    "scenario.passes.target32: passed",
    "    NOT CHECKED: a part this machine lacks",
    "scenario.fails.target32: failed: expected a, seen b",
    "scenario.not_run.target32: not run: no such thing here",
    re.compile(r"scenario\.leaves_a_process\.target32: failed: expected nothing of it left on the "
               r"desktop, seen process mikazuki_driver\.exe \(process \d+\) still running; "
               r"window \d+ \"left behind\" \(MikazukiKitLinger\) of mikazuki_driver\.exe "
               r"\(process \d+\) left(; window \d+ .* left)*$"),
    re.compile(r"scenario\.hides_a_window\.target32: failed: expected every window shown before it "
               r"to be shown after it, seen hidden \(shown again\): window \d+ \"[^\"]*\" "
               r"\(Shell_TrayWnd\) of explorer\.exe \(process \d+\)$"),
    'scenario.wrong_exit.target32: failed: expected the driver to end with PASS, FAIL or NOT RUN '
    'wrong_exit and the exit code that says the same, seen exit code 1 after the line '
    '"PASS wrong_exit"',
    "scenario.both_bits.target32: passed",
    "    NOT CHECKED: a part this machine lacks",
    "scenario.both_bits.target64: not run: 32-bit Windows",
    "",
    "8 passed, 6 failed, 4 not run",
    "",
]
KIT_NAMES = ["mikazuki_driver.exe", "conformance_tests.exe", "platform_win32_tests.exe",
             "mikazuki.exe", "mikazuki_target.exe", "mikazuki_target64.exe", "mikazuki_probe.dll"]


def main():
    parser = argparse.ArgumentParser()
    for name in ("runner", "fake", "state", "work"):
        parser.add_argument("--" + name, required=True)
    args = parser.parse_args()
    shutil.rmtree(args.work, ignore_errors=True)
    os.makedirs(args.work)
    shutil.copyfile(args.runner, os.path.join(args.work, "run_tests.exe"))
    for name in KIT_NAMES:
        shutil.copyfile(args.fake, os.path.join(args.work, name))
    env = wine_environment(args.state)
    windows_work = "Z:" + os.path.abspath(args.work).replace("/", "\\")

    run = subprocess.run(["wine", windows_work + "\\run_tests.exe", "/unattended"], env=env,
                         capture_output=True)
    sys.stdout.write(run.stdout.decode("utf-8", "replace"))
    problems = []
    if run.returncode != 1:
        problems.append("run_tests.exe exited with %d, not 1" % run.returncode)
    with open(os.path.join(args.work, "report", "report.txt"), encoding="utf-8", newline="") as f:
        lines = f.read().split("\r\n")
    blank = lines.index("")
    facts = dict(line.split(": ", 1) for line in lines[1:blank])
    if facts.get("windows") != "fake" or facts.get("wine", "none") == "none":
        problems.append("facts: %r" % facts)
    with open(args.fake, "rb") as f:
        if facts.get("mikazuki.exe sha256") != hashlib.sha256(f.read()).hexdigest():
            problems.append("the SHA-256 of mikazuki.exe: %r" % facts.get("mikazuki.exe sha256"))
    cases = lines[blank + 1:]
    for number, (want, seen) in enumerate(zip(EXPECTED, cases)):
        ok = want.match(seen) if isinstance(want, re.Pattern) else want == seen
        if not ok:
            problems.append("report line %d: %r, expected %s" % (
                number + 1, seen, want.pattern if isinstance(want, re.Pattern) else repr(want)))
    if len(cases) != len(EXPECTED):
        problems.append("the report has %d lines after its facts, not %d" % (len(cases), len(EXPECTED)))
    junit = open(os.path.join(args.work, "report", "report.xml"), encoding="utf-8").read()
    if 'tests="18" failures="6" skipped="4"' not in junit:
        problems.append("report.xml's counts: " + junit.splitlines()[1])

    # What a scenario left running was ended, and what it hid is shown again.
    for pid in filter(str.isdigit, os.listdir("/proc")):
        try:
            with open("/proc/%s/cmdline" % pid, "rb") as f:
                command = f.read().replace(b"\0", b" ").decode(errors="replace")
        except OSError:
            continue
        if "--linger" in command and windows_work.lower() in command.lower():
            problems.append("left running: " + command)
    shown = subprocess.run(["wine", windows_work + "\\mikazuki_driver.exe", "--taskbar-shown"],
                           env=env)
    if shown.returncode != 0:
        problems.append("the taskbar is still hidden")

    for problem in problems:
        print("runner_test: FAIL " + problem)
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
