#!/usr/bin/env python3
"""The built game at QT_SCALE_FACTOR 0.5 and 0.75 in a bare X server: the window opens at the
scaled size and shows the whole board scaled, as at 1 (Qt's painter does not scale below 1, so
nothing of this comes by itself): the Start button on its place, the legend's last digit and the
"F1 = Help" caption in the bottom-right corner, the Quit button once a game runs, and the help
window drawn whole, its frame on its right edge.

Usage: real_window_scale.py PATH/TO/spookwick [SCREENSHOT_DIR]
Exit status 0 pass, 1 fail, 77 skip (no Xvfb installed).
"""

import os
import signal
import sys
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "kit"))

from xgame import (Failure, Game, Screenshot, check_tools, is_green, is_magenta, px,  # noqa: E402
                   xdotool)

SCALES = (0.5, 0.75)


def is_orange(c):
    return c[0] > 200 and 90 < c[1] < 170 and c[2] < 60


def is_red(c):
    return c[0] > 200 and c[1] < 60 and c[2] < 60


def box(left, top, width, height, scale):
    """A box laid out in twips, in the window's pixels at this scale."""
    return tuple(round(px(v) * scale) for v in (left, top, width, height))


def face(shot, b, test):
    """Whether the face colour fills a third of a button's box at least (its bevel and caption
    take the rest)."""
    return shot.count(b, test) > b[2] * b[3] // 3


def wait_for(game, ready, what, timeout=10):
    deadline = time.monotonic() + timeout
    while True:
        shot = game.shot()
        if ready(shot):
            return shot
        if time.monotonic() > deadline:
            game.keep(shot, "timeout")
            raise Failure("timed out waiting for " + what)
        time.sleep(0.1)


def at_scale(game, scale):
    start = box(5760, 4680, 2775, 495, scale)
    quit_button = box(13440, 8880, 615, 255, scale)
    last_digit = box(17640, 6240, 375, 375, scale)
    caption = box(16200, 8880, 1935, 375, scale)
    title = wait_for(game, lambda s: face(s, start, is_green), "the Start button")
    game.keep(title, "title-%s" % scale)
    problems = []
    if title.count(last_digit, is_red) < 3:
        problems.append("the legend's last digit is not drawn at %s" % (last_digit,))
    if title.count(caption, is_orange) < 10:
        problems.append("the caption F1 = Help is not drawn at %s" % (caption,))
    game.focus()
    game.key("alt+s")
    play = wait_for(game, lambda s: face(s, quit_button, is_magenta), "the Quit button")
    game.keep(play, "play-%s" % scale)

    game.key("F1")
    deadline = time.monotonic() + 10
    while True:
        found = xdotool(game.display, "search", "--onlyvisible", "--name", "^Spookwick help$")
        if found.stdout.split():
            break
        if time.monotonic() > deadline:
            raise Failure("F1 opened no help window")
        time.sleep(0.1)
    wid = found.stdout.split()[0]
    time.sleep(0.5)
    g = dict(line.split("=", 1) for line in
             xdotool(game.display, "getwindowgeometry", "--shell", wid).stdout.split())
    x, y, w, h = (int(g[k]) for k in ("X", "Y", "WIDTH", "HEIGHT"))
    help_shot = Screenshot(game.display, (x, y))
    game.keep(help_shot, "help-%s" % scale)
    right_edge = (w - 1, h // 4, 1, h // 2)
    bottom_edge = (w // 4, h - 1, w // 2, 1)
    if help_shot.count(right_edge, is_orange) < h // 4 or \
            help_shot.count(bottom_edge, is_orange) < w // 4:
        problems.append("the help window's frame is not on its edges (%dx%d): drawn cut" % (w, h))
    game.key("Escape")
    if problems:
        raise Failure("at %s: %s" % (scale, "; ".join(problems)))
    print("at %s: the %dx%d window shows the whole board, the buttons and the caption; the "
          "help window (%dx%d) is drawn whole" % (scale, game.client[0], game.client[1], w, h))


def main():
    if len(sys.argv) not in (2, 3):
        print(__doc__, file=sys.stderr)
        return 2
    skip = check_tools()
    if skip is not None:
        return skip
    signal.signal(signal.SIGTERM, lambda *_: sys.exit("stopped by SIGTERM"))
    shots = sys.argv[2] if len(sys.argv) == 3 else None
    for scale in SCALES:
        with Game(sys.argv[1], shots, scale=scale) as game:
            try:
                at_scale(game, scale)
            except Failure as e:
                print("FAIL: %s (screenshots in %s)" % (e, game.shots_dir), file=sys.stderr)
                return 1
    print("PASS")
    return 0


if __name__ == "__main__":
    sys.exit(main())
