#!/usr/bin/env python3
"""The built game heard through a screen reader: Orca (Debian's orca) runs on an AT-SPI bus and an
X server of the test's own, its speech going to its debug log only (no speech server is started:
the log's SPEECH OUTPUT lines are what it would say), and the game is played as a player would.
The game is started without QT_LINUX_ACCESSIBILITY_ALWAYS_ON: Qt's bridge comes on because a
screen reader says it runs.

Checked, each in the log once per event:
  the countdown's 3, 2, 1 and Go!; the score, spoken at a calm pace while the boy eats;
  "Paused!" with the score with F12 and the resume with F12 again, and nothing else while the
  game stands paused; F1: the help
  named as a dialog and its first line, and Down reads its next lines one by one, as the help has
  them; Esc back in the maze; a life lost with the lives left; Alt+Q: "Game over!" with the final
  score and the new hi-score. The whole transcript is kept as orca-speech.txt with the
  screenshots.

Usage: real_window_orca.py PATH/TO/spookwick [SHOTS_DIR]
Needs SPOOKWICK_ROUTE (the route planner) for the walk to the monsters. Exit status 0 pass,
1 fail, 77 skip (no Xvfb, D-Bus, AT-SPI or orca installed, or an Orca of this user running
already: Orca refuses to start a second time for a user).
"""

import os
import re
import shutil
import signal
import subprocess
import sys
import tempfile
import termios
import threading
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "kit"))
from xgame import (start_script, BUS_LAUNCHER, LIVES_VALUE, SCORE_VALUE, SKIP, AccessibilityBuses,  # noqa: E402
                   Failure, Game, Grabber, check_tools, find_game_window, start_x_server, stop)
import play as games  # noqa: E402

SPOKEN = re.compile(r"^(\d\d:\d\d:\d\d\.\d+) - SPEECH OUTPUT: '(.*)'(?: voice=\S+)?\s*(?:\{.*\})?\s*$")
SCORE_PACE = 5.0  # the game speaks the score at most this often (s of game time)


class Orca:
    """Orca with a preferences folder of its own, its debug log in `folder`; stopped by its
    process group's id.

    Orca writes its debug log through Python's file buffer, in blocks, unless the file is a
    terminal, where it goes line by line. So it writes to a pseudo-terminal, and a thread copies
    what comes out of it into the log as it comes."""

    def __init__(self, folder):
        self.folder = folder
        self.log = os.path.join(folder, "orca-debug.log")
        master, slave = os.openpty()
        attrs = termios.tcgetattr(slave)
        attrs[1] &= ~termios.OPOST  # newlines as they are
        attrs[3] &= ~termios.ECHO
        termios.tcsetattr(slave, termios.TCSANOW, attrs)
        terminal = os.ttyname(slave)
        self.out = open(os.path.join(folder, "orca-output.txt"), "w")
        self.copier = threading.Thread(target=self._copy, args=(master,), daemon=True)
        self.copier.start()
        env = dict(os.environ, HOME=folder, XDG_CONFIG_HOME=os.path.join(folder, "config"),
                   XDG_DATA_HOME=os.path.join(folder, "data"),
                   XDG_CACHE_HOME=os.path.join(folder, "cache"),
                   # No speech server: Orca logs what it says and finds nothing to start.
                   SPEECHD_CMD=os.path.join(folder, "no-speech-dispatcher"),
                   SPEECHD_ADDRESS="unix_socket:" + os.path.join(folder, "speechd.sock"))
        self.process = subprocess.Popen(
            ["orca", "--debug-file", terminal, "-u", os.path.join(folder, "prefs")], env=env,
            stdout=self.out, stderr=subprocess.STDOUT, start_new_session=True)
        self.slave = slave  # held open until Orca stops: a terminal no one holds hangs up
        self.wait_for("Orca to start", lambda said: "Screen reader on." in said, 30)

    def _copy(self, master):
        with open(self.log, "wb") as out:
            while True:
                try:
                    chunk = os.read(master, 65536)
                except OSError:  # the terminal closed with Orca
                    break
                if not chunk:
                    break
                out.write(chunk)
                out.flush()
        os.close(master)

    def said(self):
        """What Orca has said so far, as (seconds since midnight, words)."""
        out = []
        try:
            with open(self.log, errors="replace") as f:
                for line in f:
                    m = SPOKEN.match(line.rstrip("\n"))
                    if m:
                        h, mi, s = m.group(1).split(":")
                        out.append((int(h) * 3600 + int(mi) * 60 + float(s), m.group(2).strip()))
        except FileNotFoundError:
            pass
        return out

    def words(self, since=0):
        return [w for _, w in self.said()[since:]]

    def mark(self):
        return len(self.said())

    def wait_for(self, what, done, timeout, since=0):
        deadline = time.monotonic() + timeout
        while True:
            if self.process.poll() is not None:
                with open(self.out.name) as f:
                    tail = f.read().strip().splitlines()[-3:]
                raise Failure("Orca exited with status %d: %s" % (self.process.returncode,
                                                                  " | ".join(tail)))
            said = self.words(since)
            if done(said):
                return said
            if time.monotonic() > deadline:
                raise Failure("timed out waiting for %s; Orca said %s" % (what, said[-12:]))
            time.sleep(0.1)

    def stop(self):
        try:
            os.killpg(self.process.pid, signal.SIGTERM)
        except ProcessLookupError:
            pass
        stop(self.process)
        os.close(self.slave)
        self.copier.join(timeout=5)


