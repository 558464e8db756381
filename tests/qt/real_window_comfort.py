#!/usr/bin/env python3
"""The built game in a real window under a window manager (openbox on Xvfb), played as a player
at ease would:

  focus    Start by mouse, then Space, Return, Tab+Space in the countdown and in play: the game
           goes on; the same after Alt+S.
  away     in play, another window takes the focus: "Paused!" shows, and coming back does not
           resume; F12 does. The same with the window minimised, and with P.
  screen   F11: full screen, the board scaled and centred; F11 again: back to 1224 x 632; the
           desktop resizes the window: the board follows; F11 a hundred times and minimise and
           restore a hundred times during play: the game lives and goes on.
  layout   with only a Russian keyboard layout, Alt and the keys where S, Q and N sit start a
           game, quit it and set up the next.

Usage: real_window_comfort.py PATH/TO/spookwick [SCREENSHOT_DIR]
Exit status 0 pass, 1 fail, 77 skip (no Xvfb or no openbox installed).
"""

import os
import signal
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "kit"))

from xgame import (start_script, CLIENT, NEW_BUTTON, PAUSED_LABEL, QUIT_BUTTON, SCREEN,  # noqa: E402
                   START_BUTTON, Failure, button_face, check_tools, is_orange, is_yellow, xdotool)
from desktop import Desktop, OtherWindow, paused_shown, quit_shown, start_shown  # noqa: E402

TOP_WALL_ROW = 104  # the middle row of the maze's top wall, at 1x


def game_goes_on(d, what):
    """Quit is still shown after a moment, New game is not: no stray press ended the game."""
    time.sleep(0.4)
    s = d.shot()
    if not quit_shown(s) or button_face(s, NEW_BUTTON, is_yellow):
        d.keep("stray-press")
        raise Failure(what + " ended the game")


def stray_keys(d, when):
    """Each on its own, as one key could end the game and the next start another."""
    for keys in (("space",), ("Return",), ("Tab", "space"), ("KP_Enter",)):
        d.key(*keys)
        game_goes_on(d, "+".join(keys) + " " + when)


def focus(d):
    d.activate()
    d.wait_for(start_shown, "the Start button")
    d.click(START_BUTTON)
    d.wait_for(lambda s: quit_shown(s) and not start_shown(s), "the game to start by mouse")
    stray_keys(d, "in the countdown after a click on Start")
    time.sleep(1.6)
    stray_keys(d, "in play after a click on Start")
    d.click(QUIT_BUTTON)
    d.wait_for(lambda s: button_face(s, NEW_BUTTON, is_yellow), "game over after Quit")
    d.click(NEW_BUTTON)
    d.wait_for(start_shown, "the title screen after New game")
    d.key("alt+s")
    d.wait_for(lambda s: quit_shown(s) and not start_shown(s), "the game to start by Alt+S")
    stray_keys(d, "in the countdown after Alt+S")
    time.sleep(1.6)
    stray_keys(d, "in play after Alt+S")
    print("focus: Space, Return and Tab+Space pressed nothing after Start by mouse and by Alt+S")


def still_paused(d, what):
    first = d.shot()
    time.sleep(0.8)
    second = d.shot()
    if not paused_shown(second):
        raise Failure(what + ": the pause ended by itself")
    maze = (0, 110, 940, 470)
    if first.crop(maze) != second.crop(maze):
        d.keep("moving-while-paused")
        raise Failure(what + ": the maze changed while paused")


def resume(d):
    d.key("F12")
    d.wait_for(lambda s: not paused_shown(s), "F12 to resume")


def away(d):
    """Needs a game in play, as focus() leaves it."""
    d.other = OtherWindow(d.display)
    d.activate(str(d.other.wid))
    d.wait_for(paused_shown, "the pause when another window took the focus")
    d.activate()
    still_paused(d, "back from another window")
    resume(d)
    xdotool(d.display, "windowminimize", "--sync", d.wid)
    time.sleep(0.3)
    d.activate()
    d.wait_for(paused_shown, "the pause after the window was minimised")
    still_paused(d, "back from minimised")
    resume(d)
    d.key("p")
    d.wait_for(paused_shown, "P to pause")
    d.key("p")
    d.wait_for(lambda s: not paused_shown(s), "P to resume")
    print("away: focus to another window, minimising and P paused as F12 does; "
          "coming back did not resume")


