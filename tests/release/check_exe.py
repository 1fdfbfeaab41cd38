#!/usr/bin/env python3
"""Checks the outside of a built mikazuki.exe, as a Windows user meets it.

It must be a GUI program for 32-bit Windows of at most 160 KB that loads no
DLL beyond the system's own (SHELL32 is loaded on first use, not imported),
with ASLR and NX on, carry no link time and no machine path, declare system
dpi awareness in its manifest (not per-monitor: it scales once, at start-up)
and the project's version there, and carry the version block that Explorer
and Task Manager show: "Mikazuki" as its description, Japanese and English
texts, the project's version and the licence's copyright line. Each icon group
holds every size Windows asks for, each image the one the build drew for it,
and each bitmap is the picture the build drew for it.
"""
import argparse
import os
import struct
import sys
import xml.etree.ElementTree as ElementTree

import pefile

SYSTEM_DLLS = {"kernel32.dll", "user32.dll", "gdi32.dll", "msvcrt.dll"}
JAPANESE_BLOCK = "041103a4"  # language 0x0411, code page 932
ENGLISH_BLOCK = "040904b0"  # language 0x0409, Unicode
MOST_BYTES = 160 * 1024
MANIFEST_TYPE = 24
PROCESS_MANIFEST_ID = 1
ASM_V3 = "{urn:schemas-microsoft-com:asm.v3}"
SETTINGS_2005 = "{http://schemas.microsoft.com/SMI/2005/WindowsSettings}"
SETTINGS_2016 = "{http://schemas.microsoft.com/SMI/2016/WindowsSettings}"
ASM_V1 = "{urn:schemas-microsoft-com:asm.v1}"
# Every icon group's images (resources/draw_resources.py), by side: drawn for
# 16 to 40 px (the small icon at 100 to 250 %), 32 to 64 px (the large one) and
# 256 px; 24-bit below 32 px, a 256-colour palette up to 64 px, 256 px as PNG.
ICON_BITS = {16: 24, 20: 24, 24: 24, 32: 8, 40: 8, 48: 8, 64: 8, 256: 32}
PNG_SIGNATURE = b"\x89PNG\r\n\x1a\n"
BITMAP_FILE_HEADER_SIZE = 14


def process_manifest(pe):
    """The text of the process's manifest resource, or None."""
    data = resource_data(pe, MANIFEST_TYPE, PROCESS_MANIFEST_ID)
    return data.decode("utf-8") if data is not None else None


def dpi_faults(manifest):
    if manifest is None:
        return ["no process manifest"]
    root = ElementTree.fromstring(manifest)
    settings = root.findall("%sapplication/%swindowsSettings" % (ASM_V3, ASM_V3))
    aware = [e.text.strip() for s in settings for e in s.findall(SETTINGS_2005 + "dpiAware")]
    faults = []
    if aware != ["true"]:
        faults.append("the manifest's dpiAware is %r, not one 'true'" % aware)
    if any(s.findall(SETTINGS_2016 + "dpiAwareness") for s in settings):
        faults.append("the manifest asks for per-monitor dpi awareness")
    return faults


def manifest_version(manifest):
    """The version of the manifest's assemblyIdentity, or None."""
    if manifest is None:
        return None
    identity = ElementTree.fromstring(manifest).find(ASM_V1 + "assemblyIdentity")
    return identity.get("version") if identity is not None else None


def resource_data(pe, kind, number):
    """The bytes of resource `number` of type `kind`, or None."""
    resources = getattr(pe, "DIRECTORY_ENTRY_RESOURCE", None)
    for entry in resources.entries if resources else []:
        if entry.id != kind:
            continue
        for name in entry.directory.entries:
            if name.id == number:
                data = name.directory.entries[0].data.struct
                return pe.get_data(data.OffsetToData, data.Size)
    return None


def ico_images(ico_path):
    """{(side, bits): image bytes} of an .ico file."""
    with open(ico_path, "rb") as f:
        ico = f.read()
    images = {}
    # ICONDIR, then an ICONDIRENTRY for each image: width, height, colours, 0,
    # planes, bits, size, offset of the image.
    for k in range(struct.unpack_from("<H", ico, 4)[0]):
        width, _, _, _, _, bits, size, offset = struct.unpack_from("<BBBBHHII", ico, 6 + 16 * k)
        images[(width or 256, bits)] = ico[offset:offset + size]
    return images


