#!/usr/bin/env python3
"""The built game as a native Wayland client: weston with its X11 backend runs in a bare X server,
the game connects to it with QT_QPA_PLATFORM=wayland (and no DISPLAY at all), keys typed into
weston's X window with xdotool reach the game through weston, and screenshots of weston's window
are read from the X server.

Checked: the window opens with a client area of 1224 x 632 on screen and tells weston it may be
resized (a minimum below that size, no maximum); its app id is the desktop entry's id; the title screen
shows the Start button; Alt+S starts a game; after the countdown an arrow key walks the boy and
the score goes up; F12 pauses (the Paused! label, the board stands still).

Usage: wayland_test.py PATH/TO/spookwick [SHOTS_DIR]
Exit status 0 pass, 1 fail, 77 skip (weston or Xvfb missing, or weston cannot start).
"""

import os
import re
import shutil
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "kit"))

from xgame import (CLIENT, QUIT_BUTTON, SKIP, START_BUTTON, DigitReader, Failure,  # noqa: E402
                   Screenshot, button_face, check_tools, fail, is_green, is_magenta, is_orange,
                   label_box, px, sprite_box, start_x_server, stop, xdotool)

APP_ID = "io.github.spookwick.Spookwick"
OUTPUT = (1320, 760)  # weston's output, inside the X screen
BACKGROUND = (0x20, 0x40, 0x60)
BOY = sprite_box(6960, 7080)
SCORE = label_box(3840, 8880, 1575, 375)
PAUSED = label_box(14160, 8400, 1335, 375)
MAZE = (px(360), px(1680), px(13200), px(6600))

WESTON_INI = """[core]
idle-time=0
[shell]
background-color=0xff%02x%02x%02x
panel-position=none
locking=false
animation=none
startup-animation=none
close-animation=none
focus-animation=none
""" % BACKGROUND


def weston_window(display):
    """The id of weston's X window, or None. (weston names it through _NET_WM_NAME only, which
    xdotool's --name does not search.)"""
    for wid in xdotool(display, "search", "--class", ".").stdout.split():
        if xdotool(display, "getwindowname", wid).stdout.startswith("Weston Compositor"):
            return wid
    return None


def start_weston(display, runtime, log):
    """weston on the X display with a socket of its own; returns (process, socket name)."""
    socket = "spookwick-%d" % os.getpid()
    ini = os.path.join(runtime, "weston.ini")
    with open(ini, "w") as f:
        f.write(WESTON_INI)
    env = dict(os.environ, DISPLAY=display, XDG_RUNTIME_DIR=runtime)
    env.pop("WAYLAND_DISPLAY", None)
    weston = subprocess.Popen(
        ["weston", "--backend=x11-backend.so", "--use-pixman", "--width=%d" % OUTPUT[0],
         "--height=%d" % OUTPUT[1], "--socket=" + socket, "--config=" + ini, "--idle-time=0"],
        env=env, stdout=log, stderr=subprocess.STDOUT)
    deadline = time.monotonic() + 15
    while time.monotonic() < deadline:
        if weston.poll() is not None:
            return None, None
        if os.path.exists(os.path.join(runtime, socket)):
            if weston_window(display):
                return weston, socket
        time.sleep(0.1)
    stop(weston)
    return None, None


def client_area(shot):
    """The game's client area on screen, (x, y, width, height): the black rectangle inside the
    window decorations, within weston's output (which sits at the X screen's top-left corner, on
    the X screen's own black). Its top row is black from edge to edge; its left column black to
    the bottom."""
    width_limit, height_limit = OUTPUT
    for y in range(height_limit):
        row = shot.row(0, y, width_limit)
        left = row.find(b"\0\0\0" * 600)
        while left >= 0 and left % 3:
            left = row.find(b"\0\0\0" * 600, left + 1)
        if left < 0:
            continue
        x = left // 3
        width = 0
        while x + width < width_limit and shot.at(x + width, y) == (0, 0, 0):
            width += 1
        height = 0
        while y + height < height_limit and shot.at(x + 2, y + height) == (0, 0, 0):
            height += 1
        return x, y, width, height
    return None


def wait_for(what, test, timeout=10):
    deadline = time.monotonic() + timeout
    while True:
        result = test()
        if result:
            return result
        if time.monotonic() > deadline:
            raise Failure("timed out waiting for " + what)
        time.sleep(0.1)


