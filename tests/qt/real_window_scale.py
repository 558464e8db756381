#!/usr/bin/env python3
"""The built game at QT_SCALE_FACTOR 0.5 and 0.75 in a bare X server: the window opens at the
scaled size and shows the whole board scaled, as at 1 (Qt's painter does not scale below 1, so
nothing of this comes by itself): the Start button on its place, the legend's last digit and the
"F1 = Help" caption in the bottom-right corner, the Quit button once a game runs, and the help
drawn whole over the board, its frame on the window's right and bottom edges.

Usage: real_window_scale.py PATH/TO/spookwick [SCREENSHOT_DIR]
Exit status 0 pass, 1 fail, 77 skip (no Xvfb installed).
"""

import os
import signal
import sys
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "kit"))

from xgame import start_script, Failure, Game, check_tools, is_green, is_magenta, px  # noqa: E402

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
    # The help is drawn over the board, in the board's place: its frame on the window's edges.
    w, h = game.client
    right_edge = (w - 1, h // 4, 1, h // 2)
    bottom_edge = (w // 4, h - 1, w // 2, 1)
    help_shot = wait_for(game, lambda s: s.count(right_edge, is_orange) >= h // 4 and
                         s.count(bottom_edge, is_orange) >= w // 4, "the help's frame")
    game.keep(help_shot, "help-%s" % scale)
    game.key("Escape")
    if problems:
        raise Failure("at %s: %s" % (scale, "; ".join(problems)))
    print("at %s: the %dx%d window shows the whole board, the buttons and the caption; the "
          "help is drawn whole over it" % (scale, game.client[0], game.client[1]))


def main():
    status, game_path, shots = start_script(__doc__)
    if status is not None:
        return status
    for scale in SCALES:
        with Game(game_path, shots, scale=scale) as game:
            try:
                at_scale(game, scale)
            except Failure as e:
                print("FAIL: %s (screenshots in %s)" % (e, game.shots_dir), file=sys.stderr)
                return 1
    print("PASS")
    return 0


if __name__ == "__main__":
    sys.exit(main())
