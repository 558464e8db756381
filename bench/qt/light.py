#!/usr/bin/env python3
"""How light the game is against the toolkit's floor, measured interleaved in one run.

Each round plays, in turn, under Xvfb (1920 x 1080) with openbox and a PulseAudio server of our
own (a null sink) running throughout:
  floor    spookwick_floor, the bare Qt 6 program of the game's shape (six boxes at 33 Hz);
  muted    the game, muted with M before Start;
  sound    the game with its sound on;
each windowed (1224 x 632) and in full screen (F11). In play (arrow keys every 0.4 s, from a few
seconds after the countdown so that monsters are out) it counts, from /proc:
  - CPU of all threads of the program, of the X server and of the sound server (schedstat), as a
    share of one core;
  - wake-ups of the program and of the sound server: voluntary plus involuntary context switches
    of all their threads.
Then, per round, exec to first real frame (first_frame.c: the Start button's green at its
place, in a bare Xvfb), floor and game alternating.
Last, the delay from cue to sink: the game in play writes each cue's time (SPOOKWICK_SOUND_TRACE),
the sink's monitor is recorded with parec (only in this part, since a recorder sets the null sink's
block size and so the server's wake-ups), and every first onset of a sound is matched to the last
cue before it.

Usage: light.py [--rounds 3] [--seconds 15] [--frames 10] [--latency-seconds 30]
                PATH/TO/spookwick PATH/TO/spookwick_floor
Prints the figures and the ratios paired by round; asserts nothing.
"""

import argparse
import os
import random
import statistics
import subprocess
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "..", "tests", "kit"))

from xgame import (QUIT_BUTTON, Screenshot, button_face, is_magenta, start_x_server,  # noqa: E402
                   stop, xdotool)
from sound_server import Recorder, SoundServer  # noqa: E402
import xgame  # noqa: E402

xgame.SCREEN = (1920, 1080)

from first_frames import build_timer, first_frames  # noqa: E402
from proc_counts import cpu_ns, scaled, wakeups  # noqa: E402

COUNTDOWN_S = 3.5
MONSTERS_OUT_S = 5.0