def main():
    if len(sys.argv) not in (2, 3):
        print(__doc__, file=sys.stderr)
        return 2
    game_path = os.path.abspath(sys.argv[1])
    shots = sys.argv[2] if len(sys.argv) == 3 else tempfile.mkdtemp(prefix="spookwick-wayland-")
    os.makedirs(shots, exist_ok=True)
    skip = check_tools("weston")
    if skip is not None:
        return skip

    runtime = tempfile.mkdtemp(prefix="spookwick-wayland-run-")
    os.chmod(runtime, 0o700)
    weston_log = open(os.path.join(shots, "weston.log"), "w")
    game_log_path = os.path.join(shots, "game-wayland-debug.log")
    server = weston = game = None
    try:
        server, display = start_x_server()
        weston, socket = start_weston(display, runtime, weston_log)
        if weston is None:
            weston_log.flush()
            tail = open(weston_log.name).read().strip().splitlines()[-3:]
            print("SKIP: weston did not start: " + " | ".join(tail))
            return SKIP
        window = weston_window(display)
        # The X pointer outside weston's window, so that weston draws no cursor over the game.
        xdotool(display, "mousemove", "1395", "895")

        env = {k: v for k, v in os.environ.items()
               if k not in ("DISPLAY", "QT_SCALE_FACTOR", "XDG_SESSION_TYPE")}
        env.update(QT_QPA_PLATFORM="wayland", WAYLAND_DISPLAY=socket, XDG_RUNTIME_DIR=runtime,
                   WAYLAND_DEBUG="client")
        with open(game_log_path, "w") as game_log:
            game = subprocess.Popen([game_path], env=env, stdout=subprocess.DEVNULL,
                                    stderr=game_log)

        def title_screen():
            if game.poll() is not None:
                raise Failure("the game exited with status %d (see %s)" %
                              (game.returncode, game_log_path))
            shot = Screenshot(display)
            area = client_area(shot)
            if area is None:
                return None
            shot.origin = area[:2]
            return (shot, area) if button_face(shot, START_BUTTON, is_green) else None

        title, area = wait_for("the game's window with its Start button", title_screen, 20)
        problems = []
        if area[2:] != CLIENT:
            problems.append("the client area is %dx%d on screen, not %dx%d" % (area[2:] + CLIENT))
        origin = area[:2]

        requests = open(game_log_path, errors="replace").read()
        app_ids = re.findall(r'xdg_toplevel@\d+\.set_app_id\("([^"]*)"\)', requests)
        if app_ids != [APP_ID]:
            problems.append("the app id set is %r, not %r" % (app_ids, APP_ID))
        # The board scales with the window, so the window is resizable: its minimum lies below the
        # size it opens at, and it sets no maximum (0 x 0) or one beyond that size.
        bounds = {kind: re.findall(r"xdg_toplevel@\d+\.set_%s_size\((\d+), (\d+)\)" % kind,
                                   requests) for kind in ("min", "max")}
        least = tuple(map(int, bounds["min"][-1])) if bounds["min"] else (0, 0)
        most = tuple(map(int, bounds["max"][-1])) if bounds["max"] else (0, 0)
        if not (least[0] < CLIENT[0] and least[1] < CLIENT[1]):
            problems.append("the window's minimum size asked of weston is %dx%d: it cannot shrink"
                            % least)
        if most != (0, 0) and not (most[0] > CLIENT[0] and most[1] > CLIENT[1]):
            problems.append("the window's maximum size asked of weston is %dx%d: it cannot grow"
                            % most)

        def keep(shot, name):
            full = os.path.join(shots, name + "-screen.png")
            shot.save(full)
            subprocess.run(["convert", full, "-crop", "%dx%d+%d+%d" % (CLIENT + origin),
                            "+repage", os.path.join(shots, name + ".png")], check=True)

        keep(title, "title")
        xdotool(display, "windowfocus", "--sync", window)
        xdotool(display, "key", "--clearmodifiers", "alt+s")

        def readable(shot):
            try:
                DigitReader(shot)
                return True
            except Failure:  # the score label does not show " 0" yet
                return False

        def started():
            shot = Screenshot(display, origin)
            ready = (not button_face(shot, START_BUTTON, is_green)
                     and button_face(shot, QUIT_BUTTON, is_magenta)
                     and shot.count(BOY, lambda c: c != (0, 0, 0)) >= 60
                     and readable(shot))
            return shot if ready else None

        play = wait_for("the board after Alt+S and the countdown", started, 10)
        reader = DigitReader(play)
        if reader.number(play, SCORE) != 0:
            problems.append("the score is not 0 when the game starts")

        xdotool(display, "key", "--clearmodifiers", "Left")
        time.sleep(1.5)
        walked = Screenshot(display, origin)
        score = reader.number(walked, SCORE)
        if score <= 0:
            problems.append("the score is still %d after the boy walked left for 1.5 s" % score)
        if walked.crop(BOY) == play.crop(BOY):
            problems.append("the boy did not leave his start spot after the Left key")
        keep(walked, "play")

        xdotool(display, "key", "--clearmodifiers", "F12")
        paused = wait_for("the Paused! label after F12", lambda: (
            lambda s: s if s.count(PAUSED, is_orange) > PAUSED[2] * PAUSED[3] // 3 else None)(
                Screenshot(display, origin)), 5)
        time.sleep(1.0)
        later = Screenshot(display, origin)
        if later.crop(MAZE) != paused.crop(MAZE):
            problems.append("the board moved while the game was paused")
        keep(later, "paused")

        if game.poll() is not None:
            problems.append("the game exited with status %d" % game.returncode)
        if problems:
            fail("; ".join(problems) + " (screenshots in %s)" % shots)
        print("PASS: native Wayland window %dx%d, app id %s; Start, Left and F12 act "
              "(screenshots in %s)" % (CLIENT + (APP_ID, shots)))
        return 0
    except Failure as e:
        fail("%s (screenshots in %s)" % (e, shots))
    finally:
        stop(game)
        stop(weston)
        stop(server)
        weston_log.close()
        shutil.rmtree(runtime, ignore_errors=True)


if __name__ == "__main__":
    sys.exit(main())
