#!/usr/bin/env python3
"""Writes the release zip and its SHA256SUMS.

The zip holds one folder, mikazuki-<version>/, with mikazuki.exe, readme.txt and
LICENSE.txt. The same inputs give the same bytes: the entries are stored in a
fixed order, with one fixed time (SOURCE_DATE_EPOCH, else the newest release's
date in the release history, so that a source without git gives the same zip)
and fixed attributes. readme.txt is made as UTF-8 and shipped as Windows'
Japanese freeware readmes are: code page 932, CRLF line ends; a character that
code page 932 cannot hold as it is stops the packaging.

SHA256SUMS, in the form `sha256sum -c` reads, names the zip and the exe as
they lie once the zip is unpacked beside it.
"""
import argparse
import hashlib
import os
import subprocess
import sys
import time
import zipfile

import release_history

# Earliest time a zip entry can hold (1980-01-01).
ZIP_EPOCH = 315532800


def source_epoch(history):
    if os.environ.get("SOURCE_DATE_EPOCH"):
        return int(os.environ["SOURCE_DATE_EPOCH"])
    return release_history.newest_epoch(history)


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


def entry(name, stamp, directory=False):
    info = zipfile.ZipInfo(name, date_time=stamp)
    info.create_system = 0  # MS-DOS: no Unix permissions in the entry
    # The directory bit for the folder, the archive bit for files, as Windows' own zips.
    info.external_attr = 0x10 if directory else 0x20
    info.compress_type = zipfile.ZIP_STORED if directory else zipfile.ZIP_DEFLATED
    return info


def sha256(data):
    return hashlib.sha256(data).hexdigest()


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--exe", required=True)
    parser.add_argument("--readme", required=True, help="readme.txt, UTF-8")
    parser.add_argument("--license", required=True)
    parser.add_argument("--history", required=True, help="resources/history.txt")
    parser.add_argument("--version", required=True)
    parser.add_argument("--output", required=True)
    parser.add_argument("--sums", help="where to write SHA256SUMS")
    args = parser.parse_args()

    with open(args.exe, "rb") as f:
        exe = f.read()
    with open(args.readme, "rb") as f:
        readme = to_code_page_932(crlf(f.read()))
    with open(args.license, "rb") as f:
        licence = crlf(f.read())

    folder = "mikazuki-%s/" % args.version
    stamp = time.gmtime(max(source_epoch(args.history), ZIP_EPOCH))[:6]
    os.makedirs(os.path.dirname(os.path.abspath(args.output)), exist_ok=True)
    partial = args.output + ".partial"
    with zipfile.ZipFile(partial, "w") as archive:
        archive.writestr(entry(folder, stamp, directory=True), b"")
        for name, data in (("mikazuki.exe", exe), ("readme.txt", readme),
                           ("LICENSE.txt", licence)):
            archive.writestr(entry(folder + name, stamp), data, compresslevel=9)
    with open(partial, "rb") as f:
        packed = f.read()
    os.replace(partial, args.output)
    if args.sums:
        with open(args.sums, "w", newline="\n") as f:
            f.write("%s  %s\n" % (sha256(packed), os.path.basename(args.output)))
            f.write("%s  %s\n" % (sha256(exe), folder + "mikazuki.exe"))


if __name__ == "__main__":
    main()
