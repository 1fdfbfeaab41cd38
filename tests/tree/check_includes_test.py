#!/usr/bin/env python3
"""scripts/check-includes.py on a copy of the source tree, with faults planted in it."""
import pathlib
import shutil
import subprocess
import sys
import tempfile
import unittest

ROOT = pathlib.Path(__file__).resolve().parents[2]
CHECKER = ROOT / "scripts" / "check-includes.py"
FOLDERS = ("windows", "behaviours", "state", "toolkit", "core", "platform")


class Row:
    def __init__(self, name, file, include, fault):
        self.name, self.file, self.include, self.fault = name, file, include, fault


# Each row adds one include to one file of the copy; the checker must name the fault.
ROWS = (
    Row("core includes state", "core/number_text.cpp", "state/program_state.h",
        "core/number_text includes state/program_state, a layer above its own"),
    Row("core includes windows", "core/captured_windows.h", "windows/startup.h",
        "core/captured_windows includes windows/startup, a layer above its own"),
    Row("core includes the platform", "core/captured_windows.h", "platform/platform.h",
        "core/captured_windows includes platform/platform: core/ may include only core/"),
    Row("core includes the toolkit", "core/number_text.cpp", "toolkit/window_helpers.h",
        "core/number_text includes toolkit/window_helpers: core/ may include only core/"),
    Row("toolkit includes the program's state", "toolkit/window_helpers.cpp",
        "state/program_state.h",
        "toolkit/window_helpers includes state/program_state, a layer above its own"),
    Row("toolkit includes behaviours", "toolkit/byte_buffer.h", "behaviours/hide_marks.h",
        "toolkit/byte_buffer includes behaviours/hide_marks, a layer above its own"),
    Row("toolkit includes the core", "toolkit/byte_buffer.h", "core/captured_windows.h",
        "toolkit/byte_buffer includes core/captured_windows: "
        "toolkit/ may include only toolkit/, platform/"),
    Row("toolkit includes the program's resources", "toolkit/window_helpers.h",
        "resources/resource.h",
        "toolkit/window_helpers includes resources/resource: "
        "toolkit/ may include only toolkit/, platform/"),
    Row("state includes behaviours", "state/screen_dpi.cpp", "behaviours/tray.h",
        "state/screen_dpi includes behaviours/tray, a layer above its own"),
    Row("behaviours include windows", "behaviours/secondary_host.h", "windows/about_window.h",
        "behaviours/secondary_host includes windows/about_window, a layer above its own"),
    Row("a cycle inside a layer", "state/program_state.h", "state/screen_dpi.h",
        "include cycle: state/program_state <-> state/screen_dpi"),
    Row("platform calls up", "platform/sim/queue.cpp", "core/captured_windows.h",
        "platform/sim/queue includes the program's core/captured_windows"),
)


def check(root):
    return subprocess.run([sys.executable, str(CHECKER), "--root", str(root)],
                          capture_output=True, text=True)


class CheckIncludesTest(unittest.TestCase):
    def setUp(self):
        self.directory = tempfile.TemporaryDirectory()
        self.tree = pathlib.Path(self.directory.name)
        for folder in FOLDERS:
            shutil.copytree(ROOT / folder, self.tree / folder)

    def tearDown(self):
        self.directory.cleanup()

    def test_the_tree_as_it_stands_passes(self):
        result = check(self.tree)
        self.assertEqual(result.returncode, 0, result.stderr)
        self.assertEqual(result.stderr, "")

    def test_each_planted_fault_fails_and_is_named(self):
        for row in ROWS:
            with self.subTest(row.name):
                path = self.tree / row.file
                original = path.read_text(encoding="utf-8")
                path.write_text(original + '#include "%s"\n' % row.include, encoding="utf-8")
                try:
                    result = check(self.tree)
                finally:
                    path.write_text(original, encoding="utf-8")
                self.assertEqual(result.returncode, 1, result.stdout)
                self.assertIn("check-includes: " + row.fault, result.stderr)

    def test_a_folder_outside_the_layers_is_not_read(self):
        # tests/ and bench/ include the program from outside; they are not its layers.
        (self.tree / "tests").mkdir()
        (self.tree / "tests" / "a_test.cpp").write_text('#include "windows/startup.h"\n')
        self.assertEqual(check(self.tree).returncode, 0)


if __name__ == "__main__":
    unittest.main()