def icon_group_faults(pe, group, ico_path):
    """The icon group must hold one image of each side with its bits, each the
    image of that side in the .ico file the build drew for it: a swap of the
    two pictures, a missing or extra size, or a 256 px image not stored as PNG
    is caught."""
    expected = ico_images(ico_path)
    directory = resource_data(pe, pefile.RESOURCE_TYPE["RT_GROUP_ICON"], group)
    if directory is None:
        return ["no icon group %d" % group]
    held = {}
    # GRPICONDIRENTRY: as ICONDIRENTRY, with the image's resource id for the offset.
    for k in range(struct.unpack_from("<H", directory, 4)[0]):
        width, _, _, _, _, bits, _, image_id = struct.unpack_from("<BBBBHHIH", directory,
                                                                   6 + 14 * k)
        held[(width or 256, bits)] = resource_data(pe, pefile.RESOURCE_TYPE["RT_ICON"], image_id)
    wanted = sorted(ICON_BITS.items())
    if sorted(held) != wanted:
        return ["icon group %d holds %s, not %s" % (group, describe(sorted(held)), describe(wanted))]
    faults = []
    for side, bits in wanted:
        image = held[(side, bits)]
        if bits == 32 and not image.startswith(PNG_SIGNATURE):
            faults.append("icon group %d: the %d px image is not a PNG" % (group, side))
        if image != expected.get((side, bits)):
            faults.append("icon group %d: the %d px image is not the picture of %s"
                          % (group, side, os.path.basename(ico_path)))
    return faults


def describe(sizes):
    return ", ".join("%d px %d-bit" % size for size in sizes)


def bitmap_faults(pe, number, bmp_path):
    """Bitmap `number` must be the .bmp file the build drew for it, without the
    file's own header: the large banner's resource holding the small picture
    is caught."""
    with open(bmp_path, "rb") as f:
        expected = f.read()[BITMAP_FILE_HEADER_SIZE:]
    data = resource_data(pe, pefile.RESOURCE_TYPE["RT_BITMAP"], number)
    if data is None:
        return ["no bitmap %d" % number]
    if data != expected:
        return ["bitmap %d is not the picture of %s" % (number, os.path.basename(bmp_path))]
    return []


def version_blocks(pe):
    blocks = {}
    for info in getattr(pe, "FileInfo", []) or []:
        for entry in info:
            for table in getattr(entry, "StringTable", []):
                key = table.LangID.decode().lower()
                blocks[key] = {k.decode(): v.decode("utf-8") for k, v in table.entries.items()}
    return blocks


def translations(data):
    """The (language, code page) pairs of VarFileInfo's Translation entry, read
    from the file's bytes: pefile keeps only the last pair."""
    key = "Translation\0".encode("utf-16-le")
    at = data.find(key)
    if at < 6:
        return []
    value_length = int.from_bytes(data[at - 4:at - 2], "little")  # wValueLength, in bytes
    value = at + len(key)
    value += -(value - (at - 6)) % 4  # the value starts on a 32-bit boundary of the entry
    pairs = []
    for offset in range(value, value + value_length, 4):
        pairs.append((int.from_bytes(data[offset:offset + 2], "little"),
                      int.from_bytes(data[offset + 2:offset + 4], "little")))
    return pairs


def copyright_line(licence_path):
    with open(licence_path, encoding="utf-8") as f:
        for line in f:
            if line.startswith("Copyright"):
                return line.strip()
    return None


