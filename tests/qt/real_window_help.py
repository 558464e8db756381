#!/usr/bin/env python3
"""The help in the real window, as a player meets it:

  size     the help is drawn over the board in exactly the board's place, at QT_SCALE_FACTOR 0.5
           and 1 in a bare X server and in full screen on a 3840 x 2160 screen under openbox; its
           text grows with the board (the marked first line is measured against its height at
           1x) but is never drawn below the least readable size (11 pixels, at 0.5).
  openbox  a click on the game while the help is open, then Esc, closes it, and the game stays
           paused; opened three times, it stands in the same place each time.
  weston   the game as a native Wayland client: the help opened in play pauses it; F12 0.2 s
           after closing the help resumes the game, and F12 0.2 s later pauses it again.

Usage: real_window_help.py PATH/TO/spookwick [SCREENSHOT_DIR]
Exit status 0 pass, 1 fail, 77 skip (no Xvfb; openbox or weston missing skip their part).
"""

import math
import os
import shutil
import signal
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "kit"))
import xgame  # noqa: E402
from xgame import (start_script, CLIENT, SKIP, Failure, Game, Screenshot, button_face, check_tools,  # noqa: E402
                   is_green, is_magenta, px, start_x_server, stop, xdotool)

BOARD = (1224, 632)
START_BUTTON = (px(5760), px(4680), px(2775), px(495))
QUIT_BUTTON = (px(13440), px(8880), px(615), px(255))
PAUSED_LABEL = (px(14160), px(8400), px(1335), px(375))
MARK = (0x40, 0x20, 0x00)  # the help's mark under the line its caret is on
BODY, SMALLEST = 13, 11    # the help's text size at 1x and the least it is drawn at


def is_orange(c):
    return c[0] > 200 and 100 < c[1] < 160 and c[2] < 60


