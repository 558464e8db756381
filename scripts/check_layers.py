#!/usr/bin/env python3
"""Keeps the folders under src/ layered: every #include "folder/..." points to the same folder or to
a lower layer, never up and never sideways between the game's subsystems.

  vocab      display objects, pictures, timers, the random source
  board      the board data: walls, candy places, named places, permission grid and rule lookup
  core       Frmhw (core/frmhw.h), its state, clock, monster table, game flow
  maze, encounters, objects, layout
             Frmhw's handlers and routines by subsystem, and the window's layout
  frontend   what every front-end shares: the display diff, the wall-clock pacing
  sound      the cues heard, named from the model; their synthesis and mixing
  qt, audio  the Qt view; the sound output to PulseAudio
  app        main

Usage: check_layers.py [src-folder]; exit status 1 lists each include that points the wrong way."""
import os
import re
import sys

LAYERS = [["vocab"], ["board"], ["core"], ["maze", "encounters", "objects", "layout"],
          ["frontend", "sound"], ["qt", "audio"], ["app"]]
RANK = {folder: rank for rank, folders in enumerate(LAYERS) for folder in folders}
INCLUDE = re.compile(r'^\s*#\s*include\s+"([^/"]+)/[^"]+"', re.M)


def problems(src):
    found = []
    for folder in sorted(os.listdir(src)):
        path = os.path.join(src, folder)
        if not os.path.isdir(path):
            continue
        if folder not in RANK:
            found.append("%s: a folder with no layer; add it to LAYERS in %s" % (folder, __file__))
            continue
        for root, _, files in os.walk(path):
            for name in sorted(files):
                if not name.endswith((".h", ".cpp")):
                    continue
                file = os.path.join(root, name)
                with open(file, encoding="utf-8") as f:
                    text = f.read()
                for target in INCLUDE.findall(text):
                    if target == folder:
                        continue
                    if target not in RANK:
                        found.append("%s includes %s/, a folder with no layer" % (file, target))
                    elif RANK[target] >= RANK[folder]:
                        way = "sideways" if RANK[target] == RANK[folder] else "up"
                        found.append("%s includes %s/ (%s)" % (file, target, way))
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
