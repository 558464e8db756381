#!/usr/bin/env python3
"""Keeps the folders under src/ layered: every #include "folder/..." points to the same rank or to a
lower one, never up.

The folders of one rank may include each other: the subsystem folders (maze, encounters, objects,
layout) each define a part of the one class Frmhw, whose handlers and routines call each other
freely, so they stand at one rank. Every other rank holds one folder.

Usage: check_layers.py [src-folder]; exit status 1 lists each include that points the wrong way."""
import os
import re
import sys

# (folder, rank, what it holds), lowest first. A new folder is one line here.
FOLDERS = [
    ("vocab", 0, "display objects, pictures, timers, the random source"),
    ("board", 1, "the board data: walls, candy places, named places, permission grid, rule lookup"),
    ("core", 2, "Frmhw (core/frmhw.h), its state, clock, monster table, game flow"),
    ("maze", 3, "Frmhw's handlers and routines: the boy's steps, roaming, the pen"),
    ("encounters", 3, "Frmhw's handlers and routines: candies, collisions, deaths"),
    ("objects", 3, "Frmhw's handlers and routines: the offer cycle, objects in use"),
    ("layout", 3, "Frmhw's display objects placed, the title banner"),
    ("sound", 4, "the cues heard, named from the model; their synthesis and mixing"),
    ("frontend", 5, "the game session both front-ends share: pacing, display diff, sounds, order"),
    ("qt", 6, "the Qt view"),
    ("audio", 6, "the sound output to PulseAudio, which main gives the view"),
    ("app", 7, "main"),
]
RANK = {folder: rank for folder, rank, _ in FOLDERS}
INCLUDE = re.compile(r'^\s*#\s*include\s+"([^/"]+)/[^"]+"', re.M)


def problems(src):
    found = []
    for folder in sorted(os.listdir(src)):
        path = os.path.join(src, folder)
        if not os.path.isdir(path):
            continue
        if folder not in RANK:
            found.append("%s: a folder with no layer; add it to FOLDERS in %s" % (folder, __file__))
            continue
        for root, _, files in os.walk(path):
            for name in sorted(files):
                if not name.endswith((".h", ".cpp")):
                    continue
                file = os.path.join(root, name)
                with open(file, encoding="utf-8") as f:
                    text = f.read()
                for target in INCLUDE.findall(text):
                    if target not in RANK:
                        found.append("%s includes %s/, a folder with no layer" % (file, target))
                    elif RANK[target] > RANK[folder]:
                        found.append("%s includes %s/ (up)" % (file, target))
    return found


def main():
    src = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..", "src")
    found = problems(src)
    for line in found:
        print(line, file=sys.stderr)
    if not found:
        print("every include under %s points down" % os.path.normpath(src))
    return 1 if found else 0


if __name__ == "__main__":
    sys.exit(main())
