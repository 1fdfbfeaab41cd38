#!/usr/bin/env python3
"""Writes the release zip and its SHA256SUMS, or the test kit's zip.

The release zip holds one folder, mikazuki-<version>/, with mikazuki.exe,
readme.txt and LICENSE.txt. The test kit's zip (--kit) holds one folder,
mikazuki-<version>-tests/, with the very mikazuki.exe of the release zip, its
English readme and the kit's programs; its line is added to the release's
SHA256SUMS. The same inputs give the same bytes: the entries are stored in a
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


def write_zip(output, folder, files, stamp):
    """Packs the (name, bytes) pairs into FOLDER in that order; returns the zip's bytes."""
    os.makedirs(os.path.dirname(os.path.abspath(output)), exist_ok=True)
    partial = output + ".partial"
    with zipfile.ZipFile(partial, "w") as archive:
        archive.writestr(entry(folder, stamp, directory=True), b"")
        for name, data in files:
            archive.writestr(entry(folder + name, stamp), data, compresslevel=9)
    with open(partial, "rb") as f:
        packed = f.read()
    os.replace(partial, output)
    return packed


def ascii_readme(path):
    with open(path, "rb") as f:
        text = crlf(f.read())
    for number, line in enumerate(text.split(b"\r\n"), 1):
        if any(byte > 0x7E or (byte < 0x20 and byte != 0x09) for byte in line):
            sys.exit("make_zip: %s line %d is not plain ASCII" % (path, number))
    return text


def release_exe(release_zip, version):
    """The mikazuki.exe of the release zip, byte for byte."""
    name = "mikazuki-%s/mikazuki.exe" % version
    with zipfile.ZipFile(release_zip) as archive:
        if name not in archive.namelist():
            sys.exit("make_zip: %s holds no %s" % (release_zip, name))
        return archive.read(name)


def add_sums(sums, lines):
    """Puts the lines into SHA256SUMS in place of any earlier ones for the same names."""
    names = {line.split("  ", 1)[1] for line in lines}
    kept = []
    if os.path.exists(sums):
        with open(sums) as f:
            kept = [line.rstrip("\n") for line in f
                    if line.strip() and line.rstrip("\n").split("  ", 1)[1] not in names]
    with open(sums, "w", newline="\n") as f:
        for line in kept + lines:
            f.write(line + "\n")


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--exe", help="mikazuki.exe (the release zip)")
    parser.add_argument("--readme", required=True,
                        help="readme.txt, UTF-8 (the release); plain ASCII (the kit)")
    parser.add_argument("--license", required=True)
    parser.add_argument("--history", required=True, help="resources/history.txt")
    parser.add_argument("--version", required=True)
    parser.add_argument("--output", required=True)
    parser.add_argument("--sums", help="where to write SHA256SUMS (the kit: to add its line)")
    parser.add_argument("--kit", action="store_true", help="the test kit's zip")
    parser.add_argument("--release-zip", help="the kit: the release zip whose mikazuki.exe it tests")
    parser.add_argument("--kit-file", action="append", default=[],
                        help="the kit: a program of the kit, packed under its own name")
    args = parser.parse_args()

    stamp = time.gmtime(max(source_epoch(args.history), ZIP_EPOCH))[:6]
    with open(args.license, "rb") as f:
        licence = crlf(f.read())

    if args.kit:
        if not args.release_zip or not args.kit_file:
            sys.exit("make_zip: --kit needs --release-zip and --kit-file")
        exe = release_exe(args.release_zip, args.version)
        files = [("mikazuki.exe", exe), ("readme.txt", ascii_readme(args.readme))]
        for path in args.kit_file:
            with open(path, "rb") as f:
                files.append((os.path.basename(path), f.read()))
        files.append(("LICENSE.txt", licence))
        folder = "mikazuki-%s-tests/" % args.version
        packed = write_zip(args.output, folder, files, stamp)
        if args.sums:
            add_sums(args.sums, ["%s  %s" % (sha256(packed), os.path.basename(args.output))])
        return

    if not args.exe:
        sys.exit("make_zip: the release zip needs --exe")
    with open(args.exe, "rb") as f:
        exe = f.read()
    with open(args.readme, "rb") as f:
        readme = to_code_page_932(crlf(f.read()))

    folder = "mikazuki-%s/" % args.version
    packed = write_zip(args.output, folder,
                       (("mikazuki.exe", exe), ("readme.txt", readme), ("LICENSE.txt", licence)),
                       stamp)
    if args.sums:
        with open(args.sums, "w", newline="\n") as f:
            f.write("%s  %s\n" % (sha256(packed), os.path.basename(args.output)))
            f.write("%s  %s\n" % (sha256(exe), folder + "mikazuki.exe"))


if __name__ == "__main__":
    main()
