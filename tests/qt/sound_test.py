#!/usr/bin/env python3
"""The game's sound in its real window, heard through a real sound server: a PulseAudio server of
the test's own (its own runtime folder and socket, a null sink), the game's output recorded from
the sink's monitor with parec while a scripted game runs under Xvfb.

Checked on the recording:
  - the title screen is silent and the game has no stream playing there (none open, or corked);
  - the countdown: a tone at Alt+S and one a second later for 2 and 1, a higher one at play's
    start, each at its pitch;
  - candies: the boy walks right along row 9 and every candy he eats is a blip;
  - pause: a click, then silence, no stream playing, until resume's click;
  - M: the title says "Spookwick (muted)" and a pause and resume are not heard; M again and
    they are;
  - faults: the server frozen (SIGSTOP) for 10 s while keys go in: the game goes on, and none
    of the sounds due while it was frozen is heard late once it resumes; the server stopped and
    started again during play: the next sounds are heard from the new server;
  - game over: its jingle, then silence;
  - a thousand Start / Quit / New cycles with sound on against this server (the cycles test
    binary, when given), nothing piling up; and again with a server that has no sink and with no
    server at all: silent play and one line at most.
The delay from each cue to its sound at the sink is printed: from the moment the game handed
the cue to its output (the game writes it to SPOOKWICK_SOUND_TRACE, on the monotonic clock that
this test reads too) to the moment the first loud sample of it reached the recorder, which
includes the recorder's own delay of a millisecond or two.

Usage: sound_test.py PATH/TO/spookwick [PATH/TO/spookwick_sound_cycles_tests]
Exit status 0 pass, 1 fail, 77 skip (no Xvfb, PulseAudio or parec, or the server cannot start).
Everything the test starts it stops, by process id.
"""

import os
import signal
import subprocess
import sys
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "kit"))

from xgame import (SKIP, START_BUTTON, Failure, Game, button_face, check_tools,  # noqa: E402
                   is_green, xdotool)
from sound_server import LOUD, RATE, START, Recorder, SoundServer  # noqa: E402

PAUSE_LABEL_CHECK = None


def skip(message):
    print("SKIP: " + message)
    sys.exit(SKIP)



def wait_for(test, what, timeout=5.0):
    deadline = time.monotonic() + timeout
    while not test():
        if time.monotonic() > deadline:
            raise Failure("timed out waiting for " + what)
        time.sleep(0.05)


def key(game, *keys):
    """Sends keys; returns the time xdotool came back, when the X server had them."""
    game.key(*keys)
    return time.monotonic()


def sound_at(rec, t, what, within=0.25):
    """The onset of the sound due at t (a key's time, or when the game's clock says)."""
    rec.wait_until(t + within + 0.05)
    found = rec.onsets(t - 0.02, t + within)
    if not found:
        raise Failure("no sound for %s within %d ms (peak %d)" %
                      (what, within * 1000, rec.peak(t - 0.02, t + within)))
    return found[0]


def silent(rec, t0, t1, what):
    rec.wait_until(t1 + 0.05)
    peak = rec.peak(t0, t1)
    if peak > 0:
        raise Failure("%s is not silent: peak %d between %.2f and %.2f s" %
                      (what, peak, t0 - START, t1 - START))


def near(value, want, tolerance, what):
    if abs(value - want) > tolerance:
        raise Failure("%s: %.0f, not %.0f within %.0f" % (what, value, want, tolerance))


def title_is(game, title):
    found = xdotool(game.display, "search", "--name", "^%s$" % title.replace("(", "\\(")
                    .replace(")", "\\)"))
    return game.wid in found.stdout.split()


def traced(path):
    """(monotonic seconds, cue name) of every cue the game sent to its output."""
    found = []
    if os.path.exists(path):
        for line in open(path):
            ms, name = line.split()
            found.append((float(ms) / 1000, name))
    return found


def delay(trace, cue, onset):
    """Seconds from the last `cue` the game sent before `onset` to `onset`."""
    sent = [t for t, name in trace if name == cue and t <= onset + 0.001]
    if not sent:
        raise Failure("the game's trace has no %s before the sound heard for it" % cue)
    return onset - sent[-1]


