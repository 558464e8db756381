#!/usr/bin/python3
"""Writes the page's web fonts: the fonts the desktop game's labels are drawn in on Debian, cut
down to the characters the game and the page show, renamed as their licences ask of a modified
font, with the licence texts beside them.

    web/make_fonts.py OUT_DIR

The desktop asks for "Arial" and "Arial Black"; fontconfig gives it Liberation Sans for the first
(metric-compatible) and DejaVu Sans Bold for the second (no metric-compatible font exists). The
page uses the same two, so its labels come out as the desktop's do.

Needs Debian's python3-fonttools; python3-brotli for WOFF2 (else WOFF, which is larger).
"""

import io
import pathlib
import re
import sys

import logging

from fontTools import subset
from fontTools.ttLib import TTFont

ROOT = pathlib.Path(__file__).resolve().parent.parent

# (file written, family the page asks for, weight, source font, licence file, copyright file)
FONTS = [
    ("sans.{ext}", "Spookwick Sans", "Regular",
     "/usr/share/fonts/truetype/liberation2/LiberationSans-Regular.ttf",
     "/usr/share/doc/fonts-liberation2/copyright"),
    ("sans-bold.{ext}", "Spookwick Sans", "Bold",
     "/usr/share/fonts/truetype/liberation2/LiberationSans-Bold.ttf",
     "/usr/share/doc/fonts-liberation2/copyright"),
    ("heavy.{ext}", "Spookwick Heavy", "Bold",
     "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf",
     "/usr/share/doc/fonts-dejavu-core/copyright"),
]
LICENCES = {
    "/usr/share/doc/fonts-liberation2/copyright": "LICENSE-sans.txt",
    "/usr/share/doc/fonts-dejavu-core/copyright": "LICENSE-heavy.txt",
}
ORIGIN = {
    "/usr/share/doc/fonts-liberation2/copyright":
        "Spookwick Sans is Liberation Sans 2 (Debian package fonts-liberation2), cut down to the\n"
        "characters the game shows and renamed, as the SIL Open Font License asks of a modified\n"
        "version of a font with a Reserved Font Name. Its licence follows.\n\n",
    "/usr/share/doc/fonts-dejavu-core/copyright":
        "Spookwick Heavy is DejaVu Sans Bold (Debian package fonts-dejavu-core), cut down to the\n"
        "characters the game shows and renamed, as its licence asks of a modified font. Its\n"
        "licence follows.\n\n",
}

MODEL_FOLDERS = ["vocab", "board", "core", "maze", "encounters", "objects", "layout"]


def shown_characters():
    """Every character of a string literal in the model, digits and the minus sign for numbers,
    and the text of the page: a superset of what can appear on the screen."""
    chars = set("0123456789- ")
    for folder in MODEL_FOLDERS:
        for path in sorted((ROOT / "src" / folder).glob("*.[ch]*")):
            for literal in re.findall(r'"((?:[^"\\\n]|\\.)*)"', path.read_text(encoding="utf-8")):
                chars.update(literal)
    page = (ROOT / "web" / "index.html").read_text(encoding="utf-8")
    page = re.sub(r"<style.*?</style>|<script.*?</script>", " ", page, flags=re.S)
    chars.update(re.sub(r"<[^>]*>", " ", page))
    chars.update("\u00b7\u2013")  # the help line's separators
    return "".join(sorted(c for c in chars if c.isprintable()))


def rename(font, family, weight):
    names = font["name"]
    full = family if weight == "Regular" else f"{family} {weight}"
    postscript = full.replace(" ", "-")
    for record in list(names.names):
        if record.nameID in (1, 4, 16, 17, 18, 21, 22):
            names.removeNames(nameID=record.nameID)
    for name_id, text in ((1, family), (2, weight), (3, f"{postscript};spookwick"), (4, full),
                          (6, postscript)):
        names.setName(text, name_id, 3, 1, 0x409)
        names.setName(text, name_id, 1, 0, 0)


def main():
    if len(sys.argv) != 2:
        sys.exit("usage: make_fonts.py OUT_DIR")
    out = pathlib.Path(sys.argv[1])
    out.mkdir(parents=True, exist_ok=True)
    try:
        import brotli  # noqa: F401
        flavor, ext = "woff2", "woff2"
    except ImportError:
        flavor, ext = "woff", "woff"
    logging.getLogger("fontTools").setLevel(logging.ERROR)  # tables it drops, e.g. FFTM
    text = shown_characters()
    options = subset.Options()
    options.flavor = flavor
    options.name_IDs = [0, 1, 2, 3, 4, 5, 6, 13, 14]  # keep the copyright and licence entries
    options.layout_features = ["kern"]
    options.hinting = False  # the page's text is drawn unhinted at any scale
    options.desubroutinize = True
    total = 0
    for name, family, weight, source, _ in FONTS:
        font = TTFont(source, recalcTimestamp=False)  # the same files from every build
        subsetter = subset.Subsetter(options)
        subsetter.populate(text=text)
        subsetter.subset(font)
        rename(font, family, weight)
        buffer = io.BytesIO()
        font.flavor = flavor
        font.save(buffer)
        target = out / name.format(ext=ext)
        target.write_bytes(buffer.getvalue())
        total += target.stat().st_size
    for source, licence in LICENCES.items():
        (out / licence).write_text(ORIGIN[source] + pathlib.Path(source).read_text(encoding="utf-8"))
    print(f"fonts: {len(text)} characters, {total} bytes ({flavor}) in {out}")


if __name__ == "__main__":
    main()
