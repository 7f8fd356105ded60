#!/usr/bin/python3
"""subset_fonts.py OUTDIR AFBLUE.c AFSCRIPT.h TEXT_FILE...

Writes the browser build's font files into OUTDIR: the installed faces that the
game's font table names (found by fontconfig, as the game finds them on the
desktop), each cut down with fonttools (Debian's python3, where apt installs it)
to the characters the page can be asked to show:

- every character other than ASCII in the TEXT_FILEs (the story, the rooms'
  responses and the strings of the code, whose comments add a few more);
- ASCII, full-width ASCII, half-width katakana, kana and Japanese punctuation,
  which is what the players type into the code boxes.

The desktop draws with FreeType's auto-hinter, which measures each face by a few
characters of every script (AFBLUE.c, AFSCRIPT.h of the FreeType sources) and
sorts every glyph into a script by the characters that map to it. So those
characters stay too, and with every glyph kept all the characters that map to
it: then each glyph is hinted, and drawn, exactly as from the whole face. Hinting,
metrics and the .notdef box stay as they are."""
import logging
import os
import re
import subprocess
import sys

from fontTools import subset
from fontTools.ttLib import TTFont

# family -> file name in the browser's font folder (src/platform/font_locator_files.cpp).
# The table's sans face for "Comic Sans MS" is left out: nothing the game shows uses it.
FACES = {
    "IPAMincho": "ipam.ttf",
    "IPAPGothic": "ipagp.ttf",
    "IPAGothic": "ipag.ttf",
    "KouzanBrushFont": "kouzan-mouhitsu.ttf",
}

TYPED = [
    (0x0020, 0x007E),  # ASCII
    (0x3000, 0x303F),  # Japanese punctuation
    (0x3040, 0x309F),  # hiragana
    (0x30A0, 0x30FF),  # katakana
    (0xFF01, 0xFF5E),  # full-width ASCII
    (0xFF61, 0xFF9F),  # half-width katakana
]


def installed_face(family):
    out = subprocess.run(["fc-match", "-f", "%{file}\n%{family}\n", family],
                         check=True, capture_output=True, text=True).stdout.split("\n")
    if family.lower() not in [f.lower() for f in out[1].split(",")]:
        sys.exit(f"subset_fonts: the face {family} is not installed (scripts/install-deps)")
    return out[0]


def hinter_characters(afblue, afscript):
    """The characters FreeType's auto-hinter measures the scripts by."""
    chars = set()
    with open(afblue, encoding="utf-8") as f:
        # Every blue string is written out in a comment beside its bytes.
        for comment in re.findall(r"/\* (.*?) \*/", f.read()):
            chars.update(comment.replace(" ", ""))
    with open(afscript, encoding="utf-8") as f:
        # Each script's standard characters, as C strings with \x escapes.
        for literal in re.findall(r'"((?:\\x[0-9A-Fa-f]{2}|[ -~])*)"', f.read()):
            raw = re.sub(r"\\x([0-9A-Fa-f]{2})", lambda m: chr(int(m.group(1), 16)), literal)
            try:
                chars.update(raw.encode("latin-1").decode("utf-8").replace(" ", ""))
            except UnicodeDecodeError:
                pass
    return chars


def main():
    # fonttools grumbles at the old time stamps of the faces it is given; nothing to see.
    logging.getLogger("fontTools").setLevel(logging.ERROR)
    if len(sys.argv) < 5:
        sys.exit(__doc__)
    out_dir, afblue, afscript, sources = sys.argv[1], sys.argv[2], sys.argv[3], sys.argv[4:]
    chars = hinter_characters(afblue, afscript)
    for path in sources:
        with open(path, encoding="utf-8") as f:
            chars.update(c for c in f.read() if ord(c) >= 0x80)
    for low, high in TYPED:
        chars.update(chr(c) for c in range(low, high + 1))
    wanted = {ord(c) for c in chars}

    os.makedirs(out_dir, exist_ok=True)
    options = subset.Options()
    options.notdef_outline = True
    options.name_IDs = ["*"]
    options.name_languages = ["*"]
    options.layout_features = ["*"]
    options.passthrough_tables = True
    for family, name in FACES.items():
        font = TTFont(installed_face(family))
        cmap = font.getBestCmap()
        glyphs = {cmap[c] for c in wanted if c in cmap}
        subsetter = subset.Subsetter(options)
        subsetter.populate(unicodes=[c for c, g in cmap.items() if g in glyphs])
        subsetter.subset(font)
        target = os.path.join(out_dir, name)
        font.save(target + ".tmp")
        os.replace(target + ".tmp", target)


if __name__ == "__main__":
    main()
