#!/usr/bin/env python3
"""The test kit's zip: its one folder and entries, the release zip's very
mikazuki.exe, an ASCII readme with CRLF, its line in SHA256SUMS beside the
release's, and the same bytes from the same inputs wherever and whenever they
were made."""
import argparse
import os
import shutil
import subprocess
import sys
import tempfile
import unittest
import zipfile

ARGS = None


def folder():
    return "mikazuki-%s-tests/" % ARGS.version


def make_kit(where, mtime=None, readme=None, release_zip=None):
    """Copies the inputs into `where` (with the given file time) and packs the kit there."""
    def copy(path, name=None):
        target = os.path.join(where, "in", name or os.path.basename(path))
        os.makedirs(os.path.dirname(target), exist_ok=True)
        shutil.copyfile(path, target)
        if mtime is not None:
            os.utime(target, (mtime, mtime))
        return target

    out = os.path.join(where, "out")
    os.makedirs(out, exist_ok=True)
    # The release's own SHA256SUMS, which the kit's line joins.
    shutil.copyfile(ARGS.sums, os.path.join(out, "SHA256SUMS"))
    command = [sys.executable, ARGS.make_zip, "--kit",
               "--release-zip", copy(release_zip or ARGS.release_zip),
               "--readme", copy(readme or ARGS.readme, "readme.txt"),
               "--license", copy(ARGS.license, "LICENSE"), "--history", copy(ARGS.history),
               "--version", ARGS.version,
               "--output", os.path.join(out, "mikazuki-%s-tests-win32.zip" % ARGS.version),
               "--sums", os.path.join(out, "SHA256SUMS")]
    for program in ARGS.kit_file:
        command += ["--kit-file", copy(program)]
    env = {k: v for k, v in os.environ.items() if k != "SOURCE_DATE_EPOCH"}
    result = subprocess.run(command, capture_output=True, text=True, env=env)
    return result, os.path.join(out, "mikazuki-%s-tests-win32.zip" % ARGS.version), command


class KitZip(unittest.TestCase):
    def setUp(self):
        self.folder = tempfile.mkdtemp()
        self.addCleanup(shutil.rmtree, self.folder)

    def packed(self, **kwargs):
        result, output, self.command = make_kit(tempfile.mkdtemp(dir=self.folder), **kwargs)
        self.assertEqual(0, result.returncode, result.stderr)
        return output

    def test_one_folder_with_the_release_exe_the_readme_the_programs_and_the_licence(self):
        programs = [os.path.basename(p) for p in ARGS.kit_file]
        for needed in ("run_tests.exe", "mikazuki_driver.exe", "mikazuki_target.exe",
                       "mikazuki_target64.exe", "mikazuki_probe.dll", "conformance_tests.exe",
                       "platform_win32_tests.exe"):
            self.assertIn(needed, programs)
        with zipfile.ZipFile(self.packed()) as kit, zipfile.ZipFile(ARGS.release_zip) as release:
            self.assertEqual([folder()] + [folder() + name for name in
                                           ["mikazuki.exe", "readme.txt"] + programs +
                                           ["LICENSE.txt"]],
                             kit.namelist())
            self.assertIsNone(kit.testzip())
            release_exe = release.read("mikazuki-%s/mikazuki.exe" % ARGS.version)
            self.assertEqual(release_exe, kit.read(folder() + "mikazuki.exe"))
            for program in ARGS.kit_file:
                with open(program, "rb") as f:
                    self.assertEqual(f.read(), kit.read(folder() + os.path.basename(program)))
            readme = kit.read(folder() + "readme.txt")
        readme.decode("ascii")  # raises on anything that is not plain ASCII
        self.assertEqual(readme.count(b"\n"), readme.count(b"\r\n"))
        for word in (b"run_tests.exe", b"/unattended", b"/allow-crash", b"report\\report.txt"):
            self.assertIn(word, readme)

    def test_its_line_joins_the_release_lines_of_sha256sums_once(self):
        output = self.packed()
        sums = os.path.join(os.path.dirname(output), "SHA256SUMS")
        with open(ARGS.sums) as f:
            release_lines = [line for line in f.read().splitlines()
                             if not line.endswith("  " + os.path.basename(output))]
        for _ in range(2):  # packed again: still one line for the kit
            result = subprocess.run(self.command, capture_output=True, text=True)
            self.assertEqual(0, result.returncode, result.stderr)
        with open(sums) as f:
            lines = f.read().splitlines()
        self.assertEqual(release_lines, lines[:-1])
        self.assertTrue(lines[-1].endswith("  " + os.path.basename(output)))
        check = subprocess.run(["sha256sum", "-c", "--ignore-missing", "SHA256SUMS"],
                               cwd=os.path.dirname(output), capture_output=True, text=True)
        self.assertEqual(0, check.returncode, check.stdout + check.stderr)
        self.assertIn(os.path.basename(output) + ": OK", check.stdout)

    def test_same_bytes_from_other_folders_and_file_times(self):
        first = self.packed(mtime=1_000_000_000)
        second = self.packed(mtime=1_700_000_000)
        with open(first, "rb") as a, open(second, "rb") as b:
            self.assertEqual(a.read(), b.read())

    def test_a_readme_that_is_not_plain_ascii_or_a_zip_without_the_exe_stops_it(self):
        with open(ARGS.readme, encoding="ascii") as f:
            text = f.read()
        bad_readme = os.path.join(self.folder, "readme.txt")
        with open(bad_readme, "w", encoding="utf-8") as f:
            f.write(text + "caf\u00e9\n")
        result, output, _ = make_kit(tempfile.mkdtemp(dir=self.folder), readme=bad_readme)
        self.assertNotEqual(0, result.returncode)
        self.assertIn("not plain ASCII", result.stderr)
        self.assertFalse(os.path.exists(output))

        empty_release = os.path.join(self.folder, "mikazuki-%s-win32.zip" % ARGS.version)
        with zipfile.ZipFile(empty_release, "w") as archive:
            archive.writestr("mikazuki-%s/readme.txt" % ARGS.version, b"")
        result, output, _ = make_kit(tempfile.mkdtemp(dir=self.folder), release_zip=empty_release)
        self.assertNotEqual(0, result.returncode)
        self.assertIn("mikazuki.exe", result.stderr)
        self.assertFalse(os.path.exists(output))


if __name__ == "__main__":
    parser = argparse.ArgumentParser()
    for name in ("make-zip", "release-zip", "sums", "readme", "license", "history", "version"):
        parser.add_argument("--" + name, required=True)
    parser.add_argument("--kit-file", action="append", required=True)
    ARGS, rest = parser.parse_known_args()
    unittest.main(argv=[sys.argv[0]] + rest)
