"""The game in a real window under a window manager: Xvfb, openbox and the game, another
program's window that can take the focus, and what the screen shows of the buttons and the pause
label. For the real-window comfort test and the window benchmark.

Everything it starts it stops, by process id.
"""

import ctypes
import ctypes.util
import os
import shutil
import subprocess
import tempfile
import time

from xgame import (PAUSED_LABEL, QUIT_BUTTON, START_BUTTON, Failure, Screenshot, button_face,
                   find_game_window, is_green, is_magenta, is_orange, start_x_server, stop,
                   xdotool)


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
