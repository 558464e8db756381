#!/usr/bin/env python3
"""The built game beside sick D-Bus buses, as a desktop produces them: a session bus of the
test's own (dbus-daemon), the AT-SPI bus launcher with its bus and registry, a bare X server, and
the game run with QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1.

  start   each of the session bus, the bus launcher, the accessibility bus and its registry
          frozen (SIGSTOP) before the game starts: the window shows its first frame and answers
          Alt+S within a few seconds (Qt alone would wait 25 s for each answer), and standard
          error says in one line which part does not answer.
  play    a game in play while a screen reader's listener is registered (so Qt's bridge hands
          every key to the registry first): F12 pauses and resumes with the buses healthy, then
          with the registry frozen, the accessibility bus frozen, or that bus gone; standard error holds a bounded number of
          lines however many keys are pressed (Qt's bridge printed one or two a key).

Prints the time from each F12 to the pause on the screen, in each state, and the time to the
first frame with each part frozen. Everything the test starts it stops, by process id.

Usage: sick_buses_test.py PATH/TO/spookwick [--measure]
With --measure it only prints the figures (for an older build that fails the checks).
Exit status 0 pass, 1 fail, 77 skip (no Xvfb, dbus-daemon, the AT-SPI bus launcher or pyatspi).
"""

import os
import shutil
import signal
import statistics
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "kit"))
from checks import finish  # noqa: E402
from xgame import (BUS_LAUNCHER, CLIENT, SKIP, AccessibilityBuses, Failure, Grabber,  # noqa: E402
                   button_face, find_game_window, is_green, px, start_x_server, stop, xdotool)

SYSTEM_PYTHON = "/usr/bin/python3"
START_BUTTON = (px(5760), px(4680), px(2775), px(495))
PAUSED_LABEL = (px(14160), px(8400), px(1335), px(375))
BOY_BOX = (px(6960), px(7080), 25, 25)

# A screen reader's listener: registering for an event turns on the bridge's key forwarding.
LISTENER = """
import pyatspi
pyatspi.Registry.registerEventListener(lambda e: None, "object:text-changed")
print("listening", flush=True)
pyatspi.Registry.start()
"""


def is_orange(c):
    return c[0] > 200 and 90 < c[1] < 170 and c[2] < 60


def children(pid):
    out = subprocess.run(["ps", "-o", "pid=", "--ppid", str(pid)], capture_output=True,
                         text=True).stdout
    return [int(p) for p in out.split()]


class Parts:
    """The processes of an AccessibilityBuses, by what they are."""

    def __init__(self, buses):
        self.session = buses.session.pid
        self.launcher = buses.launcher.pid
        self.bus = children(self.launcher)[0]
        address = subprocess.run(
            ["dbus-send", "--session", "--print-reply=literal", "--dest=org.a11y.Bus",
             "/org/a11y/bus", "org.a11y.Bus.GetAddress"], capture_output=True, text=True,
            timeout=10).stdout.strip()
        # The registry starts when it is first asked for.
        subprocess.run(["dbus-send", "--bus=" + address, "--print-reply",
                        "--dest=org.a11y.atspi.Registry", "/org/a11y/atspi/registry",
                        "org.freedesktop.DBus.Peer.Ping"], capture_output=True, timeout=10)
        # It leaves its parent but stays in the launcher's process group.
        table = subprocess.run(["ps", "-e", "-o", "pid=,pgid=,args="], capture_output=True,
                               text=True).stdout.splitlines()
        found = [int(row.split()[0]) for row in table
                 if int(row.split()[1]) == self.launcher and "registryd" in row]
        if not found:
            raise Failure("the AT-SPI registry did not start")
        self.registry = found[0]