def screen(d):
    """Needs a game in play."""
    d.key("F11")
    time.sleep(0.5)
    x, y, w, h = d.geometry()
    if (w, h) != SCREEN:
        raise Failure("F11 gave a %dx%d window, not the %dx%d screen" % ((w, h) + SCREEN))
    scale = min(SCREEN[0] / CLIENT[0], SCREEN[1] / CLIENT[1])
    top = (SCREEN[1] - round(CLIENT[1] * scale)) // 2
    shot = d.shot()
    d.keep("full-screen")
    wall_y = top + round(TOP_WALL_ROW * scale)
    bar = shot.at(SCREEN[0] // 3, top // 2)
    if not is_orange(shot.at(SCREEN[0] // 3, wall_y)) or bar != (0, 0, 0):
        raise Failure("in full screen the board is not scaled and centred: the top wall is "
                      "not at row %d" % wall_y)
    d.key("F11")
    time.sleep(0.5)
    if d.geometry()[2:] != CLIENT:
        raise Failure("F11 again did not give back the 1224 x 632 window: %s" % (d.geometry(),))

    # The desktop resizes the window.
    xdotool(d.display, "windowsize", "--sync", d.wid, "900", "600")
    time.sleep(0.5)
    _, _, w, h = d.geometry()
    scale = min(w / CLIENT[0], h / CLIENT[1])
    top = (h - round(CLIENT[1] * scale)) // 2
    shot = d.shot()
    if not is_orange(shot.at(w // 3, top + round(TOP_WALL_ROW * scale))):
        d.keep("resized")
        raise Failure("the board did not follow a resize to %dx%d" % (w, h))
    # Resized on and on during play, as a player dragging the window's corner.
    for i in range(60):
        xdotool(d.display, "windowsize", d.wid, str(700 + 13 * i), str(420 + 7 * i))
    d.alive()
    xdotool(d.display, "windowsize", "--sync", d.wid, str(CLIENT[0]), str(CLIENT[1]))
    time.sleep(0.3)

    # A hundred quick switches, and a hundred minimise and restore during play.
    d.key("--delay", "15", *(["F11"] * 100))
    time.sleep(1.0)
    d.alive()
    for _ in range(100):
        xdotool(d.display, "windowminimize", d.wid)
        xdotool(d.display, "windowactivate", d.wid)
    time.sleep(1.0)
    d.activate()
    d.alive()
    shot = d.shot()
    if shot.count(PAUSED_LABEL, is_orange) and paused_shown(shot):
        resume(d)
    if d.geometry()[2:] != CLIENT:
        # A hundred presses 15 ms apart outrun the window manager: its answers to the earlier
        # switches can arrive after a later one and leave the window full screen after an even
        # count. One more F11 must then bring the window back, as a player would press it.
        d.key("F11")
        time.sleep(1.0)
    if d.geometry()[2:] != CLIENT:
        raise Failure("after a hundred F11 and one more the window is %s" % (d.geometry(),))
    game_goes_on(d, "a hundred F11 and a hundred minimise and restore")
    print("screen: F11 full screen scaled and centred and back; a desktop resize followed; "
          "sixty resizes, a hundred F11 and a hundred minimise and restore during play survived")


def layout(d):
    """Needs a game in play."""
    done = subprocess.run(["setxkbmap", "-display", d.display, "ru"], capture_output=True,
                          text=True)
    if done.returncode != 0:
        raise Failure("setxkbmap ru: " + done.stderr.strip())
    time.sleep(0.5)
    d.activate()
    # Keysyms of the Russian layout, so that xdotool sends the key codes where Q, N and S sit.
    d.key("alt+Cyrillic_shorti")
    d.wait_for(lambda s: button_face(s, NEW_BUTTON, is_yellow), "Alt+Й (Q's place) to quit")
    d.key("alt+Cyrillic_te")
    d.wait_for(start_shown, "Alt+Т (N's place) to set up a new game")
    d.key("alt+Cyrillic_yeru")
    d.wait_for(lambda s: quit_shown(s) and not start_shown(s), "Alt+Ы (S's place) to start")
    print("layout: with only the Russian layout, Alt and the keys of Q, N and S worked")


def main():
    status, game_path, shots = start_script(__doc__, ("openbox", "xprop", "setxkbmap"),
                                            "spookwick-")
    if status is not None:
        return status
    with Desktop(game_path, shots) as d:
        try:
            focus(d)
            away(d)
            screen(d)
            layout(d)
        except Failure as e:
            d.keep("failure")
            print("FAIL: %s (screenshots in %s)" % (e, shots), file=sys.stderr)
            return 1
    print("PASS")
    return 0


if __name__ == "__main__":
    sys.exit(main())