def other_orca():
    """Whether an Orca of this user runs, which would make ours refuse to start."""
    found = subprocess.run(["pgrep", "-u", str(os.getuid()), "-x", "orca"],
                           capture_output=True, text=True)
    return bool(found.stdout.split())


class GameOn(Game):
    """The game on an X server already running (the one Orca and the AT-SPI bus know)."""

    def __init__(self, game_path, shots_dir, display):
        super().__init__(game_path, shots_dir)
        self.given = display

    def __enter__(self):
        self.server, self.display = None, self.given
        env = dict(os.environ, DISPLAY=self.display)
        for name in ("QT_QPA_PLATFORM", "WAYLAND_DISPLAY", "QT_SCALE_FACTOR",
                     "QT_LINUX_ACCESSIBILITY_ALWAYS_ON"):
            env.pop(name, None)
        self.game = subprocess.Popen([self.game_path], env=env, stdout=subprocess.DEVNULL,
                                     stderr=subprocess.DEVNULL)
        self.wid, self.origin = find_game_window(self.display, self.game, self.client)
        self.grabber = Grabber(self.display, self.origin)
        return self


def notice(words):
    """The words of a notification Orca spoke ("notification Paused!" -> "Paused!"), or None."""
    return words[len("notification "):] if words.startswith("notification ") else None


def notices(said):
    """The notifications' words, without the full stop Orca ends a text with where it ends in a
    letter or digit."""
    out = []
    for n in map(notice, said):
        if n is not None:
            out.append(n[:-1] if n.endswith(".") and n[-2:-1].isalnum() else n)
    return out


def expect(problems, ok, message):
    if not ok:
        problems.append(message)


def play(game, orca):
    problems = []
    game.focus()
    orca.wait_for("the window and its Start button", lambda s: "Start push button." in s, 20)
    expect(problems, "Spookwick frame." in orca.words(), "the window was not spoken as a frame: %s"
           % orca.words())

    # The countdown: 3, 2, 1, each once, then play in the maze.
    at = orca.mark()
    p = games.Play(game)
    p.start()
    time.sleep(0.5)
    said = orca.words(at)
    expect(problems, notices(said) == ["3", "2", "1", "Go!"],
           "the countdown was spoken %s, not 3, 2, 1, Go!" % notices(said))
    expect(problems, "Maze." in said, "the key target was not spoken by its name: %s" % said)

    # The score while the boy eats along his row: spoken, at most every few seconds.
    at = orca.mark()
    walk = time.monotonic()
    game.key("Right")
    orca.wait_for("the score to be spoken", lambda s: any(
        (notice(w) or "").startswith("Score: ") for w in s), 10, at)
    games.stands_still(p, 15)
    time.sleep(SCORE_PACE + 1)
    scores = [n for n in notices(orca.words(at)) if n.startswith("Score: ")]
    spent = time.monotonic() - walk
    on_screen = p.number(game.shot(), SCORE_VALUE)
    expect(problems, 1 <= len(scores) <= 1 + spent / SCORE_PACE,
           "the score was spoken %d times in %.1f s: %s" % (len(scores), spent, scores))
    expect(problems, scores and scores[-1] == "Score: %d" % on_screen,
           "the score last spoken %s, the screen %d" % (scores[-1:], on_screen))
    values = [int(s[len("Score: "):]) for s in scores]
    expect(problems, values == sorted(set(values)), "the score was spoken again unchanged: %s"
           % scores)
    print("the score spoken %s while the boy ate for %.1f s" % (scores, spent))

    # Pause and resume: each once; nothing but the key's name while paused.
    at = orca.mark()
    score = on_screen  # the boy stands still at the wall
    game.key("F12")
    orca.wait_for("Paused!", lambda s: notices(s), 5, at)
    time.sleep(2.0)
    game.key("F12")
    orca.wait_for("the resume", lambda s: len(notices(s)) >= 2, 5, at)
    time.sleep(0.5)
    said = orca.words(at)
    expect(problems, notices(said) == ["Paused! Score: %d" % score, "Resumed"],
           "pause and resume were spoken %s" % notices(said))
    expect(problems, all(w == "F12" or notice(w) for w in said),
           "while paused Orca said %s" % said)

    # The help: named, its first line, then line by line with Down; Esc back to the maze.
    at = orca.mark()
    game.key("F1")
    said = orca.wait_for("the help's first line", lambda s: "How to play." in s, 5, at)
    expect(problems, any(w.startswith("Spookwick help dialog") for w in said),
           "the help was not spoken as a dialog: %s" % said)
    expect(problems, [n.split(" Score")[0] for n in notices(said)] == ["Paused!"],
           "F1 spoke %s, not Paused!" % notices(said))
    lines = []
    for i in range(3):
        before = orca.mark()
        game.key("Down")
        said = orca.wait_for("the help's next line", lambda s: any(
            len(w) > 20 for w in s), 5, before)
        lines.append(max(said, key=len))
    print("the help read with Down: %s" % [line[:60] for line in lines])
    expect(problems, lines[0].startswith("You are the boy.") and "1 point" in lines[0],
           "the help's second line was read %r" % lines[0])
    expect(problems, lines[1].startswith("Four monsters") and lines[2].startswith("The maze is "
                                                                                   "never cleared"),
           "the help's next lines were read %s" % lines[1:])
    before = orca.mark()
    game.key("Escape")
    orca.wait_for("the maze again after Esc", lambda s: "Maze." in s, 5, before)
    game.key("F12")  # play on
    orca.wait_for("the resume after the help", lambda s: "Resumed" in notices(s), 5, before)

    # A life lost: the boy stands on the pen's exit cell until a monster comes out onto him.
    at = orca.mark()
    hunt = time.monotonic()
    if p.lives() == 3:
        route = games.Route()
        exit_cell = games.cell_of(games.EXIT_CELL)
        above = (exit_cell[0], exit_cell[1] - 1)
        for _ in range(3):
            if p.lives() != 3:
                break
            if games.steer(p, route, above, time.monotonic() + 30) and \
                    games.stands_still(p, 5) == games.twips(above):
                game.key("Down")
                break
            games.stands_still(p, 10)
        deadline = time.monotonic() + 150
        while p.lives() == 3:
            if time.monotonic() > deadline:
                raise Failure("no monster caught the boy in 150 s")
            time.sleep(0.2)
    orca.wait_for("the life lost", lambda s: any("Life lost" in n for n in notices(s)), 5, at)
    time.sleep(1.0)
    lost = [n for n in notices(orca.words(at)) if "Life lost" in n]
    expect(problems, lost == ["Life lost. Lives: 2"], "the death was spoken %s" % lost)
    print("the life lost spoken %s (%.0f s of hunting)" % (lost, time.monotonic() - hunt))

    # Game over: the final score and the new hi-score, once.
    time.sleep(2.0)  # the boy back on his feet
    at = orca.mark()
    game.key("alt+q")
    orca.wait_for("game over", lambda s: any("Game over!" in n for n in notices(s)), 5, at)
    time.sleep(1.0)
    over = [n for n in notices(orca.words(at)) if "Game over!" in n or "hi-score" in n]
    # The final score, and the same as the new hi-score (the first game's), at least what was
    # spoken before.
    m = re.fullmatch(r"Game over! Score: (\d+)\. New hi-score: (\d+)", over[0]) \
        if len(over) == 1 else None
    expect(problems, m is not None and m.group(1) == m.group(2) and
           int(m.group(1)) >= max(values + [score]),
           "the game's end was spoken %s, not once as Game over! with the score and the new "
           "hi-score" % over)
    return problems


