#!/usr/bin/env python3
"""The built game under settings outside what it can show, in a bare X server of its own
(1400 x 900): QT_SCALE_FACTOR and QT_SCREEN_SCALE_FACTORS far out of range or not numbers at all,
-geometry and -qwindowgeometry larger than the screen or off it.

Each time the game must keep running with its window mapped, wholly on the screen and no smaller
than a quarter of its size, say in one line what it changed (or nothing, where Qt ignores the
setting anyway), and after a few seconds still hold a bounded count of lines on standard error
and a sane amount of memory. (Before, -1 crashed, 0 or nan left no window, 100 took 3.9 GB, and a
huge geometry printed a QPainter line 40 times a second.)

Usage: bad_settings_test.py PATH/TO/spookwick
Exit status 0 pass, 1 fail, 77 skip (no Xvfb). Everything the test starts it stops, by process id.
"""

import os
import shutil
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "kit"))
from checks import finish  # noqa: E402
from xgame import SKIP, start_x_server, stop, xdotool  # noqa: E402

SCREEN = (1400, 900)
SMALLEST = (1224 // 4, 632 // 4)
MOST_KB = 400 * 1024

# name, environment, arguments, what the one line says (None: no line expected)
CASES = [
    ("scale -1", {"QT_SCALE_FACTOR": "-1"}, [], "QT_SCALE_FACTOR '-1' is not a scale"),
    ("scale 0", {"QT_SCALE_FACTOR": "0"}, [], "QT_SCALE_FACTOR '0' is not a scale"),
    ("scale 1e-9", {"QT_SCALE_FACTOR": "1e-9"}, [], "using 0.25"),
    ("scale nan", {"QT_SCALE_FACTOR": "nan"}, [], "using 1"),
    ("scale inf", {"QT_SCALE_FACTOR": "inf"}, [], "using 1"),
    ("scale 100", {"QT_SCALE_FACTOR": "100"}, [], "using 4"),
    ("scale 1,5 (ignored by Qt)", {"QT_SCALE_FACTOR": "1,5"}, [], None),
    ("scale 2", {"QT_SCALE_FACTOR": "2"}, [], None),
    ("screen scales 100", {"QT_SCREEN_SCALE_FACTORS": "100"}, [], "using '4'"),
    ("screen scales inf;-2", {"QT_SCREEN_SCALE_FACTORS": "inf;-2"}, [], "using '1;1'"),
    ("screen scale by name", {"QT_SCREEN_SCALE_FACTORS": "screen=1e6"}, [], "using 'screen=4'"),
    # Qt multiplies the two: 4 times 4 would make the smallest window four screens wide.
    ("scale 4 beside screen scale 4", {"QT_SCALE_FACTOR": "4", "QT_SCREEN_SCALE_FACTORS": "4"},
     [], "not a scale from 0.25 to 1 (beside QT_SCREEN_SCALE_FACTORS); using 1"),
    ("scale 0.5 beside screen scale 0.5",
     {"QT_SCALE_FACTOR": "0.5", "QT_SCREEN_SCALE_FACTORS": "0.5"}, [], None),
    ("geometry 99999x99999", {}, ["-geometry", "99999x99999"], "does not fit the screen"),
    ("qwindowgeometry 32767x32767", {}, ["-qwindowgeometry", "32767x32767"],
     "does not fit the screen"),
    ("geometry off the screen", {}, ["-geometry", "800x420+5000+5000"], "using 800x420+600+480"),
    ("geometry from the far edges", {}, ["-geometry", "800x420-0-0"], None),
    ("geometry 0x0", {}, ["-geometry", "0x0"], "does not fit the screen"),
    ("geometry that fits", {}, ["-geometry", "640x330+10+20"], None),
]


def window_of(display, process, timeout=15):
    deadline = time.monotonic() + timeout
    while time.monotonic() < deadline:
        if process.poll() is not None:
            return None
        found = xdotool(display, "search", "--onlyvisible", "--name", "^Spookwick$")
        for wid in found.stdout.split():
            g = dict(l.split("=", 1) for l in
                     xdotool(display, "getwindowgeometry", "--shell", wid).stdout.split())
            return {k: int(v) for k, v in g.items()}
        time.sleep(0.1)
    return None


def rss_kb(pid):
    with open("/proc/%d/status" % pid) as f:
        for line in f:
            if line.startswith("VmRSS:"):
                return int(line.split()[1])
    return 0


def main():
    if len(sys.argv) != 2:
        print(__doc__, file=sys.stderr)
        return 2
    game = os.path.abspath(sys.argv[1])
    if shutil.which("Xvfb") is None or shutil.which("xdotool") is None:
        print("SKIP: Xvfb or xdotool is not installed")
        return SKIP
    folder = tempfile.mkdtemp(prefix="spookwick-settings-")
    problems = []
    server, display = start_x_server()
    try:
        for name, extra, args, says in CASES:
            env = {"PATH": os.environ.get("PATH", "/usr/bin:/bin"), "HOME": folder,
                   "LANG": "C.UTF-8", "DISPLAY": display, "XDG_RUNTIME_DIR": folder,
                   "PULSE_SERVER": "unix:" + os.path.join(folder, "no-server"),
                   "DBUS_SESSION_BUS_ADDRESS": "unix:path=" + os.path.join(folder, "no-bus")}
            env.update(extra)
            log_path = os.path.join(folder, "stderr.log")
            with open(log_path, "w") as log:
                p = subprocess.Popen([game, *args], env=env, stdout=subprocess.DEVNULL,
                                     stderr=log)
            try:
                g = window_of(display, p)
                time.sleep(2.5)
                alive = p.poll() is None
                rss = rss_kb(p.pid) if alive else 0
            finally:
                stop(p)
            lines = [l for l in open(log_path).read().splitlines()
                     if not l.startswith("spookwick: no sound")]
            ours = [l for l in lines if l.startswith("spookwick: ")]
            what = "%-28s" % name
            if not alive or g is None:
                problems.append("%s: the game exited (status %s) or showed no window; %r"
                                % (name, p.returncode, lines))
                continue
            x, y, w, h = g["X"], g["Y"], g["WIDTH"], g["HEIGHT"]
            if x < 0 or y < 0 or x + w > SCREEN[0] or y + h > SCREEN[1]:
                problems.append("%s: the window %dx%d+%d+%d is not wholly on the %dx%d screen"
                                % (name, w, h, x, y, *SCREEN))
            elif w < SMALLEST[0] or h < SMALLEST[1]:
                problems.append("%s: the window is %dx%d, smaller than a quarter" % (name, w, h))
            elif rss > MOST_KB:
                problems.append("%s: %d MB of memory" % (name, rss // 1024))
            elif len(lines) > 2:
                problems.append("%s: %d lines on standard error: %r" % (name, len(lines),
                                                                         lines[:5]))
            elif says is None and ours:
                problems.append("%s: a line where none was due: %r" % (name, ours))
            elif says is not None and (len(ours) != 1 or says not in ours[0]):
                problems.append("%s: not one line saying %r: %r" % (name, says, lines))
            else:
                print("ok   %s %dx%d+%d+%d, %3d MB  %s" % (what, w, h, x, y, rss // 1024,
                                                          ours[0] if ours else ""))
    finally:
        stop(server)
        shutil.rmtree(folder, ignore_errors=True)
    return finish(problems, "every setting out of bounds was brought within them, in one line")


if __name__ == "__main__":
    sys.exit(main())
