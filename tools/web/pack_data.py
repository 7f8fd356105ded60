#!/usr/bin/env python3
"""pack_data.py SITE_DIR DATA_DIR FONTS_DIR WASM

Packs the game's files for the page into SITE_DIR/data/ as a few gzip'ed packs,
in the order the game needs them, and writes SITE_DIR/data/packs.json, which the
page reads first, and SITE_DIR/kirimiya.wasm.gz.

The first pack holds everything the game reads before the player does anything:
the logo and the pictures of the main window, the fonts, the opening slides and
the title, the songs and the sounds. The page starts the game once it is in. The
others (scenes, portraits, the ending, the soundfont) follow while the logo and
the opening play; input waits until all but the soundfont are in (music alone
may come later).

A pack is a little-endian 32-bit length, a JSON list of [name, size] for its
files (names relative to the page's file system root, such as "data/logo.bmp"),
then the files' bytes one after the other; the whole is gzip'ed (level 9, no
time stamp, so the same files always make the same pack)."""
import fnmatch
import gzip
import json
import os
import struct
import sys

# (pack, patterns of file names in the data folder); the first match wins.
PACKS = [
    ("start", ["logo.*", "act.bmp", "item.bmp", "look?.bmp", "get?.bmp", "hit?.bmp",
               "ask?.bmp", "idle*.bmp", "*.ani", "t*.dat", "bgm*.mid", "*.wav"]),
    ("scenes", ["pic*.dat"]),
    ("portraits", ["cha*.dat"]),
    ("ending", ["c*.dat", "end.dat", "M*.bmp"]),
    ("other", []),  # whatever no pattern names
    ("music", ["*.sf2"]),
]
# The packs the game's input waits for; the music's soundfont is the page's.
NEEDED_BY_THE_GAME = {"start", "scenes", "portraits", "ending", "other"}


def pack_of(name):
    for pack, patterns in PACKS:
        if any(fnmatch.fnmatchcase(name, p) for p in patterns):
            return pack
    return "other"


def gzip_bytes(raw):
    return gzip.compress(raw, compresslevel=9, mtime=0)


def main():
    if len(sys.argv) != 5:
        sys.exit(__doc__)
    site, data_dir, fonts_dir, wasm = sys.argv[1:]
    files = {pack: [] for pack, _ in PACKS}
    for name in sorted(os.listdir(data_dir)):
        path = os.path.join(data_dir, name)
        if os.path.isfile(path):
            files[pack_of(name)].append(("data/" + name, path))
    for name in sorted(os.listdir(fonts_dir)):
        files["start"].append(("fonts/" + name, os.path.join(fonts_dir, name)))

    out_dir = os.path.join(site, "data")
    os.makedirs(out_dir, exist_ok=True)
    manifest = []
    for pack, _ in PACKS:
        if not files[pack]:
            continue
        contents = []
        for name, path in files[pack]:
            with open(path, "rb") as f:
                contents.append((name, f.read()))
        header = json.dumps([[name, len(b)] for name, b in contents]).encode()
        raw = struct.pack("<I", len(header)) + header + b"".join(b for _, b in contents)
        packed = gzip_bytes(raw)
        with open(os.path.join(out_dir, pack + ".pack.gz"), "wb") as f:
            f.write(packed)
        manifest.append({"name": pack, "url": "data/" + pack + ".pack.gz", "size": len(packed),
                         "raw": len(raw), "start": pack == "start",
                         "game": pack in NEEDED_BY_THE_GAME})

    with open(wasm, "rb") as f:
        wasm_bytes = f.read()
    packed_wasm = gzip_bytes(wasm_bytes)
    with open(os.path.join(site, "kirimiya.wasm.gz"), "wb") as f:
        f.write(packed_wasm)
    with open(os.path.join(out_dir, "packs.json"), "w") as f:
        json.dump({"wasm": {"url": "kirimiya.wasm.gz", "size": len(packed_wasm),
                            "raw": len(wasm_bytes)},
                   "packs": manifest}, f, indent=1)


if __name__ == "__main__":
    main()
