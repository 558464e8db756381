#!/usr/bin/env python3
"""Installing as a new user does after ./play.sh: a fresh build folder configured the way play.sh
configures it, only the executable built (`--target spookwick`), then `cmake --install` into a
DESTDIR under the prefix /usr. Every file a desktop needs must be there and well formed: the
executable in /usr/games, the desktop entry starting it by that path, the icon at every size as an
RGBA PNG with transparent corners and as an SVG, the AppStream metadata with a release entry for this version,
the manual page, the licence and the changelog. Where desktop-file-validate and appstreamcli are
installed, the installed files must pass them.

Usage: install_test.py SOURCE_DIR WORK_DIR VERSION
"""

import gzip
import os
import re
import shutil
import struct
import subprocess
import sys
import zlib

APP_ID = "io.github.spookwick.Spookwick"
ICON_SIZES = (16, 22, 24, 32, 48, 64, 128, 256)


def run(*args, **kw):
    return subprocess.run(args, check=True, **kw)


def png_pixels(path):
    """(width, height, colour type, rows of RGBA tuples) of an 8-bit RGBA PNG."""
    data = open(path, "rb").read()
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        raise AssertionError("%s is not a PNG" % path)
    pos, ihdr, idat = 8, None, b""
    while pos < len(data):
        length, kind = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + length]
        if kind == b"IHDR":
            ihdr = struct.unpack(">IIBBBBB", body)
        elif kind == b"IDAT":
            idat += body
        pos += 12 + length
    width, height, depth, colour = ihdr[0], ihdr[1], ihdr[2], ihdr[3]
    if depth != 8 or colour != 6:
        return width, height, colour, None
    raw, rows, prev, stride = zlib.decompress(idat), [], bytearray(4 * width), 4 * width
    for y in range(height):
        kind, line = raw[y * (stride + 1)], bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        for i in range(stride):
            a = line[i - 4] if i >= 4 else 0
            b, c = prev[i], prev[i - 4] if i >= 4 else 0
            if kind == 1:
                line[i] = (line[i] + a) & 255
            elif kind == 2:
                line[i] = (line[i] + b) & 255
            elif kind == 3:
                line[i] = (line[i] + (a + b) // 2) & 255
            elif kind == 4:
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                line[i] = (line[i] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 255
        rows.append([tuple(line[4 * x:4 * x + 4]) for x in range(width)])
        prev = line
    return width, height, colour, rows


def main():
    if len(sys.argv) != 4:
        print(__doc__, file=sys.stderr)
        return 2
    source, work, version = sys.argv[1:]
    build, root = os.path.join(work, "build"), os.path.join(work, "root")
    for d in (build, root):
        shutil.rmtree(d, ignore_errors=True)
    jobs = str(min(6, os.cpu_count() or 2))
    run("cmake", "-S", source, "-B", build, "-DCMAKE_BUILD_TYPE=RelWithDebInfo",
        "-DSPOOKWICK_BUILD_TESTS=OFF", "-DSPOOKWICK_BUILD_BENCH=OFF", stdout=subprocess.DEVNULL)
    run("cmake", "--build", build, "--target", "spookwick", "-j" + jobs, stdout=subprocess.DEVNULL)
    run("cmake", "--install", build, "--prefix", "/usr", env=dict(os.environ, DESTDIR=root),
        stdout=subprocess.DEVNULL)

    usr = os.path.join(root, "usr")
    problems = []

    def need(rel):
        path = os.path.join(usr, rel)
        if not os.path.isfile(path):
            problems.append("missing /usr/" + rel)
            return None
        return path

    exe = need("games/spookwick")
    if exe and not os.access(exe, os.X_OK):
        problems.append("/usr/games/spookwick is not executable")

    entry = need("share/applications/%s.desktop" % APP_ID)
    if entry:
        text = open(entry, encoding="utf-8").read()
        for line in ("Exec=/usr/games/spookwick", "Icon=spookwick", "StartupWMClass=spookwick"):
            if not re.search("^%s$" % re.escape(line), text, re.M):
                problems.append("the desktop entry has no line %r" % line)

    for size in ICON_SIZES:
        icon = need("share/icons/hicolor/%dx%d/apps/spookwick.png" % (size, size))
        if not icon:
            continue
        width, height, colour, rows = png_pixels(icon)
        if (width, height) != (size, size) or rows is None:
            problems.append("the %d px icon is %dx%d, PNG colour type %d (not RGBA)" %
                            (size, width, height, colour))
            continue
        corners = [rows[0][0], rows[0][-1], rows[-1][0], rows[-1][-1]]
        if any(c[3] != 0 for c in corners):
            problems.append("the %d px icon's corners are not transparent" % size)
        if rows[size // 2][size // 2][3] != 255:
            problems.append("the %d px icon's middle is not opaque" % size)

    svg = need("share/icons/hicolor/scalable/apps/spookwick.svg")
    if svg:
        text = open(svg, encoding="utf-8").read()
        if not re.search(r'<svg [^>]*viewBox="0 0 25 25"', text) or text.count("<rect ") < 25:
            problems.append("the scalable icon is not the 25 x 25 moon drawn in squares")

    metainfo = need("share/metainfo/%s.metainfo.xml" % APP_ID)
    if metainfo:
        text = open(metainfo, encoding="utf-8").read()
        if not re.search(r'<release version="%s"' % re.escape(version), text):
            problems.append("the metainfo has no release entry for version " + version)
        if "<id>%s</id>" % APP_ID not in text:
            problems.append("the metainfo's id is not " + APP_ID)

    manual = need("share/man/man6/spookwick.6.gz")
    if manual and not gzip.open(manual).read().startswith(b".TH SPOOKWICK 6"):
        problems.append("the manual page does not start with its title line")
    changelog = need("share/doc/spookwick/changelog.gz")
    if changelog and not gzip.open(changelog).read().startswith(b"spookwick (%s)" % version.encode()):
        problems.append("the changelog's last entry is not for version " + version)
    copyright_file = need("share/doc/spookwick/copyright")
    if copyright_file and "License: Expat" not in open(copyright_file, encoding="utf-8").read():
        problems.append("the copyright file does not give the MIT (Expat) licence")

    if entry and shutil.which("desktop-file-validate"):
        r = subprocess.run(["desktop-file-validate", entry], capture_output=True, text=True)
        if r.returncode != 0 or r.stdout.strip():
            problems.append("desktop-file-validate: " + (r.stdout + r.stderr).strip())
    if metainfo and shutil.which("appstreamcli"):
        r = subprocess.run(["appstreamcli", "validate", "--pedantic", "--no-net", "--no-color",
                            metainfo], capture_output=True, text=True)
        bad = [l for l in r.stdout.splitlines() if re.match(r"^[EW]: ", l)]
        if r.returncode != 0 or bad:
            problems.append("appstreamcli: " + "; ".join(bad or [r.stdout.strip()]))

    if problems:
        for p in problems:
            print("FAIL: " + p, file=sys.stderr)
        return 1
    print("PASS: a play.sh-style build installs the game, its entry, %d icons, metainfo, manual, "
          "licence and changelog" % len(ICON_SIZES))
    return 0


if __name__ == "__main__":
    sys.exit(main())
