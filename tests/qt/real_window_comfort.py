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

import ctypes
import ctypes.util
import os
import shutil
import signal
import subprocess
import sys
import tempfile
import time

from xgame import (CLIENT, SCREEN, SKIP, Failure, Screenshot, button_face, check_tools,
                   find_game_window, is_green, is_magenta, px, start_x_server, stop, xdotool)

START_BUTTON = (px(5760), px(4680), px(2775), px(495))
QUIT_BUTTON = (px(13440), px(8880), px(615), px(255))
NEW_BUTTON = (px(12120), px(8880), px(1215), px(435))
PAUSED_LABEL = (px(14160), px(8400), px(1335), px(375))
TOP_WALL_ROW = 104  # the middle row of the maze's top wall, at 1x


def is_orange(c):
    return c[0] > 200 and 100 < c[1] < 160 and c[2] < 60


def is_yellow(c):
    return c[0] > 200 and c[1] > 200 and c[2] < 60


class Desktop:
    """Xvfb, openbox and the game, each stopped by its process id at the end."""

    def __init__(self, game_path, shots_dir):
        self.game_path, self.shots_dir = game_path, shots_dir
        self.server = self.wm = self.game = None
        self.other = None

    def __enter__(self):
        self.server, self.display = start_x_server()
        self.env = dict(os.environ, DISPLAY=self.display)
        for name in ("QT_QPA_PLATFORM", "WAYLAND_DISPLAY", "QT_SCALE_FACTOR"):
            self.env.pop(name, None)
        self.home = tempfile.mkdtemp(prefix="spookwick-wm-")
        wm_env = dict(self.env, HOME=self.home, XDG_CONFIG_HOME=self.home)
        self.wm = subprocess.Popen(["openbox", "--sm-disable"], env=wm_env,
                                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        deadline = time.monotonic() + 15
        while "_NET_SUPPORTING_WM_CHECK(WINDOW)" not in subprocess.run(
                ["xprop", "-root", "_NET_SUPPORTING_WM_CHECK"], env=self.env,
                capture_output=True, text=True).stdout:
            if time.monotonic() > deadline or self.wm.poll() is not None:
                raise Failure("openbox did not start")
            time.sleep(0.1)
        self.xlib = Xlib(self.display)
        self.game = subprocess.Popen([self.game_path], env=self.env, stdout=subprocess.DEVNULL,
                                     stderr=subprocess.DEVNULL)
        self.wid, self.origin = find_game_window(self.display, self.game)
        return self

    def __exit__(self, *exc):
        if self.other is not None:
            self.other.close()
        if getattr(self, "xlib", None) is not None:
            self.xlib.close()
        stop(self.game)
        stop(self.wm)
        stop(self.server)
        shutil.rmtree(self.home, ignore_errors=True)
        return False

    def alive(self):
        if self.game.poll() is not None:
            raise Failure("the game exited with status %d" % self.game.returncode)

    def geometry(self):
        """The client area's place on the screen and its size. (xdotool counts the frame of a
        reparenting window manager twice in the place.)"""
        out = xdotool(self.display, "getwindowgeometry", "--shell", self.wid).stdout
        g = dict(line.split("=", 1) for line in out.split())
        x, y = self.xlib.origin(int(self.wid))
        return (x, y, int(g["WIDTH"]), int(g["HEIGHT"]))

    def shot(self):
        """A screenshot whose client coordinates are the window's at its present place."""
        x, y, _, _ = self.geometry()
        return Screenshot(self.display, (x, y))

    def keep(self, name):
        path = os.path.join(self.shots_dir, name + ".png")
        subprocess.run(["import", "-display", self.display, "-window", "root", path],
                       check=False, timeout=20)
        return path

    def key(self, *keys):
        done = xdotool(self.display, "key", "--clearmodifiers", *keys)
        if done.returncode != 0:
            raise Failure("xdotool key %s: %s" % (" ".join(keys), done.stderr.strip()))

    def activate(self, wid=None):
        xdotool(self.display, "windowactivate", "--sync", wid or self.wid)
        time.sleep(0.2)

    def click(self, box):
        x, y, w, h = box
        gx, gy, _, _ = self.geometry()
        xdotool(self.display, "mousemove", "--sync", str(gx + x + w // 2), str(gy + y + h // 2))
        xdotool(self.display, "click", "1")

    def wait_for(self, test, what, timeout=8):
        deadline = time.monotonic() + timeout
        while True:
            self.alive()
            shot = self.shot()
            if test(shot):
                return shot
            if time.monotonic() > deadline:
                self.keep("timeout")
                raise Failure("timed out waiting for " + what)
            time.sleep(0.1)


def load_x11():
    x = ctypes.CDLL(ctypes.util.find_library("X11") or "libX11.so.6")
    x.XOpenDisplay.restype = ctypes.c_void_p
    x.XOpenDisplay.argtypes = [ctypes.c_char_p]
    x.XDefaultRootWindow.restype = ctypes.c_ulong
    x.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
    x.XTranslateCoordinates.argtypes = [
        ctypes.c_void_p, ctypes.c_ulong, ctypes.c_ulong, ctypes.c_int, ctypes.c_int,
        ctypes.POINTER(ctypes.c_int), ctypes.POINTER(ctypes.c_int), ctypes.POINTER(ctypes.c_ulong)]
    x.XCloseDisplay.argtypes = [ctypes.c_void_p]
    return x


class Xlib:
    """Where a window's client area is on the screen, asked of the X server itself."""

    def __init__(self, display):
        self.x = load_x11()
        self.dpy = self.x.XOpenDisplay(display.encode())
        if not self.dpy:
            raise Failure("cannot open the X display")
        self.root = self.x.XDefaultRootWindow(self.dpy)

    def origin(self, wid):
        rx, ry, child = ctypes.c_int(), ctypes.c_int(), ctypes.c_ulong()
        self.x.XTranslateCoordinates(self.dpy, wid, self.root, 0, 0, ctypes.byref(rx),
                                     ctypes.byref(ry), ctypes.byref(child))
        return rx.value, ry.value

    def close(self):
        self.x.XCloseDisplay(self.dpy)


# The window of another program, made with libX11, that can take the focus from the game.
class OtherWindow:
    def __init__(self, display):
        x = load_x11()
        x.XOpenDisplay.restype = ctypes.c_void_p
        x.XOpenDisplay.argtypes = [ctypes.c_char_p]
        x.XDefaultRootWindow.restype = ctypes.c_ulong
        x.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
        x.XCreateSimpleWindow.restype = ctypes.c_ulong
        x.XCreateSimpleWindow.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int,
                                          ctypes.c_int, ctypes.c_uint, ctypes.c_uint,
                                          ctypes.c_uint, ctypes.c_ulong, ctypes.c_ulong]
        x.XStoreName.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_char_p]
        x.XMapWindow.argtypes = [ctypes.c_void_p, ctypes.c_ulong]
        x.XFlush.argtypes = [ctypes.c_void_p]
        x.XCloseDisplay.argtypes = [ctypes.c_void_p]
        self.x = x
        self.dpy = x.XOpenDisplay(display.encode())
        if not self.dpy:
            raise Failure("cannot open the X display for another window")
        self.wid = x.XCreateSimpleWindow(self.dpy, x.XDefaultRootWindow(self.dpy), 20, 20, 200,
                                         150, 1, 0, 0xFFFFFF)
        x.XStoreName(self.dpy, self.wid, b"another program")
        x.XMapWindow(self.dpy, self.wid)
        x.XFlush(self.dpy)

    def close(self):
        self.x.XCloseDisplay(self.dpy)


def quit_shown(s):
    return button_face(s, QUIT_BUTTON, is_magenta)


def start_shown(s):
    return button_face(s, START_BUTTON, is_green)


def paused_shown(s):
    return s.count(PAUSED_LABEL, is_orange) > PAUSED_LABEL[2] * PAUSED_LABEL[3] // 2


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
    if len(sys.argv) not in (2, 3):
        print(__doc__, file=sys.stderr)
        return 2
    skip = check_tools("openbox", "xprop", "setxkbmap")
    if skip is not None:
        return skip
    shots = sys.argv[2] if len(sys.argv) == 3 else tempfile.mkdtemp(prefix="spookwick-")
    os.makedirs(shots, exist_ok=True)
    signal.signal(signal.SIGTERM, lambda *_: sys.exit("stopped by SIGTERM"))
    with Desktop(sys.argv[1], shots) as d:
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
