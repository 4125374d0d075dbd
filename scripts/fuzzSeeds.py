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


def family():
    # The program-file family as a window opens it: the samples (real program files with their
    # documents, saved without compiled code) and the small program file above, each as an opened file,
    # as a program text alone and as a module file; a stand-alone document's header and the
    # recording document's record (the real documents have their own target); a version 1600
    # file, whose header has a flag byte and no Extra, and which has no input path.
    out = {}
    for path in sorted(glob.glob(os.path.join(source, "samples/*.cav"))):
        with open(path, "rb") as f:
            data = f.read()
        name = os.path.splitext(os.path.basename(path))[0]
        for selector, use in ((0, "open"), (1, "text"), (2, "module")):
            out["%s-%s" % (name, use)] = bytes([selector]) + data
    small = programFile()
    out["small-open"] = b"\x00" + small
    out["small-module"] = b"\x02" + small
    standalone = bytearray(small[:72])
    struct.pack_into("<I", standalone, 40, 0x20)
    out["standalone"] = b"\x00" + bytes(standalone) + b"\xd2" + struct.pack("<H", 5) + b"notes\x00"
    def string(t):
        return struct.pack("<H", len(t)) + t + b"\x00"
    tags = b"\xaa\xaa" + string(b"Cavorin") + string(b"[WIN32]") + string(b"[1600]")
    text = b"\x0b\x02\x0f" + struct.pack("<hh", 1, 5) + b"x = 1"
    textAt = len(tags) + 1 + 4 + 12 + 2
    old = tags + b"\x00" + struct.pack("<hhIII", 0, 10, textAt, textAt + len(text), 0) + b"\xd1\xd1" + text + \
        b"\xa0" + string(b"/w/") + struct.pack("<h", 0) + b"\x0b\x00"
    out["v1600-open"] = b"\x00" + old
    return out


def styleFile():
    # A style file: the font record (tag 2, names), the colour record (tag 3, RGB triples) and
    # the style record (tag 1, eight styles: tag 4, paragraph tag 6 with its 17 bytes and tab
    # record tag 8, character tag 7 with font, size, colour, offset and the bold/italic/underline
    # byte). Styles 2 to 7 inherit font and colour (the markers 255 and 254).
    def string(t):
        return struct.pack("<H", len(t)) + t + b"\x00"
    fonts = b"\x02" + struct.pack("<h", 2) + string(b"Times New Roman") + string(b"Arial")
    colors = b"\x03" + struct.pack("<h", 3) + bytes([0, 0, 0, 255, 255, 255, 10, 20, 30])

    def style(font, size, color, tabs=0):
        para = b"\x06" + bytes([0, 0, 0, 6, 0]) + struct.pack("<fff", 0.0, 0.0, 0.0)
        para += b"\x08" + struct.pack("<h", tabs) + b"".join(struct.pack("<Bf", 0, 1.0 + i) for i in range(tabs))
        return b"\x04" + para + b"\x07" + bytes([font, size, color, 0, 0xEA])
    styles = [style(0, 12, 0), style(1, 20, 2, 2)] + [style(255, 14, 254)] * 6
    return fonts + colors + b"\x01" + struct.pack("<h", len(styles)) + b"".join(styles)


def optionLines():
    # One line per record (desktop, document, editor, dictionary, equation editor), the first
    # byte choosing the record, as the ini file keeps them; custom colours (index 17) carry RGB.
    return {
        "desktop": (0, "1 1 1 1 0 10 20 640 480 0"),
        "document": (1, "1 0 0 0 1 1 1 1 0 0 0 17 10 20 30 25"),
        "editor-default": (2, "Default,10 0 0 0 0 0 25"),
        "editor-custom": (2, "Courier New,12 1 17 3 5 17 0 0 128 255 255 240 50"),
        "dictionary": (3, "custom"),
        "eqeditor": (4, "Times New Roman,Symbol, 1 2 3 1"),
    }


def equationRecords():
    # The clipboard record of "ab" (n, the kinds, the characters, the ten range forms: four of
    # two-byte values and six of one-byte values, each as count, then value and length pairs),
    # and of two rows "{a}{b}" as a rows template's content; the first byte chooses the
    # equation it is pasted into.
    def record(kinds, chars):
        n = len(kinds)
        forms = b"".join(struct.pack("<hhB", 1, 0, n) for _ in range(4)) + \
            b"".join(struct.pack("<hBB", 1, 0, n) for _ in range(6))
        return struct.pack("<i", n) + bytes(kinds) + chars + forms
    ab = record([122, 122], b"ab")
    rows = record([30, 33, 30, 122, 31, 30, 122, 31, 31], b"\x1e\x01\x1ea\x1f\x1eb\x1f\x1f")
    return {"ab-row": b"\x00" + ab, "ab-empty-row": b"\x01" + ab, "ab-fraction": b"\x02" + ab,
            "rows-empty-row": b"\x01" + rows, "rows-row": b"\x00" + rows}


for name, data in family().items():
    write(os.path.join(seeds, "family"), name, data)
write(os.path.join(seeds, "styles"), "three-records.sty", styleFile())
for name, (selector, line) in optionLines().items():
    write(os.path.join(seeds, "options"), name, bytes([selector]) + line.encode("latin-1"))
dictionaries = {
    "words": "#CAVDICT 1\nhello\nteh\tthe\nParis\n",
    "crlf": "#CAVDICT 1\r\ncolour\tcolor\r\nzeta\r\n",
    "empty": "#CAVDICT 1\n",
    "damaged": "#CAVDICT 1\nok\n" + "x" * 300 + "\nbad\x01word\n",
}
for name, text in dictionaries.items():
    write(os.path.join(seeds, "dictionary"), name, text)
for name, data in equationRecords().items():
    write(os.path.join(seeds, "eqpaste"), name, data)
# Documents and real object-list sections, made once by the program and kept with the tests.
import shutil
for folder in ("docfile", "docobjects"):
    kept = os.path.join(source, "tests/app/fuzzseeds", folder)
    if os.path.isdir(kept):
        shutil.copytree(kept, os.path.join(seeds, folder), dirs_exist_ok=True)
# A program window's inputs: the samples and the small program file as whole files (selector 0),
# and the kept documents behind a stand-alone document's header (selector 1).
window = os.path.join(seeds, "window")
for name, data in family().items():
    if name.endswith("-open"):
        write(window, name, data)
kept = os.path.join(source, "tests/app/fuzzseeds", "docfile")
for path in sorted(glob.glob(os.path.join(kept, "*"))):
    with open(path, "rb") as f:
        write(window, "document-" + os.path.basename(path), b"\x01" + f.read())
print("fuzzSeeds: %d programs, %d reader examples" % (len(texts), len(examples)))