def no_device(cycles_path, server):
    """The cycles again with a server that has no sink at all, and with no server: silent
    play, at most one line said about it."""
    bare = SoundServer(sink=False)
    try:
        if not bare.start():
            raise Failure("a PulseAudio server without a sink did not start")
        for what, address in (("a server without a sink", bare.address),
                              ("no server", "unix:" + os.path.join(bare.dir, "nothing-here"))):
            env = dict(server.env(), QT_QPA_PLATFORM="offscreen", PULSE_SERVER=address)
            done = subprocess.run([cycles_path], env=env, capture_output=True, text=True,
                                  timeout=120)
            said = [line for line in done.stderr.splitlines() if line.startswith("spookwick:")]
            print("cycles with %s: %s" % (what, said[0] if said else "nothing said"))
            if done.returncode != 0:
                raise Failure("the sound cycles failed with %s:\n%s" % (what, done.stdout[-2000:]))
            if len(said) > 1:
                raise Failure("with %s the game said %d lines about it" % (what, len(said)))
    finally:
        bare.stop()
        bare.remove()


def run(game_path, cycles_path):
    server = SoundServer()
    rec = None
    heard = []  # (cue, onset)
    trace_path = os.path.join(server.dir, "cues.trace")
    try:
        if not server.start():
            skip("the PulseAudio server could not start (log: %s)" %
                 open(os.path.join(server.dir, "server.log")).read()[-400:].strip())
        rec = Recorder(server)
        # The null sink renders in blocks as long as the smallest latency anyone asked for; give
        # it a moment to take the recorder's.
        time.sleep(2.5)
        os.environ["PULSE_SERVER"] = server.address
        os.environ["SPOOKWICK_SOUND_TRACE"] = trace_path
        with Game(game_path) as g:
            wait_for(lambda: button_face(g.shot(), START_BUTTON, is_green), "the title screen")
            wait_for(server.game_connected, "the game to connect to the server", 5)
            t = time.monotonic()
            time.sleep(1.0)
            if not server.idle():
                raise Failure("on the title screen the game's stream plays")
            silent(rec, t, t + 1.0, "the title screen")

            # The countdown: 3 at the key, 2 and 1 a second apart, then the start of play.
            g.focus()
            t_start = key(g, "alt+s")
            three = sound_at(rec, t_start, "the countdown's 3")
            heard.append(("count3", three))
            near(rec.pitch(three + 0.01), 440, 30, "the countdown's tone (Hz)")
            for n, (what, hz) in enumerate((("2", 440), ("1", 440), ("go", 880)), start=1):
                onset = sound_at(rec, three + n, "the countdown's " + what, within=0.15)
                near((onset - three) * 1000, n * 1000, 60, "ms from 3 to " + what)
                heard.append(("count" + what if what != "go" else "go", onset))
                near(rec.pitch(onset + 0.01), hz, 40, "the tone of " + what + " (Hz)")

            # Candies: right from the start spot along row 9, one blip a candy.
            time.sleep(0.8)
            t_walk = key(g, "Right")
            time.sleep(2.0)
            blips = rec.onsets(t_walk, t_walk + 2.0)
            if len(blips) < 4:
                raise Failure("%d candy blips in 2 s of walking right along row 9" % len(blips))
            for b in blips[:4]:
                hz = rec.pitch(b + 0.004, 0.03)
                if not (900 < hz < 1450):
                    raise Failure("a candy blip at %.0f Hz" % hz)
                heard.append(("candy", b))

            # Pause: its click, then silence and no stream playing; resume: its click.
            t_pause = key(g, "F12")
            heard.append(("pause", sound_at(rec, t_pause, "the pause click")))
            wait_for(server.idle, "the stream to stop while paused", 2)
            silent(rec, t_pause + 0.1, t_pause + 2.5, "the paused game")
            t_resume = key(g, "F12")
            heard.append(("resume", sound_at(rec, t_resume, "the resume click")))

            # M: muted, title says so, a pause is not heard; M again, and it is.
            key(g, "m")
            wait_for(lambda: title_is(g, "Spookwick (muted)"), "the muted title", 3)
            time.sleep(0.5)  # let the walk's last blips end
            t = key(g, "F12")
            time.sleep(0.3)
            key(g, "F12")
            silent(rec, t - 0.01, t + 1.0, "pause and resume while muted")
            key(g, "m")
            wait_for(lambda: title_is(g, "Spookwick"), "the plain title again", 3)
            t = key(g, "F12")
            sound_at(rec, t, "the pause click after unmuting")

            # The server frozen for 10 s while the game goes on (resume, play, pause, resume,
            # play, pause): keys still reach the game at once, and once the server resumes none
            # of the sounds due while it was frozen is heard late; nothing is due then.
            time.sleep(0.3)
            cues_before = len(traced(trace_path))
            server.process.send_signal(signal.SIGSTOP)
            try:
                t_frozen = time.monotonic()
                for at in (0.5, 3.0, 5.5, 8.0):
                    time.sleep(max(0.0, t_frozen + at - time.monotonic()))
                    key(g, "F12")
                g.alive()
                t0 = time.monotonic()
                g.shot()
                if time.monotonic() - t0 > 5:
                    raise Failure("the game's window took long to answer while the server hung")
                time.sleep(max(0.0, t_frozen + 10 - time.monotonic()))
            finally:
                server.process.send_signal(signal.SIGCONT)
            t_thawed = time.monotonic()
            due = traced(trace_path)[cues_before:]
            rec.wait_until(t_thawed + 3.05)
            late = rec.onsets(t_thawed, t_thawed + 3.0)
            _, after = rec.between(t_thawed, t_thawed + 3.0)
            loud_ms = sum(1 for v in after if abs(v) > LOUD) * 1000 / RATE
            print("a 10 s freeze of the server: %d cues sent to the output while it was frozen "
                  "(%s); after it resumed %d onsets, %.0f ms of sound"
                  % (len(due), ", ".join(sorted({name for _, name in due})), len(late), loud_ms))
            if not due:
                raise Failure("no cue was sent while the server was frozen")
            if late:
                raise Failure("%d sounds heard late, after the frozen server resumed, the first "
                              "%.2f s after" % (len(late), late[0] - t_thawed))
            time.sleep(0.5)

            # The server stopped and started again during play: the game goes on, and its next
            # sounds come out of the new server.
            rec.stop()
            server.stop()
            time.sleep(0.3)
            for _ in range(4):
                key(g, "F12")
                time.sleep(0.15)
            g.alive()
            if not server.start():
                raise Failure("the PulseAudio server did not start a second time")
            rec = Recorder(server)
            time.sleep(2.5)
            t = key(g, "F12")
            sound_at(rec, t, "the first sound after the server came back", within=0.5)
            time.sleep(0.5)
            t = key(g, "F12")
            sound_at(rec, t, "the second sound after the server came back")

            # Game over: its jingle, then silence and the stream idle.
            time.sleep(0.5)
            t = key(g, "alt+q")
            sound_at(rec, t, "game over")
            time.sleep(2.0)
            wait_for(server.idle, "the stream to stop after game over", 2)
            silent(rec, t + 1.5, t + 3.0, "the game-over screen")
            g.alive()

        trace = traced(trace_path)
        delays = [(cue, delay(trace, cue, onset) * 1000) for cue, onset in heard]
        del os.environ["SPOOKWICK_SOUND_TRACE"]

        if cycles_path:
            env = dict(server.env(), QT_QPA_PLATFORM="offscreen", SPOOKWICK_EXPECT_SOUND="1")
            done = subprocess.run([cycles_path], env=env, capture_output=True, text=True,
                                  timeout=120)
            summary = [line for line in done.stdout.splitlines() if line.startswith("sound ")]
            print("cycles against the test's server: " + (summary[0] if summary else "?"))
            if done.returncode != 0:
                raise Failure("the sound cycles failed against the test's server:\n" +
                              done.stdout[-2000:])
            no_device(cycles_path, server)
    except Failure as e:
        print("FAIL: %s" % e, file=sys.stderr)
        return 1
    finally:
        if rec is not None:
            rec.stop()
        server.stop()
        server.remove()
    ms = sorted(d for _, d in delays)
    print("delay from cue to sound at the sink, ms: " +
          ", ".join("%s %.1f" % (cue, d) for cue, d in delays))
    print("delay over %d cues: min %.1f ms, median %.1f ms, max %.1f ms" %
          (len(ms), ms[0], ms[len(ms) // 2], ms[-1]))
    return 0


def main():
    if len(sys.argv) < 2:
        print(__doc__, file=sys.stderr)
        return 2
    skipped = check_tools("pulseaudio", "parec", "pactl")
    if skipped is not None:
        return skipped
    return run(sys.argv[1], sys.argv[2] if len(sys.argv) > 2 else None)


if __name__ == "__main__":
    sys.exit(main())
