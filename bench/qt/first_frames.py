"""Exec to first real frame, for the benchmarks: the first-frame timer (first_frame.c, beside
this file) compiled once, and programs timed in turn in a bare Xvfb until the Start button's green
shows where the window opens, centred on the screen."""
import os
import subprocess
import tempfile

import xgame
from xgame import START_BUTTON, start_x_server, stop

HERE = os.path.dirname(os.path.abspath(__file__))


def build_timer():
    """The first-frame timer, compiled into a folder of its own; its path."""
    tool = os.path.join(tempfile.mkdtemp(prefix="spookwick-ff-"), "first_frame")
    subprocess.run(["cc", "-O2", os.path.join(HERE, "first_frame.c"), "-o", tool, "-lX11"],
                   check=True)
    return tool


def first_frames(programs, runs, tool, env_extra=None):
    """Exec to first real frame, ms, the programs alternating: {program: [ms]}."""
    xserver, display = start_x_server()
    try:
        env = dict(os.environ, DISPLAY=display, **(env_extra or {}))
        for name in ("QT_QPA_PLATFORM", "WAYLAND_DISPLAY", "QT_SCALE_FACTOR"):
            env.pop(name, None)
        sw, sh = xgame.SCREEN
        x = (sw - 1224) // 2 + START_BUTTON[0] + 8
        y = (sh - 632) // 2 + START_BUTTON[1] + 16
        times = {p: [] for p in programs}
        for _ in range(runs):
            for p in programs:
                out = subprocess.run([tool, str(x), str(y), "00ff00", p], env=env,
                                     capture_output=True, text=True, timeout=30)
                if out.returncode == 0:
                    times[p].append(float(out.stdout))
        return times
    finally:
        stop(xserver)
