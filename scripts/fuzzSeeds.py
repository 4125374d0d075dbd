#!/usr/bin/env python3
"""Writes the seed corpora of the fuzz targets: the program texts of the player and compiler
tests and the samples for the compile and the run, and one small valid example per reader of
outside bytes (its selector byte first) for the readers.
Usage: fuzzSeeds.py <source folder> <seeds folder>"""
import ast
import glob
import os
import re
import struct
import sys

source, seeds = sys.argv[1], sys.argv[2]

# A C string literal, adjacent literals joined.
literal = re.compile(r'"((?:[^"\\\n]|\\.)*)"')
markers = {"+{": "\x10\x14", "+}": "\x10\x15", "+|": "\x10\x12", "+!": "\x10\x13"}


def programs():
    texts = []
    for path in sorted(glob.glob(os.path.join(source, "tests/player/*.cpp")) +
                       glob.glob(os.path.join(source, "tests/compiler/*.cpp"))):
        with open(path, encoding="latin-1") as f:
            code = f.read()
        # Join literals that follow one another (a program split over several source lines).
        for run in re.finditer(r'(?:"(?:[^"\\\n]|\\.)*"\s*)+', code):
            parts = literal.findall(run.group(0))
            try:
                text = "".join(ast.literal_eval('"' + p + '"') for p in parts)
            except (SyntaxError, ValueError):
                continue
            if "\n" not in text or len(text) < 6:
                continue
            for k, v in markers.items():
                text = text.replace(k, v)
            texts.append(text)
    for path in sorted(glob.glob(os.path.join(source, "samples/*.txt"))):
        with open(path, encoding="latin-1") as f:
            texts.append(f.read())
    return texts


def write(folder, name, data):
    os.makedirs(folder, exist_ok=True)
    with open(os.path.join(folder, name), "wb") as f:
        f.write(data if isinstance(data, bytes) else data.encode("latin-1"))


def bitmap():
    # 2 by 2 pixels, 24 bits, rows padded to 4 bytes.
    rows = b"\x00\x00\xff\xff\xff\xff\x00\x00" + b"\x00\xff\x00\xff\x00\x00\x00\x00"
    info = struct.pack("<IiiHHIIiiII", 40, 2, 2, 1, 24, 0, len(rows), 2835, 2835, 0, 0)
    head = struct.pack("<2sIHHI", b"BM", 14 + len(info) + len(rows), 0, 0, 14 + len(info))
    return head + info + rows


def programFile():
    # A program file: header, empty input path, two stand-in document bytes, the program text
    # "x = 1", a module list with one entry and no compiled code.
    def string(t):
        return struct.pack("<H", len(t)) + t + b"\x00"
    tags = b"\xaa\xaa" + string(b"Cavorin") + string(b"[WIN32]") + string(b"[1700]") + string(b"[1703]")
    text = b"\x0b\x02\x0f" + struct.pack("<hh", 1, 5) + b"x = 1"
    modules = b"\xa0" + string(b"/w/") + struct.pack("<h", 1) + string(b"M") + string(b"m.cav") + b"\x00"
    textAt = 72 + 3 + 2
    listAt = textAt + len(text)
    head = tags + struct.pack("<IhhIIIIII", 0x43, 0, 10, textAt, listAt, 0, 0, 0, 0)
    return head + string(b"") + b"\xd1\xd1" + text + modules + b"\x0b\x00"


def readers(texts):
    named = struct.pack("<h", 2) + b"x\x00" + bytes([0x13, 1, 5, 0]) + struct.pack("<d", 2.5)
    vector = struct.pack("<h", 0) + bytes([0x13, 1, 5, 1]) + struct.pack("<I", 3) + struct.pack("<3d", 1, 2, 3)
    text = struct.pack("<h", 0) + bytes([0x13, 1, 2, 0]) + struct.pack("<H", 2) + b"ab\x00"
    return {
        "module": (0, texts[0] if texts else "x = 1\n"),
        "variable": (1, named + vector + text),
        "lines": (2, "first line\nsecond\tline\n"),
        "bitmap": (3, bitmap()),
        "data-text": (4, "1 2.5 -3e2\nab cd\n1+2i 3-4i\n"),
        "data-binary": (4, struct.pack("<6d", 1, 2, 3, 4, 5, 6)),
        "input": (5, "3\r\nab\r\n1 2 3\n-4.5e1 x7\n"),
        "ini": (6, "[Options]\nwidth=3\n[Recent]\na.txt\nb.txt\n"),
        "registry": (7, "[HKEY_CURRENT_USER\\Software\\Cavorin]\n\"Path\"=\"/opt/cavorin/\"\n"),
        "program": (8, programFile()),
    }


texts = programs()
for i, t in enumerate(texts):
    write(os.path.join(seeds, "programs"), "p%04d.txt" % i, t)
examples = readers(texts)
for name, (selector, data) in examples.items():
    body = data if isinstance(data, bytes) else data.encode("latin-1")
    write(os.path.join(seeds, "readers"), name, bytes([selector]) + body)
# Object lists: a section of a graph, an empty entry and a number viewer (base parts only), and
# the same two objects as a clipboard tape of three indices, the middle one empty.
base = b"\x0c" + struct.pack("<dd", 20.0, 10.0) + b"\x08"
write(os.path.join(seeds, "objlist"), "section", b"\x00\x0a" + struct.pack("<h", 3) + b"G" + base + b"\x00X" + base)
write(os.path.join(seeds, "objlist"), "tape", b"\x03\x03G" + base[1:] + b"\x00X" + base[1:])
# Documents and real object-list sections, made once by the program and kept with the tests.
import shutil
for folder in ("docfile", "docobjects"):
    kept = os.path.join(source, "tests/app/fuzzseeds", folder)
    if os.path.isdir(kept):
        shutil.copytree(kept, os.path.join(seeds, folder), dirs_exist_ok=True)
print("fuzzSeeds: %d programs, %d reader examples" % (len(texts), len(examples)))