def main():
    status, game_path, shots = start_script(__doc__, ("dbus-daemon", "dbus-send", "orca"))
    if status is not None:
        return status
    if not os.path.exists(BUS_LAUNCHER):
        print("SKIP: at-spi2-core is not installed")
        return SKIP
    if other_orca():
        print("SKIP: an Orca of this user runs already (a screen reader in use, or another test),"
              " and Orca starts only once per user")
        return SKIP
    if shots is None:
        shots = tempfile.mkdtemp(prefix="spookwick-orca-")
    os.makedirs(shots, exist_ok=True)
    folder = tempfile.mkdtemp(prefix="spookwick-orca-run-")
    server = orca = None
    saved = os.environ.get("DISPLAY")
    try:
        # The X server first: the AT-SPI registry reads the keyboard there for Orca.
        server, display = start_x_server()
        os.environ["DISPLAY"] = display
        with AccessibilityBuses():
            orca = Orca(folder)
            try:
                with GameOn(game_path, shots, display) as game:
                    try:
                        problems = play(game, orca)
                    except Failure as e:
                        try:
                            game.keep(game.shot(), "failure")
                        except Exception:
                            pass
                        problems = [str(e)]
            finally:
                said = orca.said()
                with open(os.path.join(shots, "orca-speech.txt"), "w") as f:
                    for t, words in said:
                        f.write("%9.3f  %s\n" % (t - said[0][0] if said else 0, words))
                shutil.copy(orca.log, os.path.join(shots, "orca-debug.log"))
                orca.stop()
    except Failure as e:
        problems = [str(e)]
    finally:
        stop(server)
        if saved is None:
            os.environ.pop("DISPLAY", None)
        else:
            os.environ["DISPLAY"] = saved
        shutil.rmtree(folder, ignore_errors=True)
    if problems:
        print("FAIL: %s (Orca's words and log in %s)" % ("; ".join(problems), shots),
              file=sys.stderr)
        return 1
    print("PASS (Orca's words in %s)" % os.path.join(shots, "orca-speech.txt"))
    return 0


if __name__ == "__main__":
    sys.exit(main())
