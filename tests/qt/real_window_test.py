#!/usr/bin/env python3
"""The built game in a bare X server, played as a player would: the title screen shows, Alt+S
starts a game, and after the countdown the candies, the boy and the monsters stand in their
places. Checked on screenshots of the whole screen.

Usage: real_window_test.py PATH/TO/spookwick
Exit status 0 pass, 1 fail, 77 skip (no Xvfb installed).
"""

import os
import shutil
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "kit"))

from xgame import (CLIENT, QUIT_BUTTON, SCREEN, SKIP, START_BUTTON, Screenshot,  # noqa: E402
                   button_face, fail, find_game_window, is_green, is_magenta, not_black, shot_when,
                   sprite_box, start_x_server, stop, xdotool)


# Places in twips, as laid out by the game.
BOY = sprite_box(6960, 7080)
PEN = [sprite_box(x, 5280) for x in (5760, 6360, 7560, 8160)]
CANDIES = [sprite_box(360, 1680), sprite_box(13560, 1680), sprite_box(360, 8280),
           sprite_box(13560, 8280), sprite_box(6360, 7080), sprite_box(7560, 7080)]


def main():
    if len(sys.argv) != 2:
        print(__doc__, file=sys.stderr)
        return 2
    game_path = sys.argv[1]
    if shutil.which("Xvfb") is None:
        print("SKIP: Xvfb is not installed")
        return SKIP
    for tool in ("xdotool", "import"):
        if shutil.which(tool) is None:
            fail(tool + " is not installed")

    server, display = start_x_server()
    game = None
    try:
        env = dict(os.environ, DISPLAY=display)
        for name in ("QT_QPA_PLATFORM", "WAYLAND_DISPLAY", "QT_SCALE_FACTOR"):
            env.pop(name, None)
        game = subprocess.Popen([game_path], env=env, stdout=subprocess.DEVNULL,
                                stderr=subprocess.DEVNULL)
        wid, origin = find_game_window(display, game)
        expected = ((SCREEN[0] - CLIENT[0]) // 2, (SCREEN[1] - CLIENT[1]) // 2)
        if abs(origin[0] - expected[0]) > 1 or abs(origin[1] - expected[1]) > 1:
            fail("window at %s, not centred at %s" % (origin, expected))

        title = shot_when(display, origin, lambda s: button_face(s, START_BUTTON, is_green),
                          "the Start button")
        if title.count(BOY, not_black) or any(title.count(b, not_black) for b in CANDIES + PEN):
            fail("candies, boy or monsters shown before the game starts")

        xdotool(display, "windowfocus", "--sync", wid)
        pressed = xdotool(display, "key", "--clearmodifiers", "alt+s")
        if pressed.returncode != 0:
            fail("xdotool key: " + pressed.stderr)
        time.sleep(3.5)
        play = Screenshot(display)
        play.origin = origin

        problems = []
        if button_face(play, START_BUTTON, is_green):
            problems.append("the Start button is still shown")
        if not button_face(play, QUIT_BUTTON, is_magenta):
            problems.append("the Quit button is not shown")
        if play.count(BOY, not_black) < 60:
            problems.append("no boy on the start spot")
        for i, box in enumerate(PEN):
            if play.count(box, not_black) < 40:
                problems.append("no monster %d in the pen" % (i + 1))
        for box in CANDIES:
            if play.count(box, not_black) < 10:
                problems.append("no candy at pixel %d,%d" % box[:2])
        if problems:
            saved = os.path.join(tempfile.mkdtemp(prefix="spookwick-"), "screen.png")
            subprocess.run(["import", "-display", display, "-window", "root", saved], check=False)
            fail("; ".join(problems) + " (screenshot: %s)" % saved)
        if game.poll() is not None:
            fail("the game exited with status %d" % game.returncode)
        print("PASS: title screen, Alt+S and the board after the countdown look right")
        return 0
    finally:
        stop(game)
        stop(server)


if __name__ == "__main__":
    sys.exit(main())