class Game:
    def __init__(self, game_path, display, folder):
        self.log_path = os.path.join(folder, "stderr-%d.log" % time.monotonic_ns())
        self.log = open(self.log_path, "w")
        env = dict(os.environ, DISPLAY=display, QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1",
                   PULSE_SERVER="unix:" + os.path.join(folder, "no-sound-server"))
        for name in ("QT_QPA_PLATFORM", "WAYLAND_DISPLAY", "QT_SCALE_FACTOR"):
            env.pop(name, None)
        self.started = time.monotonic()
        self.process = subprocess.Popen([game_path], env=env, stdout=subprocess.DEVNULL,
                                        stderr=self.log)
        self.display = display

    def first_frame(self, timeout):
        """Waits for the window and its Start button; returns the seconds since the start."""
        deadline = self.started + timeout
        while True:
            if self.process.poll() is not None:
                raise Failure("the game exited with status %d" % self.process.returncode)
            found = xdotool(self.display, "search", "--onlyvisible", "--name", "^Spookwick$")
            for wid in found.stdout.split():
                g = dict(l.split("=", 1) for l in
                         xdotool(self.display, "getwindowgeometry", "--shell", wid).stdout.split())
                if (int(g["WIDTH"]), int(g["HEIGHT"])) == CLIENT:
                    self.wid, origin = wid, (int(g["X"]), int(g["Y"]))
                    self.grabber = Grabber(self.display, origin)
                    if self.shows(START_BUTTON, lambda im: button_face(im, START_BUTTON,
                                                                       is_green)):
                        return time.monotonic() - self.started
            if time.monotonic() > deadline:
                return None
            time.sleep(0.05)

    def shows(self, box, test):
        return test(self.grabber.grab(box))

    def key(self, name):
        xdotool(self.display, "key", "--clearmodifiers", name)

    def until(self, box, test, timeout):
        """Seconds until `test` holds on `box`, or None."""
        begun = time.monotonic()
        while time.monotonic() - begun < timeout:
            if self.shows(box, test):
                return time.monotonic() - begun
            time.sleep(0.002)
        return None

    def lines(self):
        self.log.flush()
        with open(self.log_path) as f:
            return f.read().splitlines()

    def stop(self):
        if getattr(self, "grabber", None):
            self.grabber.close()
        stop(self.process)
        self.log.close()


def paused(im):
    return im.count(PAUSED_LABEL, is_orange) > PAUSED_LABEL[2] * PAUSED_LABEL[3] // 3


def start_gone(im):
    return not button_face(im, START_BUTTON, is_green)


def boy_shown(im):
    return im.count(BOY_BOX, lambda c: c == (56, 192, 56)) >= 40


def start_case(game_path, folder, part, problems, measure):
    server, display = start_x_server()
    try:
        with AccessibilityBuses() as buses:
            parts = Parts(buses)
            frozen = getattr(parts, part)
            os.kill(frozen, signal.SIGSTOP)
            g = Game(game_path, display, folder)
            try:
                took = g.first_frame(timeout=30 if measure else 10)
                if took is None:
                    problems.append("%s frozen: no first frame within the time" % part)
                    return
                xdotool(display, "windowfocus", "--sync", g.wid)
                g.key("alt+s")
                answered = g.until(START_BUTTON, start_gone, 30 if measure else 5)
                lines = g.lines()
                print("     %-9s frozen: first frame %.2f s, Alt+S answered after %s; stderr: %s"
                      % (part, took, "%.0f ms" % (answered * 1000) if answered is not None
                         else "never", lines))
                if answered is None:
                    problems.append("%s frozen: Alt+S not answered" % part)
                said = [l for l in lines if "does not answer" in l]
                if len(said) != 1 or len(lines) > 3:
                    problems.append("%s frozen: not one line about the bus: %r" % (part, lines))
            finally:
                g.stop()
                os.kill(frozen, signal.SIGCONT)
    finally:
        stop(server)


def pause_times(g, count):
    """F12 `count` times in play, each pausing then resuming; the pause's delay in ms."""
    times = []
    for _ in range(count):
        begun = time.monotonic()
        g.key("F12")
        seen = g.until(PAUSED_LABEL, paused, 3)
        if seen is None:
            raise Failure("F12 did not pause within 3 s")
        times.append((time.monotonic() - begun) * 1000)
        g.key("F12")
        if g.until(PAUSED_LABEL, lambda im: not paused(im), 3) is None:
            raise Failure("F12 did not resume within 3 s")
        time.sleep(0.15)
    return times


