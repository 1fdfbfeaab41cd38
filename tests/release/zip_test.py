#!/usr/bin/env python3
"""The release zip: its entries, the readme's encoding and line ends, and the
same bytes from the same inputs wherever and whenever they were made."""
import argparse
import os
import shutil
import subprocess
import sys
import tempfile
import unittest
import zipfile

ARGS = None
ENTRIES = ["mikazuki.exe", "readme.txt", "LICENSE.txt"]


def make_zip(folder, readme=None, mtime=None):
    """Copies the inputs into `folder` (with the given file time) and packs them."""
    inputs = {}
    for key, path in (("exe", ARGS.exe), ("readme", readme or ARGS.readme),
                      ("license", ARGS.license)):
        inputs[key] = os.path.join(folder, key + "-" + os.path.basename(path))
        shutil.copyfile(path, inputs[key])
        if mtime is not None:
            os.utime(inputs[key], (mtime, mtime))
    output = os.path.join(folder, "out", "mikazuki.zip")
    result = subprocess.run(
        [sys.executable, ARGS.make_zip, "--exe", inputs["exe"], "--readme", inputs["readme"],
         "--license", inputs["license"], "--source-dir", ARGS.source_dir, "--output", output],
        capture_output=True, text=True)
    return result, output


class ReleaseZip(unittest.TestCase):
    def setUp(self):
        self.folder = tempfile.mkdtemp()
        self.addCleanup(shutil.rmtree, self.folder)

    def packed(self, **kwargs):
        sub = tempfile.mkdtemp(dir=self.folder)
        result, output = make_zip(sub, **kwargs)
        self.assertEqual(0, result.returncode, result.stderr)
        return output

    def test_holds_the_three_files_in_order_the_exe_unchanged(self):
        with zipfile.ZipFile(self.packed()) as archive:
            self.assertEqual(ENTRIES, archive.namelist())
            with open(ARGS.exe, "rb") as f:
                self.assertEqual(f.read(), archive.read("mikazuki.exe"))
            self.assertIsNone(archive.testzip())

    def test_readme_is_code_page_932_with_crlf_and_the_version(self):
        with zipfile.ZipFile(self.packed()) as archive:
            readme = archive.read("readme.txt")
            licence = archive.read("LICENSE.txt")
        text = readme.decode("cp932")  # raises on anything that is not code page 932
        self.assertNotIn(b"\n", readme.replace(b"\r\n", b""), "a line end without CR")
        self.assertNotIn(b"\r", readme.replace(b"\r\n", b""), "a CR without LF")
        self.assertEqual(readme.count(b"\n"), readme.count(b"\r\n"))
        self.assertIn(ARGS.version, text)
        self.assertNotIn("@PROJECT_VERSION@", text)
        for heading in ("概要", "動作環境", "使い方", "注意", "アンインストール", "免責事項",
                        "ライセンス", "更新履歴"):
            self.assertIn(heading, text)
        self.assertEqual(licence.count(b"\n"), licence.count(b"\r\n"))
        self.assertIn(b"Copyright (c) 2026 the Mikazuki authors", licence)

    def test_same_bytes_from_other_folders_and_file_times(self):
        first = self.packed(mtime=1_000_000_000)
        second = self.packed(mtime=1_700_000_000)
        with open(first, "rb") as a, open(second, "rb") as b:
            self.assertEqual(a.read(), b.read())
        with zipfile.ZipFile(first) as archive:
            times = {entry.date_time for entry in archive.infolist()}
            self.assertEqual(1, len(times))

    def test_a_character_code_page_932_cannot_hold_stops_the_packaging(self):
        cases = [
            ("\ud55c", "without a code page 932 form"),  # Hangul: no form at all
            # Converted by iconv, but into another character: 〜 into ～, ¥ into \.
            ("10\u301c20", "line"),
            ("\u00a5100", "line"),
        ]
        with open(ARGS.readme, encoding="utf-8") as f:
            text = f.read()
        for character, message in cases:
            with self.subTest(character=character):
                bad = os.path.join(tempfile.mkdtemp(dir=self.folder), "readme.txt")
                with open(bad, "w", encoding="utf-8") as f:
                    f.write(text + character + "\n")
                result, output = make_zip(tempfile.mkdtemp(dir=self.folder), readme=bad)
                self.assertNotEqual(0, result.returncode)
                self.assertIn("code page 932", result.stderr)
                self.assertIn(message, result.stderr)
                self.assertFalse(os.path.exists(output))


if __name__ == "__main__":
    parser = argparse.ArgumentParser()
    for name in ("make-zip", "exe", "readme", "license", "source-dir", "version"):
        parser.add_argument("--" + name, required=True)
    ARGS, rest = parser.parse_known_args()
    unittest.main(argv=[sys.argv[0]] + rest)
