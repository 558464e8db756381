#!/usr/bin/env python3
"""What the real window costs, measured under Xvfb (1920 x 1080) with openbox: the game's CPU time
in play and its wake-ups on the still screens, at 100 % (1224 x 632) and in full screen, for one
or more builds side by side in one run.

  window_cpu.py [--seconds N] [--runs N] [--accessibility] PATH/TO/spookwick [MORE/...]

For every build and size: CPU in play (arrow keys every 0.4 s, a second apart from the start so
that the monsters are out) as a share of one core, from the time on CPU of all the process's
threads (/proc/PID/task/*/schedstat); then the title, pause and game-over screens, each with the
voluntary context switches of all threads over the same span (a wake-up is one). And, at the
end, twenty resizes with a screenshot taken right after each one: the share of the window that
is black where the board should be (a black frame between two sizes would show there).

--accessibility runs every build three times: as above; with a D-Bus session and an AT-SPI bus of
its own running and Qt's accessibility bridge on (QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1); and the
same with Orca listening on the bus (where orca is installed), as under a screen reader. The
bridge sends most events only to a listener that asked for them, so the third pass is the one a
screen reader's user gets.
"""

import argparse
import os
import random
import shutil
import sys
import tempfile
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..",
                                "tests", "kit"))

from xgame import (PAUSED_LABEL, QUIT_BUTTON, button_face, is_magenta, is_orange,  # noqa: E402
                   xdotool)
from desktop import Desktop, start_shown  # noqa: E402
import xgame  # noqa: E402

xgame.SCREEN = (1920, 1080)

from proc_counts import cpu_ns, scaled, wakeups  # noqa: E402


def measure(d, seconds, keys=False):
    pid = d.game.pid
    c0, w0, t0 = cpu_ns(pid), wakeups(pid, involuntary=False), time.monotonic()
    rng = random.Random(3)
    while time.monotonic() - t0 < seconds:
        if keys:
            d.key(rng.choice(["Left", "Right", "Up", "Down"]))
        time.sleep(0.4)
    c1, w1, t1 = cpu_ns(pid), wakeups(pid, involuntary=False), time.monotonic()
    return 100.0 * (c1 - c0) / ((t1 - t0) * 1e9), w1 - w0


class Listening:
    """Orca on the present AT-SPI bus, reading the game on the desktop's display."""

    def __init__(self, display):
        self.display = display

    def __enter__(self):
        from real_window_orca import Orca
        self.folder = tempfile.mkdtemp(prefix="spookwick-bench-orca-")
        saved = os.environ.get("DISPLAY")
        os.environ["DISPLAY"] = self.display
        try:
            self.orca = Orca(self.folder)
        finally:
            if saved is None:
                os.environ.pop("DISPLAY", None)
            else:
                os.environ["DISPLAY"] = saved
        return self

    def __exit__(self, *exc):
        self.orca.stop()
        shutil.rmtree(self.folder, ignore_errors=True)
        return False


class Nobody:
    def __init__(self, display):
        pass

    def __enter__(self):
        return self

    def __exit__(self, *exc):
        return False


def one_build(path, full, seconds, listener=Nobody):
    with Desktop(path, "/tmp") as d, listener(d.display):
        d.activate()
        d.wait_for(start_shown, "the title screen")
        if full:
            d.key("F11")
            time.sleep(1.0)
        size = "%dx%d" % d.geometry()[2:]
        time.sleep(1.0)
        _, title = measure(d, seconds)
        d.key("alt+s")
        time.sleep(3.5 + 8)  # the countdown, then the monsters come out
        play, _ = measure(d, seconds, keys=True)
        window = d.geometry()[2:]
        alive = button_face(d.shot(), scaled(QUIT_BUTTON, window), is_magenta)
        # F12 does nothing while the boy dies: try again after his death.
        label = scaled(PAUSED_LABEL, window)
        for _ in range(10):
            d.key("F12")
            time.sleep(0.5)
            shot = d.shot()
            if shot.count(label, is_orange) > label[2] * label[3] // 2:
                break
            time.sleep(1.0)
        else:
            raise RuntimeError("F12 did not pause the game")
        time.sleep(0.5)
        _, paused = measure(d, seconds)
        d.key("F12")
        d.key("alt+q")
        time.sleep(1.0)
        _, over = measure(d, seconds)

        black = []
        if not full:
            for i in range(20):
                w, h = (900 + 47 * i, 500 + 23 * i) if i % 2 else (1224, 632)
                xdotool(d.display, "windowsize", "--sync", d.wid, str(w), str(h))
                shot = d.shot()
                gw, gh = d.geometry()[2:]
                box = (gw // 4, gh // 4, gw // 2, gh // 2)  # inside the board at every size
                black.append(shot.count(box, lambda c: c == (0, 0, 0)) / float(box[2] * box[3]))
        return size, play, alive, title, paused, over, black


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--seconds", type=float, default=20)
    parser.add_argument("--runs", type=int, default=1)
    parser.add_argument("--accessibility", action="store_true")
    parser.add_argument("builds", nargs="+")
    args = parser.parse_args()
    if args.accessibility:
        for path in args.builds:
            print("--- %s, without an accessibility bus" % path)
            measure_builds([path], args)
            passes = [("with an AT-SPI bus and the bridge on", Nobody)]
            if shutil.which("orca"):
                from real_window_orca import other_orca
                if other_orca():
                    print("(an Orca of this user runs already: no pass with Orca listening)")
                else:
                    passes.append(("with the bridge on and Orca listening", Listening))
            for what, listener in passes:
                print("--- %s, %s" % (path, what))
                with xgame.AccessibilityBuses():
                    os.environ["QT_LINUX_ACCESSIBILITY_ALWAYS_ON"] = "1"
                    try:
                        measure_builds([path], args, listener)
                    finally:
                        del os.environ["QT_LINUX_ACCESSIBILITY_ALWAYS_ON"]
        return 0
    measure_builds(args.builds, args)
    return 0


def measure_builds(builds, args, listener=Nobody):
    print("%-40s %-10s %8s %6s %14s" % ("build", "window", "play CPU", "alive",
                                        "wake-ups title/paused/over"))
    for run in range(args.runs):
        for path in builds:
            for full in (False, True):
                size, play, alive, title, paused, over, black = one_build(
                    path, full, args.seconds, listener)
                print("%-40s %-10s %7.2f%% %6s %8d/%d/%d" % (
                    path[-40:], size, play, "yes" if alive else "OVER", title, paused, over))
                if black:
                    print("    resizes: black share of the board's middle right after each: "
                          "max %.3f (the board's own black there is about 0.8)" % max(black))
                sys.stdout.flush()


if __name__ == "__main__":
    sys.exit(main())
