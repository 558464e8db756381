#!/usr/bin/env python3
"""What the sound costs, measured side by side in one run, with a PulseAudio server of our own
(a null sink) running throughout:

  - play CPU: the game's CPU time over 20 s of steered play, sound on against sound muted (M),
    alternating, each twice; the sound server's CPU beside it;
  - wake-ups: context switches of all the game's threads over 20 s on the title screen, paused
    and after game over, sound on;
  - exec to first frame: first_frame.c against this build and, when given, a build without
    sound, alternating;
  - resident memory at the end of play with sound on.

Usage: sound_measure.py PATH/TO/spookwick [PATH/TO/spookwick_without_sound] [SECONDS]
Needs Xvfb, xdotool, ImageMagick, pulseaudio, parec and a C compiler with libX11 (for
first_frame.c). Prints a table; asserts nothing.
"""

import os
import sys
import time

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "..", "tests", "kit"))

from xgame import START_BUTTON, Game, button_face, is_green  # noqa: E402
from sound_server import SoundServer  # noqa: E402
from first_frames import build_timer, first_frames  # noqa: E402
from proc_counts import cpu_ns, rss_kb, switches  # noqa: E402



def switches_between(before, after):
    """Switches over the window, and a word on threads that came or went (a thread that ended
    took its count with it)."""
    total = sum(n - before.get(tid, (name, 0))[1] for tid, (name, n) in after.items())
    gone = [before[t][0] for t in before if t not in after]
    came = [after[t][0] for t in after if t not in before]
    note = ""
    woke = ["%s %d" % (name, n - before.get(tid, (name, 0))[1]) for tid, (name, n) in after.items()
            if n != before.get(tid, (name, 0))[1]]
    if woke:
        note += "  (%s)" % ", ".join(woke)
    if gone:
        note += "  (threads ended: %s)" % ", ".join(gone)
    if came:
        note += "  (threads started: %s)" % ", ".join(came)
    return "%d%s" % (total, note)


def wait_title(g):
    deadline = time.monotonic() + 15
    while not button_face(g.shot(), START_BUTTON, is_green):
        if time.monotonic() > deadline:
            raise RuntimeError("no title screen")
        time.sleep(0.1)


def steer(g, seconds):
    """Keeps the boy moving: a turn every 0.4 s, round the four directions."""
    keys = ["Right", "Down", "Left", "Up"]
    end = time.monotonic() + seconds
    i = 0
    while time.monotonic() < end:
        g.key(keys[i % 4])
        i += 1
        time.sleep(0.4)


def play_cpu(game_path, server, muted, seconds):
    with Game(game_path) as g:
        wait_title(g)
        time.sleep(1.0)
        g.focus()
        if muted:
            g.key("m")
        g.key("alt+s")
        time.sleep(3.3)
        pid = g.game.pid
        c0, s0 = cpu_ns(pid), cpu_ns(server.process.pid)
        t0 = time.monotonic()
        steer(g, seconds)
        wall = time.monotonic() - t0
        c1, s1 = cpu_ns(pid), cpu_ns(server.process.pid)
        rss = rss_kb(pid)
    return 100.0 * (c1 - c0) / 1e9 / wall, 100.0 * (s1 - s0) / 1e9 / wall, rss


def idle_wakeups(game_path, seconds):
    """Context switches of the game's threads over `seconds` on each still screen, reached in turn
    by the keys before it and a settling time."""
    screens = [("title", [], 2.0), ("paused", ["alt+s", 4.0, "F12"], 1.0),
               ("game over", ["F12", 0.5, "alt+q"], 2.5)]
    found = {}
    with Game(game_path) as g:
        pid = g.game.pid
        wait_title(g)
        for name, steps, settle in screens:
            if steps:
                g.focus()
            for step in steps:
                if isinstance(step, float):
                    time.sleep(step)
                else:
                    g.key(step)
            time.sleep(settle)
            w = switches(pid)
            time.sleep(seconds)
            found[name] = switches_between(w, switches(pid))
    return found


def median(values):
    v = sorted(values)
    return v[len(v) // 2] if v else float("nan")


def main():
    if len(sys.argv) < 2:
        print(__doc__)
        return 2
    game = os.path.abspath(sys.argv[1])
    base = os.path.abspath(sys.argv[2]) if len(sys.argv) > 2 and sys.argv[2] != "-" else None
    seconds = float(sys.argv[3]) if len(sys.argv) > 3 else 20.0
    with SoundServer() as server:
        os.environ["PULSE_SERVER"] = server.address
        print("play CPU over %.0f s (percent of one core):" % seconds)
        for run in range(2):
            for muted in (False, True):
                game_cpu, server_cpu, rss = play_cpu(game, server, muted, seconds)
                print("  %-9s game %.2f %%   sound server %.2f %%   VmRSS %d kB" %
                      ("muted" if muted else "sound on", game_cpu, server_cpu, rss))
        print("context switches of all the game's threads over %.0f s, sound on:" % seconds)
        for where, n in idle_wakeups(game, seconds).items():
            print("  %-9s %s" % (where, n))
        programs = [game] + ([base] if base else [])
        times = first_frames(programs, 40, build_timer())
        print("exec to first frame, ms (40 runs each, alternating):")
        for p in programs:
            print("  %-50s median %.1f  min %.1f  max %.1f" %
                  (p, median(times[p]), min(times[p], default=0), max(times[p], default=0)))
    return 0


if __name__ == "__main__":
    sys.exit(main())