def board_rect(width, height):
    """Where the board stands in a client area of this many device pixels: the largest scale
    that fits, rounded down to a whole number where that loses at most a tenth, centred."""
    s = min(width / BOARD[0], height / BOARD[1])
    if s >= 1 and math.floor(s) / s >= 0.9:
        s = math.floor(s)
    w, h = round(BOARD[0] * s), round(BOARD[1] * s)
    return ((width - w) // 2, (height - h) // 2, w, h), s


def frame_on(shot, rect):
    """Whether the help's orange frame runs along the four edges of `rect` (client pixels)."""
    x, y, w, h = rect
    edges = ((x + w // 4, y, w // 2, 1), (x + w // 4, y + h - 1, w // 2, 1),
             (x, y + h // 4, 1, h // 2), (x + w - 1, y + h // 4, 1, h // 2))
    return all(shot.count(e, is_orange) >= 0.9 * max(e[2], e[3]) for e in edges)


def mark_height(shot, rect):
    """The height of the mark under the help's first line: its first row and its last in the
    column just right of where it begins, in the page's top fifth."""
    x, y, w, h = rect
    mark = bytes(MARK)
    for r in range(y, y + h // 5):
        row = shot.row(x, r, w)
        at = row.find(mark)
        while at >= 0 and at % 3:
            at = row.find(mark, at + 1)
        if at >= 0:
            column = x + at // 3 + 1
            rows = [q for q in range(r, y + h // 5) if shot.at(column, q) == MARK]
            return rows[-1] - rows[0] + 1
    return 0


def wait_for(get_shot, ready, what, timeout=10):
    deadline = time.monotonic() + timeout
    while True:
        shot = get_shot()
        if ready(shot):
            return shot
        if time.monotonic() > deadline:
            raise Failure("timed out waiting for " + what)
        time.sleep(0.1)


def measure(shot, width, height, name, problems, keep):
    rect, scale = board_rect(width, height)
    if not frame_on(shot, rect):
        problems.append("%s: the help's frame is not on the board's edges %s" % (name, rect))
    mark = mark_height(shot, rect)
    keep(shot, "help-" + name)
    print("%s: client %dx%d, board %dx%d at %.3f, the help's frame on its edges: %s, its first "
          "line %d px high" % (name, width, height, rect[2], rect[3], scale,
                               frame_on(shot, rect), mark))
    return mark, scale


def sizes(game_path, shots):
    problems = []
    marks = {}
    for scale in (1, 0.5):
        with Game(game_path, shots, scale=None if scale == 1 else scale) as g:
            wait_for(g.shot, lambda s: button_face(s, tuple(round(v * scale) for v in
                                                            START_BUTTON), is_green),
                     "the title screen")
            g.focus()
            g.key("F1")
            w, h = g.client
            rect, _ = board_rect(w, h)
            shot = wait_for(g.shot, lambda s: frame_on(s, rect), "the help at %s" % scale)
            marks[scale] = measure(shot, w, h, "scale-%s" % scale, problems, g.keep)
    if shutil.which("openbox"):
        from real_window_comfort import Desktop
        saved = xgame.SCREEN
        xgame.SCREEN = (3840, 2160)
        try:
            with Desktop(game_path, shots) as d:
                d.activate()
                d.wait_for(lambda s: button_face(s, START_BUTTON, is_green), "the title screen")
                d.key("F11")
                wait_for(d.geometry, lambda g: g[2:] == (3840, 2160), "full screen")
                d.key("F1")
                rect, _ = board_rect(3840, 2160)
                shot = wait_for(d.shot, lambda s: frame_on(s, rect), "the help in full screen",
                                timeout=20)
                marks["4K"] = measure(shot, 3840, 2160, "full-screen-4K", problems,
                                      lambda image, name: image.save(
                                          os.path.join(shots, name + ".png")))
        finally:
            xgame.SCREEN = saved
    else:
        print("openbox is not installed: no full-screen measure")
    one = marks[1][0]
    for key, (mark, board) in marks.items():
        expected = max(board, SMALLEST / BODY)
        if one == 0 or abs(mark / one - expected) > 0.08:
            problems.append("%s: the help's first line is %d px high, %d at 1x: %.2f times, not "
                            "%.2f" % (key, mark, one, mark / one if one else 0, expected))
    return problems


def openbox(game_path, shots):
    from real_window_comfort import Desktop, paused_shown
    problems = []
    with Desktop(game_path, shots) as d:
        d.activate()
        d.wait_for(lambda s: button_face(s, START_BUTTON, is_green), "the title screen")
        d.key("alt+s")
        d.wait_for(lambda s: button_face(s, QUIT_BUTTON, is_magenta), "a game", 10)
        time.sleep(3.5)
        rect, _ = board_rect(*CLIENT)
        places = []
        for attempt in range(3):
            d.key("F1")
            d.wait_for(lambda s: frame_on(s, rect), "the help, opening %d" % (attempt + 1))
            places.append(d.geometry()[:2])
            if attempt == 0:
                # A click on the game, in the maze's middle, then Esc.
                d.click((CLIENT[0] // 3, CLIENT[1] // 2, 1, 1))
                time.sleep(0.3)
            d.key("Escape")
            shot = d.wait_for(lambda s: not frame_on(s, rect), "Esc to close the help")
            if attempt == 0:
                d.keep("after-click-and-esc")
                if not paused_shown(shot):
                    problems.append("after the help closed the game is not paused")
        if len(set(places)) != 1:
            problems.append("the help opened in different places: %s" % places)
        print("openbox: a click on the game, then Esc closed the help; the game stayed paused; "
              "three openings in one place (%s)" % (places[0],))
    return problems


def weston(game_path, shots):
    import wayland_test as w
    problems = []
    runtime = tempfile.mkdtemp(prefix="spookwick-help-wayland-")
    os.chmod(runtime, 0o700)
    log = open(os.path.join(shots, "weston.log"), "w")
    server = compositor = game = None
    try:
        server, display = start_x_server()
        compositor, socket = w.start_weston(display, runtime, log)
        if compositor is None:
            print("weston did not start: no Wayland part")
            return problems
        window = w.weston_window(display)
        xdotool(display, "mousemove", "1395", "895")
        env = {k: v for k, v in os.environ.items()
               if k not in ("DISPLAY", "QT_SCALE_FACTOR", "XDG_SESSION_TYPE")}
        env.update(QT_QPA_PLATFORM="wayland", WAYLAND_DISPLAY=socket, XDG_RUNTIME_DIR=runtime)
        game = subprocess.Popen([game_path], env=env, stdout=subprocess.DEVNULL,
                                stderr=subprocess.DEVNULL)

        def title():
            if game.poll() is not None:
                raise Failure("the game exited with status %d" % game.returncode)
            shot = Screenshot(display)
            area = w.client_area(shot)
            if area is None:
                return None
            shot.origin = area[:2]
            return area if button_face(shot, START_BUTTON, is_green) else None

        area = w.wait_for("the game's window under weston", title, 20)
        origin = area[:2]

        def shot():
            return Screenshot(display, origin)

        def key(k):
            xdotool(display, "key", "--clearmodifiers", k)

        xdotool(display, "windowfocus", "--sync", window)
        key("alt+s")
        wait_for(shot, lambda s: button_face(s, QUIT_BUTTON, is_magenta), "a game", 10)
        rect, _ = board_rect(*CLIENT)
        time.sleep(3.5)  # the countdown
        label = PAUSED_LABEL

        def paused(s):
            return s.count(label, is_orange) > label[2] * label[3] // 3

        key("F1")  # pauses play
        wait_for(shot, lambda s: frame_on(s, rect), "the help under weston")
        key("Escape")
        closed = time.monotonic()
        after = wait_for(shot, lambda s: not frame_on(s, rect), "Esc to close the help")
        if not paused(after):
            problems.append("under weston the game is not paused after the help closed")
        # F12 0.2 s after the help closed resumes the game, and F12 0.2 s after that pauses it.
        time.sleep(max(0.0, 0.2 - (time.monotonic() - closed)))
        key("F12")
        pressed = time.monotonic()
        try:
            wait_for(shot, lambda s: not paused(s), "the resume after F12", 3)
            time.sleep(max(0.0, 0.2 - (time.monotonic() - pressed)))
            key("F12")
            wait_for(shot, paused, "Paused! after the second F12", 3).save(
                os.path.join(shots, "weston-paused.png"))
            print("weston: F12 0.2 s after the help closed resumed the game, F12 0.2 s later "
                  "paused it")
        except Failure as e:
            shot().save(os.path.join(shots, "weston-failure.png"))
            problems.append("under weston, after closing the help: %s" % e)
    finally:
        stop(game)
        stop(compositor)
        stop(server)
        log.close()
        shutil.rmtree(runtime, ignore_errors=True)
    return problems


def main():
    status, game_path, shots = start_script(__doc__, shots_prefix="spookwick-help-")
    if status is not None:
        return status
    problems = []
    parts = [("size", sizes)]
    parts.append(("openbox", openbox) if shutil.which("openbox") else ("openbox", None))
    parts.append(("weston", weston) if shutil.which("weston") else ("weston", None))
    for name, part in parts:
        if part is None:
            print("%s is not installed: its part is left out" % name)
            continue
        try:
            problems += part(game_path, shots)
        except Failure as e:
            problems.append("%s: %s" % (name, e))
    if problems:
        print("FAIL: %s (screenshots in %s)" % ("; ".join(problems), shots), file=sys.stderr)
        return 1
    print("PASS (screenshots in %s)" % shots)
    return 0


if __name__ == "__main__":
    sys.exit(main())
