#!/usr/bin/env python3
"""The readme made from its template with and without a web address: each keeps
the lines of its own case, whole and with the address filled in, and none of
the other case's; the lines of both cases are the same elsewhere."""
import argparse
import os
import subprocess
import sys
import tempfile
import unittest

ARGS = None
ADDRESS = "https://mikazuki.example/"
MARKS = ("[homepage]", "[no homepage]")


def template_lines():
    with open(ARGS.template, encoding="utf-8") as f:
        return f.read().split("\n")


def marked(mark):
    """The template's lines of one case, without their mark, the address filled in."""
    return [line[len(mark):].replace("@HOMEPAGE@", ADDRESS)
            for line in template_lines() if line.startswith(mark)]


def made(homepage):
    """The readme's lines as make_readme.py writes them."""
    with tempfile.TemporaryDirectory() as folder:
        output = os.path.join(folder, "readme.txt")
        subprocess.run([sys.executable, ARGS.make_readme, "--template", ARGS.template,
                        "--history", ARGS.history, "--version", ARGS.version,
                        "--homepage", homepage, "--output", output], check=True)
        with open(output, encoding="utf-8") as f:
            return f.read().split("\n")


class ReadmeWithAndWithoutAddress(unittest.TestCase):
    def test_each_readme_keeps_only_its_own_lines(self):
        own = {"[homepage]": marked("[homepage]"), "[no homepage]": marked("[no homepage]")}
        for mark in MARKS:
            self.assertTrue(own[mark], "the template has no %s line" % mark)
        for homepage, keeps, drops in ((ADDRESS, "[homepage]", "[no homepage]"),
                                       ("", "[no homepage]", "[homepage]")):
            with self.subTest(homepage=homepage or "none"):
                lines = made(homepage)
                for line in own[keeps]:
                    self.assertTrue(line in lines, "a %s line is missing: %s" % (keeps, line))
                for line in own[drops]:
                    # Only the lines with text of their own: an empty one is everywhere.
                    if line.strip():
                        self.assertFalse(line in lines, "a %s line stayed: %s" % (drops, line))
                self.assertEqual(ADDRESS in "\n".join(lines), bool(homepage))

    def test_the_unmarked_lines_are_the_same_in_both(self):
        def unmarked(lines, mark):
            return [line for line in lines if line not in marked(mark)]
        self.assertEqual(unmarked(made(ADDRESS), "[homepage]"),
                         unmarked(made(""), "[no homepage]"))


def main():
    global ARGS
    parser = argparse.ArgumentParser()
    for name in ("make-readme", "template", "history", "version"):
        parser.add_argument("--" + name, required=True)
    ARGS, rest = parser.parse_known_args()
    unittest.main(argv=[sys.argv[0]] + rest)


if __name__ == "__main__":
    main()