def play_case(game_path, folder, fault, problems):
    """A game in play, F12 pressed with healthy buses and then with the registry frozen, the bus frozen, or the
    accessibility bus gone (`fault`), each in a game of its own."""
    server, display = start_x_server()
    listener = None
    try:
        with AccessibilityBuses() as buses:
            parts = Parts(buses)
            listener = subprocess.Popen([SYSTEM_PYTHON, "-c", LISTENER], stdout=subprocess.PIPE,
                                        stderr=subprocess.DEVNULL, text=True)
            if listener.stdout.readline().strip() != "listening":
                raise Failure("the listener did not register")
            g = Game(game_path, display, folder)
            try:
                if g.first_frame(timeout=20) is None:
                    raise Failure("no first frame with healthy buses")
                xdotool(display, "windowfocus", "--sync", g.wid)
                g.key("alt+s")
                if g.until(BOY_BOX, boy_shown, 10) is None:
                    raise Failure("play did not begin within 10 s of Alt+S")
                time.sleep(0.3)
                healthy = pause_times(g, 5)
                healthy_lines = g.lines()
                frozen = {"registry frozen": parts.registry, "bus frozen": parts.bus}.get(fault)
                if frozen:
                    os.kill(frozen, signal.SIGSTOP)
                else:
                    os.kill(parts.bus, signal.SIGKILL)
                    time.sleep(0.5)
                try:
                    faulty = pause_times(g, 10)
                finally:
                    if frozen:
                        os.kill(frozen, signal.SIGCONT)
                lines = g.lines()[len(healthy_lines):]
                for state, ms in (("healthy", healthy), (fault, faulty)):
                    print("     key to pause, %-15s median %4.0f ms, most %4.0f ms (%d presses)"
                          % (state, statistics.median(ms), max(ms), len(ms)))
                print("     stderr, %s (%d lines): %r" % (fault, len(lines), lines[:4]))
                extra = [l for l in healthy_lines if not l.startswith("spookwick: no sound")]
                if extra:
                    problems.append("healthy buses: lines on stderr: %r" % extra[:4])
                # 20 presses and releases: Qt's bridge printed a line for each of them.
                if len(lines) > 3:
                    problems.append("%s: %d lines on stderr for 10 presses of F12: %r"
                                    % (fault, len(lines), lines[:6]))
                if g.process.poll() is not None:
                    problems.append("the game exited with status %d" % g.process.returncode)
            finally:
                g.stop()
    finally:
        if listener is not None:
            stop(listener)
        stop(server)


def main():
    args = [a for a in sys.argv[1:] if a != "--measure"]
    measure = "--measure" in sys.argv[1:]
    if len(args) != 1:
        print(__doc__, file=sys.stderr)
        return 2
    game_path = os.path.abspath(args[0])
    for tool in ("Xvfb", "dbus-daemon", "xdotool"):
        if shutil.which(tool) is None:
            print("SKIP: %s is not installed" % tool)
            return SKIP
    if not os.path.exists(BUS_LAUNCHER) or subprocess.run(
            [SYSTEM_PYTHON, "-c", "import pyatspi"], capture_output=True).returncode != 0:
        print("SKIP: the AT-SPI bus launcher or pyatspi is not installed")
        return SKIP
    folder = tempfile.mkdtemp(prefix="spookwick-buses-")
    problems = []
    try:
        print("start-up with a part frozen:")
        for part in ("session", "launcher", "bus", "registry"):
            start_case(game_path, folder, part, problems, measure)
        print("play:")
        for fault in ("registry frozen", "bus frozen", "bus gone"):
            play_case(game_path, folder, fault, problems)
    except Failure as e:
        problems.append(str(e))
    finally:
        shutil.rmtree(folder, ignore_errors=True)
    if measure:
        for p in problems:
            print("note: " + p)
        return 0
    return finish(problems, "frozen and lost buses cost no start-up, no key and no flood of lines")


if __name__ == "__main__":
    sys.exit(main())
