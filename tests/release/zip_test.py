#!/usr/bin/env python3
"""The release zip: its one folder and entries, the readme's encoding, line
ends and width, SHA256SUMS, and the same bytes from the same inputs wherever
and whenever they were made."""
import argparse
import calendar
import os
import shutil
import subprocess
import sys
import tempfile
import unicodedata
import unittest
import zipfile

ARGS = None
FILES = ["mikazuki.exe", "readme.txt", "LICENSE.txt"]
HEADINGS = ("概要", "ファイル構成", "動作環境", "動作確認環境", "インストール", "使い方", "注意",
            "困ったとき", "できないこと", "アンインストール", "作者・連絡先", "免責事項", "ライセンス",
            "更新履歴")
MAX_COLUMNS = 72


def folder():
    return "mikazuki-%s/" % ARGS.version


def columns(line):
    return sum(2 if unicodedata.east_asian_width(c) in "WF" else 1 for c in line)


def make_zip(where, readme=None, mtime=None, environment=None):
    """Copies the inputs into `where` (with the given file time) and packs them."""
    inputs = {}
    for key, path in (("exe", ARGS.exe), ("readme", readme or ARGS.readme),
                      ("license", ARGS.license), ("history", ARGS.history)):
        inputs[key] = os.path.join(where, key + "-" + os.path.basename(path))
        shutil.copyfile(path, inputs[key])
        if mtime is not None:
            os.utime(inputs[key], (mtime, mtime))
    output = os.path.join(where, "out", "mikazuki-%s-win32.zip" % ARGS.version)
    env = {k: v for k, v in os.environ.items() if k != "SOURCE_DATE_EPOCH"}
    env.update(environment or {})
    result = subprocess.run(
        [sys.executable, ARGS.make_zip, "--exe", inputs["exe"], "--readme", inputs["readme"],
         "--license", inputs["license"], "--history", inputs["history"], "--version",
         ARGS.version, "--output", output, "--sums", os.path.join(where, "out", "SHA256SUMS")],
        capture_output=True, text=True, env=env)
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

    def test_holds_one_folder_with_the_three_files_in_order_the_exe_unchanged(self):
        with zipfile.ZipFile(self.packed()) as archive:
            self.assertEqual([folder()] + [folder() + name for name in FILES],
                             archive.namelist())
            self.assertTrue(archive.getinfo(folder()).is_dir())
            with open(ARGS.exe, "rb") as f:
                self.assertEqual(f.read(), archive.read(folder() + "mikazuki.exe"))
            self.assertIsNone(archive.testzip())

    def test_sha256sums_checks_the_zip_and_the_unpacked_exe(self):
        output = self.packed()
        out = os.path.dirname(output)
        with open(os.path.join(out, "SHA256SUMS")) as f:
            names = [line.split("  ", 1)[1].strip() for line in f]
        self.assertEqual([os.path.basename(output), folder() + "mikazuki.exe"], names)
        with zipfile.ZipFile(output) as archive:
            archive.extractall(out)
        check = subprocess.run(["sha256sum", "-c", "SHA256SUMS"], cwd=out, capture_output=True,
                               text=True)
        self.assertEqual(0, check.returncode, check.stdout + check.stderr)
        # A changed exe is caught.
        with open(os.path.join(out, folder(), "mikazuki.exe"), "ab") as f:
            f.write(b"\0")
        check = subprocess.run(["sha256sum", "-c", "SHA256SUMS"], cwd=out, capture_output=True,
                               text=True)
        self.assertNotEqual(0, check.returncode)
        self.assertIn("mikazuki.exe: FAILED", check.stdout)

    def test_readme_is_code_page_932_with_crlf_and_the_version(self):
        with zipfile.ZipFile(self.packed()) as archive:
            readme = archive.read(folder() + "readme.txt")
            licence = archive.read(folder() + "LICENSE.txt")
        text = readme.decode("cp932")  # raises on anything that is not code page 932
        self.assertNotIn(b"\n", readme.replace(b"\r\n", b""), "a line end without CR")
        self.assertNotIn(b"\r", readme.replace(b"\r\n", b""), "a CR without LF")
        self.assertEqual(readme.count(b"\n"), readme.count(b"\r\n"))
        self.assertIn("Mikazuki バージョン " + ARGS.version, text)
        for left in ("@VERSION@", "@HOMEPAGE@", "@HISTORY@", "[homepage]", "[no homepage]"):
            self.assertNotIn(left, text)
        for heading in HEADINGS:
            self.assertIn("【%s】" % heading, text)
        for number, line in enumerate(text.split("\r\n"), 1):
            self.assertLessEqual(columns(line), MAX_COLUMNS, "line %d: %s" % (number, line))
            self.assertEqual(line.count("「"), line.count("」"),
                             "line %d splits a quoted label: %s" % (number, line))
        self.assertEqual(licence.count(b"\n"), licence.count(b"\r\n"))
        self.assertIn(b"Copyright (c) 2026 the Mikazuki authors", licence)

    def test_same_bytes_from_other_folders_and_file_times(self):
        first = self.packed(mtime=1_000_000_000)
        second = self.packed(mtime=1_700_000_000)
        with open(first, "rb") as a, open(second, "rb") as b:
            self.assertEqual(a.read(), b.read())

    def test_the_time_is_the_newest_release_date_or_source_date_epoch(self):
        with open(ARGS.history, encoding="utf-8") as f:
            newest = next(line for line in f if line[:1].isdigit())
        version, date = newest.split()
        self.assertEqual(ARGS.version, version)
        year, month, day = (int(p) for p in date.split("-"))
        with zipfile.ZipFile(self.packed()) as archive:
            self.assertEqual({(year, month, day, 0, 0, 0)},
                             {entry.date_time for entry in archive.infolist()})
        epoch = calendar.timegm((2030, 5, 6, 7, 8, 10, 0, 0, 0))
        where = tempfile.mkdtemp(dir=self.folder)
        result, output = make_zip(where, environment={"SOURCE_DATE_EPOCH": str(epoch)})
        self.assertEqual(0, result.returncode, result.stderr)
        with zipfile.ZipFile(output) as archive:
            self.assertEqual({(2030, 5, 6, 7, 8, 10)},
                             {entry.date_time for entry in archive.infolist()})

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
    for name in ("make-zip", "exe", "readme", "license", "history", "version"):
        parser.add_argument("--" + name, required=True)
    ARGS, rest = parser.parse_known_args()
    unittest.main(argv=[sys.argv[0]] + rest)