def check(exe_path, version, licence_path, machine_paths, icons=(), bitmaps=()):
    faults = []
    with open(exe_path, "rb") as f:
        data = f.read()
    pe = pefile.PE(data=data)

    if pe.FILE_HEADER.Machine != pefile.MACHINE_TYPE["IMAGE_FILE_MACHINE_I386"]:
        faults.append("not a 32-bit x86 program")
    if pe.OPTIONAL_HEADER.Subsystem != pefile.SUBSYSTEM_TYPE["IMAGE_SUBSYSTEM_WINDOWS_GUI"]:
        faults.append("not a GUI program (subsystem %d)" % pe.OPTIONAL_HEADER.Subsystem)

    characteristics = pe.OPTIONAL_HEADER.DllCharacteristics
    if not characteristics & pefile.DLL_CHARACTERISTICS["IMAGE_DLLCHARACTERISTICS_DYNAMIC_BASE"]:
        faults.append("ASLR off (no dynamic base)")
    if pe.FILE_HEADER.Characteristics & pefile.IMAGE_CHARACTERISTICS["IMAGE_FILE_RELOCS_STRIPPED"]:
        faults.append("ASLR impossible (relocations stripped)")
    if not characteristics & pefile.DLL_CHARACTERISTICS["IMAGE_DLLCHARACTERISTICS_NX_COMPAT"]:
        faults.append("NX off")

    imported = sorted(entry.dll.decode() for entry in getattr(pe, "DIRECTORY_ENTRY_IMPORT", []))
    for dll in imported:
        if dll.lower() not in SYSTEM_DLLS:
            faults.append("imports %s, beyond the system's DLLs" % dll)

    if pe.FILE_HEADER.TimeDateStamp != 0:
        faults.append("link time stamp %#x in the headers" % pe.FILE_HEADER.TimeDateStamp)
    for path in machine_paths:
        for form in (path.encode(), path.encode("utf-16-le")):
            if form in data:
                faults.append("the machine path %s is in the file" % path)
                break

    blocks = version_blocks(pe)
    expected_copyright = copyright_line(licence_path)
    for key in (JAPANESE_BLOCK, ENGLISH_BLOCK):
        block = blocks.get(key)
        if block is None:
            faults.append("no version block %s" % key)
            continue
        expected = {
            # Task Manager and the Properties' Details name the program by it.
            "FileDescription": "Mikazuki",
            "ProductName": "Mikazuki",
            "OriginalFilename": "mikazuki.exe",
            "FileVersion": version,
            "ProductVersion": version,
            "LegalCopyright": expected_copyright,
        }
        for name, value in expected.items():
            if block.get(name) != value:
                faults.append("block %s: %s is %r, not %r" % (key, name, block.get(name), value))
    comments = blocks.get(JAPANESE_BLOCK, {}).get("Comments", "")
    if not any("\u3040" <= c <= "\u30ff" or "\u4e00" <= c <= "\u9fff" for c in comments):
        faults.append("the Japanese Comments %r has no Japanese" % comments)
    if (0x411, 932) not in translations(data):
        faults.append("no Japanese (0x411, 932) translation entry")

    four = ([int(p) for p in version.split(".")] + [0, 0, 0, 0])[:4]
    fixed = pe.VS_FIXEDFILEINFO[0] if getattr(pe, "VS_FIXEDFILEINFO", None) else None
    if fixed is None or (fixed.FileVersionMS, fixed.FileVersionLS) != (
            four[0] << 16 | four[1], four[2] << 16 | four[3]):
        faults.append("the fixed file version is not %s" % version)
    manifest = process_manifest(pe)
    if manifest_version(manifest) != ".".join(str(p) for p in four):
        faults.append("the manifest's version is %s, not %s"
                      % (manifest_version(manifest), ".".join(str(p) for p in four)))

    if len(data) > MOST_BYTES:
        faults.append("%d bytes, more than %d" % (len(data), MOST_BYTES))
    faults += dpi_faults(manifest)
    for group, ico_path in icons:
        faults += icon_group_faults(pe, group, ico_path)
    for number, bmp_path in bitmaps:
        faults += bitmap_faults(pe, number, bmp_path)
    return imported, faults


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("exe")
    parser.add_argument("--version", required=True)
    parser.add_argument("--license", required=True)
    parser.add_argument("--machine-path", action="append", default=[],
                        help="a folder of this machine that must not be in the file")
    parser.add_argument("--icon", action="append", default=[], metavar="GROUP=ICO",
                        help="icon group GROUP must hold the images of ICO")
    parser.add_argument("--bitmap", action="append", default=[], metavar="NUMBER=BMP",
                        help="bitmap NUMBER must be the picture of BMP")
    args = parser.parse_args()
    icons = [(int(g), path) for g, path in (icon.split("=", 1) for icon in args.icon)]
    bitmaps = [(int(n), path) for n, path in (bitmap.split("=", 1) for bitmap in args.bitmap)]
    imported, faults = check(args.exe, args.version, args.license, args.machine_path, icons,
                             bitmaps)
    print("%s imports: %s" % (args.exe, ", ".join(imported)))
    print("%s size: %d bytes" % (args.exe, os.path.getsize(args.exe)))
    for fault in faults:
        print("rejected: " + fault)
    sys.exit(1 if faults else 0)


if __name__ == "__main__":
    main()