class Desktop:
    """Xvfb, openbox and one program, each stopped by its process id."""

    def __init__(self, program, env):
        self.program, self.extra_env = program, env
        self.server = self.wm = self.proc = None

    def __enter__(self):
        self.server, self.display = start_x_server()
        self.env = dict(os.environ, DISPLAY=self.display, **self.extra_env)
        for name in ("QT_QPA_PLATFORM", "WAYLAND_DISPLAY", "QT_SCALE_FACTOR"):
            self.env.pop(name, None)
        self.home = tempfile.mkdtemp(prefix="spookwick-light-")
        self.wm = subprocess.Popen(["openbox", "--sm-disable"],
                                   env=dict(self.env, HOME=self.home, XDG_CONFIG_HOME=self.home),
                                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        deadline = time.monotonic() + 15
        while "_NET_SUPPORTING_WM_CHECK(WINDOW)" not in subprocess.run(
                ["xprop", "-root", "_NET_SUPPORTING_WM_CHECK"], env=self.env,
                capture_output=True, text=True).stdout:
            if time.monotonic() > deadline:
                raise RuntimeError("openbox did not start")
            time.sleep(0.1)
        self.proc = subprocess.Popen([self.program], env=self.env, stdout=subprocess.DEVNULL,
                                     stderr=subprocess.DEVNULL)
        deadline = time.monotonic() + 20
        self.wid = None
        while self.wid is None:
            if time.monotonic() > deadline or self.proc.poll() is not None:
                raise RuntimeError("%s showed no window" % self.program)
            found = xdotool(self.display, "search", "--onlyvisible", "--pid",
                            str(self.proc.pid)).stdout.split()
            for wid in found:
                if self.size(wid)[0] >= 1000:
                    self.wid = wid
            time.sleep(0.1)
        xdotool(self.display, "windowactivate", "--sync", self.wid)
        return self

    def __exit__(self, *exc):
        stop(self.proc)
        stop(self.wm)
        stop(self.server)
        subprocess.run(["rm", "-rf", self.home])
        return False

    def size(self, wid=None):
        out = subprocess.run(["xwininfo", "-id", wid or self.wid], env=self.env,
                             capture_output=True, text=True).stdout
        g = dict(l.strip().split(":", 1) for l in out.splitlines() if ":" in l)
        self.origin = (int(g["Absolute upper-left X"]), int(g["Absolute upper-left Y"]))
        return (int(g["Width"]), int(g["Height"]))

    def key(self, *keys):
        xdotool(self.display, "key", "--clearmodifiers", *keys)

    def shot(self):
        self.size()
        return Screenshot(self.display, self.origin)


def play(program, kind, full, seconds, sound_server):
    """One run of play; returns a dict of figures."""
    env = {"PULSE_SERVER": sound_server.address, "QT_XCB_NO_MITSHM": "1"}
    with Desktop(program, env) as d:
        time.sleep(1.5)
        if full:
            d.key("F11")
            time.sleep(1.0)
        size = d.size()
        if kind != "floor":
            if kind == "muted":
                d.key("m")
            d.key("alt+s")
            time.sleep(COUNTDOWN_S + MONSTERS_OUT_S)
        else:
            time.sleep(1.0)
        pids = {"prog": d.proc.pid, "x": d.server.pid, "snd": sound_server.process.pid}
        c0 = {k: cpu_ns(p) for k, p in pids.items()}
        w0 = {k: wakeups(p) for k, p in pids.items()}
        t0 = time.monotonic()
        rng = random.Random(3)
        while time.monotonic() - t0 < seconds:
            d.key(rng.choice(["Left", "Right", "Up", "Down"]))
            time.sleep(0.4)
        wall = time.monotonic() - t0
        c1 = {k: cpu_ns(p) for k, p in pids.items()}
        w1 = {k: wakeups(p) for k, p in pids.items()}
        sink_ms = None
        deadline = time.monotonic() + 3
        while kind == "sound" and sink_ms is None and time.monotonic() < deadline:
            # The latency the game's stream set the sink to, read while a stream of it is open.
            if sound_server.game_stream() is not None:
                for line in sound_server.pactl("list", "sinks").stdout.splitlines():
                    if "configured" in line:
                        sink_ms = int(line.split("configured")[1].split()[0]) / 1000.0
            d.key(random.choice(["Left", "Right", "Up", "Down"]))
            time.sleep(0.1)
        alive = True
        if kind != "floor":
            alive = button_face(d.shot(), scaled(QUIT_BUTTON, size), is_magenta)
    fig = {"size": "%dx%d" % size, "alive": alive, "sink_ms": sink_ms}
    for k in pids:
        fig[k + "_cpu"] = 100.0 * (c1[k] - c0[k]) / (wall * 1e9)
        fig[k + "_wake"] = (w1[k] - w0[k]) / wall
    return fig


def latency(program, sound_server, seconds):
    """Cue-to-sink delays in ms, and how many cues were sent."""
    trace = os.path.join(sound_server.dir, "light-cues.trace")
    if os.path.exists(trace):
        os.remove(trace)
    rec = Recorder(sound_server)
    try:
        time.sleep(1.0)
        env = {"PULSE_SERVER": sound_server.address, "QT_XCB_NO_MITSHM": "1",
               "SPOOKWICK_SOUND_TRACE": trace}
        with Desktop(program, env) as d:
            time.sleep(1.5)
            rng = random.Random(5)
            for game in range(3):
                if game:
                    d.key("alt+q")
                    time.sleep(0.5)
                    d.key("alt+n")
                    time.sleep(0.5)
                d.key("alt+s")
                t_end = time.monotonic() + COUNTDOWN_S + seconds / 3
                while time.monotonic() < t_end:
                    d.key(rng.choice(["Left", "Right", "Up", "Down"]))
                    time.sleep(0.2)
            time.sleep(0.5)
        cues = []
        for line in open(trace):
            ms, name = line.split()
            cues.append((float(ms) / 1000, name))
        t0, t1 = cues[0][0] - 0.05, cues[-1][0] + 0.5
        rec.wait_until(t1)
        onsets = rec.onsets(t0, t1, gap=0.015)
    finally:
        rec.stop()
    delays, taken = [], set()
    for o in onsets:
        before = [i for i, (t, _) in enumerate(cues) if t <= o + 0.001]
        if not before:
            continue
        i = before[-1]
        if i in taken or o - cues[i][0] > 0.3:
            continue  # a later note of the same sound, or not a cue's sound
        taken.add(i)
        delays.append(1000.0 * (o - cues[i][0]))
    return delays, len(cues)


def pct(values, q):
    v = sorted(values)
    if not v:
        return float("nan")
    return v[min(len(v) - 1, int(round(q / 100.0 * (len(v) - 1))))]


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--rounds", type=int, default=3)
    parser.add_argument("--seconds", type=float, default=15)
    parser.add_argument("--frames", type=int, default=10, help="first frames per program a round")
    parser.add_argument("--latency-seconds", type=float, default=30)
    parser.add_argument("game")
    parser.add_argument("floor")
    args = parser.parse_args()
    game, floor = os.path.abspath(args.game), os.path.abspath(args.floor)

    tool = build_timer()
    with SoundServer() as server:
        results = []  # (round, kind, full, figures)
        frames = []   # per round: {program: [ms]}
        print("%-5s %-6s %-10s %6s %7s %7s %7s %8s %8s" % (
            "round", "kind", "window", "alive", "prog%", "X%", "snd%", "prog w/s", "snd w/s"))
        for r in range(args.rounds):
            for full in (False, True):
                for kind in ("floor", "muted", "sound"):
                    f = play(floor if kind == "floor" else game, kind, full, args.seconds, server)
                    results.append((r, kind, full, f))
                    print("%-5d %-6s %-10s %6s %7.2f %7.2f %7.2f %8.1f %8.1f" % (
                        r + 1, kind, f["size"], "yes" if f["alive"] else "OVER", f["prog_cpu"],
                        f["x_cpu"], f["snd_cpu"], f["prog_wake"], f["snd_wake"]))
                    sys.stdout.flush()
            t = first_frames([floor, game], args.frames, tool, {"PULSE_SERVER": server.address})
            frames.append(t)
            print("      first frame, ms: floor median %.1f (%.1f-%.1f), game median %.1f "
                  "(%.1f-%.1f)" % (statistics.median(t[floor]), min(t[floor]), max(t[floor]),
                                   statistics.median(t[game]), min(t[game]), max(t[game])))
            sys.stdout.flush()

        def fig(r, kind, full, key):
            for rr, k, fu, f in results:
                if (rr, k, fu) == (r, kind, full):
                    return f[key]
            return float("nan")

        print("\npaired by round:")
        for r in range(args.rounds):
            muted_floor = fig(r, "muted", False, "prog_cpu") / fig(r, "floor", False, "prog_cpu")
            full_win = fig(r, "muted", True, "prog_cpu") / fig(r, "muted", False, "prog_cpu")
            floor_full = fig(r, "floor", True, "prog_cpu") / fig(r, "floor", False, "prog_cpu")
            # The sound server's own cost with no client is the floor run's figure.
            sound_pts = [(fig(r, "sound", fu, "prog_cpu") + fig(r, "sound", fu, "snd_cpu")) -
                         (fig(r, "muted", fu, "prog_cpu") + fig(r, "muted", fu, "snd_cpu"))
                         for fu in (False, True)]
            sound_pts_idle = [(fig(r, "sound", fu, "prog_cpu") + fig(r, "sound", fu, "snd_cpu")) -
                              (fig(r, "muted", fu, "prog_cpu") + fig(r, "floor", fu, "snd_cpu"))
                              for fu in (False, True)]
            srv_wake = [fig(r, "sound", fu, "snd_wake") - fig(r, "floor", fu, "snd_wake")
                        for fu in (False, True)]
            srv_wake_muted = [fig(r, "muted", fu, "snd_wake") - fig(r, "floor", fu, "snd_wake")
                              for fu in (False, True)]
            ff = frames[r]
            print("  round %d, windowed / full screen:" % (r + 1))
            print("    muted / floor               %.2fx / %.2fx" % (
                muted_floor, fig(r, "muted", True, "prog_cpu") / fig(r, "floor", True, "prog_cpu")))
            print("    full / windowed             muted %.2fx, floor %.2fx" % (full_win,
                                                                         floor_full))
            print("    game + sound server, sound on, over muted play: +%.2f / +%.2f points "
                  "(over the muted game beside an idle server: +%.2f / +%.2f)" % (
                      sound_pts[0], sound_pts[1], sound_pts_idle[0], sound_pts_idle[1]))
            print("    sound server wake-ups/s for the game's stream (over its idle rate): "
                  "sound on %.0f / %.0f, muted %.0f / %.0f" % (
                      srv_wake[0], srv_wake[1], srv_wake_muted[0], srv_wake_muted[1]))
            print("    first frame game / floor    %.2fx (medians %.1f / %.1f ms)" % (
                statistics.median(ff[game]) / statistics.median(ff[floor]),
                statistics.median(ff[game]), statistics.median(ff[floor])))
        sys.stdout.flush()

        sinks = [f["sink_ms"] for _, k, _, f in results if k == "sound" and f["sink_ms"]]
        sink_ms = max(sinks) if sinks else 0.0
        delays, sent = latency(game, server, args.latency_seconds)
        print("\ncue to sink, ms, %d of %d cues matched to an onset (a cue whose sound starts "
              "while another still sounds has no onset of its own):" % (len(delays), sent))
        if delays:
            print("  min %.1f  p50 %.1f  p90 %.1f  p95 %.1f  p99 %.1f  max %.1f" % (
                min(delays), pct(delays, 50), pct(delays, 90), pct(delays, 95), pct(delays, 99),
                max(delays)))
            # The recorder makes the null sink pass every millisecond; in play the game's stream
            # sets it to pass every sink_ms, and a sound card holds that much more.
            print("  the sink's latency in play, set by the game's stream: %.1f ms; cue to sink "
                  "with it added, p95 %.1f, max %.1f" % (sink_ms, pct(delays, 95) + sink_ms,
                                                      max(delays) + sink_ms))
            edges = [-5, 0, 5, 10, 15, 20, 25, 30, 35, 40, 50, 75, 100, 300]
            hist = ["%d-%d: %d" % (a, b, sum(1 for v in delays if a <= v < b))
                    for a, b in zip(edges, edges[1:])]
            print("  " + ", ".join(h for h in hist if not h.endswith(": 0")))
    return 0


if __name__ == "__main__":
    sys.exit(main())
