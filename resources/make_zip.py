#!/usr/bin/env python3
"""Writes the release zip: mikazuki.exe, readme.txt and LICENSE.txt.

The same inputs give the same bytes: the entries are stored in a fixed order,
with one fixed time (SOURCE_DATE_EPOCH, else the time of the source's last
commit) and fixed attributes. readme.txt is kept as UTF-8 in the source and
shipped as Windows' Japanese freeware readmes are: code page 932, CRLF line
ends; a character that code page 932 cannot hold as it is stops the packaging.
"""
import argparse
import os
import subprocess
import sys
import time
import zipfile

# A source without git history (an unpacked archive) still packs reproducibly.
FALLBACK_EPOCH = 1798761600  # 2027-01-01 00:00:00 UTC


def source_epoch(source_dir):
    if os.environ.get("SOURCE_DATE_EPOCH"):
        return int(os.environ["SOURCE_DATE_EPOCH"])
    try:
        out = subprocess.run(["git", "-C", source_dir, "log", "-1", "--format=%ct"],
                             check=True, capture_output=True, text=True).stdout.strip()
        return int(out)
    except (OSError, subprocess.CalledProcessError, ValueError):
        return FALLBACK_EPOCH


def crlf(data):
    return data.replace(b"\r\n", b"\n").replace(b"\n", b"\r\n")


def iconv(data, source, target):
    return subprocess.run(["iconv", "-f", source, "-t", target], input=data, capture_output=True)


def to_code_page_932(utf8):
    """Converts with iconv. A character without a code page 932 form stops it, and
    so does one that code page 932 would show as another (the wave dash 〜 and
    the yen sign, which iconv writes as the full-width tilde and the backslash)."""
    forward = iconv(utf8, "UTF-8", "CP932")
    if forward.returncode != 0:
        sys.exit("make_zip: readme.txt has a character without a code page 932 form: "
                 + forward.stderr.decode(errors="replace").strip())
    back = iconv(forward.stdout, "CP932", "UTF-8")
    if back.returncode != 0 or back.stdout != utf8:
        for number, (line, shown) in enumerate(zip(utf8.split(b"\n"), back.stdout.split(b"\n")), 1):
            if line != shown:
                sys.exit("make_zip: readme.txt line %d reads differently in code page 932: %s"
                         % (number, shown.decode(errors="replace").rstrip()))
        sys.exit("make_zip: readme.txt reads differently in code page 932")
    return forward.stdout


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--exe", required=True)
    parser.add_argument("--readme", required=True, help="readme.txt, UTF-8")
    parser.add_argument("--license", required=True)
    parser.add_argument("--source-dir", required=True)
    parser.add_argument("--output", required=True)
    args = parser.parse_args()

    with open(args.exe, "rb") as f:
        exe = f.read()
    with open(args.readme, "rb") as f:
        readme = to_code_page_932(crlf(f.read()))
    with open(args.license, "rb") as f:
        licence = crlf(f.read())

    stamp = time.gmtime(max(source_epoch(args.source_dir), 315532800))[:6]
    os.makedirs(os.path.dirname(os.path.abspath(args.output)), exist_ok=True)
    partial = args.output + ".partial"
    with zipfile.ZipFile(partial, "w") as archive:
        for name, data in (("mikazuki.exe", exe), ("readme.txt", readme),
                           ("LICENSE.txt", licence)):
            entry = zipfile.ZipInfo(name, date_time=stamp)
            entry.compress_type = zipfile.ZIP_DEFLATED
            entry.create_system = 0  # MS-DOS: no Unix permissions in the entry
            entry.external_attr = 0x20  # the archive bit, as Windows' own zips
            archive.writestr(entry, data, compresslevel=9)
    os.replace(partial, args.output)


if __name__ == "__main__":
    main()
