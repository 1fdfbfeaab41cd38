#!/usr/bin/env python3
"""Writes readme.txt (UTF-8, LF) from its template and the release history.

The template's @VERSION@ becomes the version; @HISTORY@ becomes the history's
releases; a line that starts with [homepage] is kept only when the build has a
web address (its @HOMEPAGE@ filled in), one that starts with [no homepage] only
when it has none.
"""
import argparse
import sys
import unicodedata

import release_history


# Notepad's and most readers' line at the common 80-column window, with room.
MAX_COLUMNS = 72


def columns(line):
    """Columns as a fixed-width Japanese font shows them: wide characters take two."""
    return sum(2 if unicodedata.east_asian_width(c) in "WF" else 1 for c in line)


def history_lines(releases):
    lines = []
    for release in releases:
        if lines:
            lines.append("")
        lines.append("  %s（%s）" % (release.version, release.date))
        lines.extend("    " + line for line in release.changes)
    return lines


def fill(template, version, homepage, releases):
    out = []
    for line in template.split("\n"):
        if line.startswith("[homepage]"):
            if not homepage:
                continue
            line = line[len("[homepage]"):].replace("@HOMEPAGE@", homepage)
        elif line.startswith("[no homepage]"):
            if homepage:
                continue
            line = line[len("[no homepage]"):]
        if line == "@HISTORY@":
            out.extend(history_lines(releases))
            continue
        out.append(line.replace("@VERSION@", version))
    text = "\n".join(out)
    if "@" + "VERSION@" in text or "@HOMEPAGE@" in text:
        sys.exit("make_readme: a placeholder was left in the readme")
    for number, line in enumerate(out, 1):
        if columns(line) > MAX_COLUMNS:
            sys.exit("make_readme: line %d is %d columns wide, more than %d: %s"
                     % (number, columns(line), MAX_COLUMNS, line))
    return text


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--template", required=True)
    parser.add_argument("--history", required=True)
    parser.add_argument("--version", required=True)
    parser.add_argument("--homepage", default="")
    parser.add_argument("--output", required=True)
    args = parser.parse_args()

    releases = release_history.read(args.history)
    if releases[0].version != args.version:
        sys.exit("make_readme: the newest release in %s is %s, the project's version is %s"
                 % (args.history, releases[0].version, args.version))
    with open(args.template, encoding="utf-8") as f:
        text = fill(f.read(), args.version, args.homepage, releases)
    with open(args.output, "w", encoding="utf-8", newline="\n") as f:
        f.write(text)


if __name__ == "__main__":
    main()
