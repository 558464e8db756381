#!/usr/bin/env python3
"""The built game as a screen reader meets it, through Qt's accessibility bridge on an AT-SPI bus
of the test's own: a D-Bus session bus (dbus-daemon), the accessibility bus and its registry
(at-spi2-core's bus launcher), a bare X server, and the game run with
QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1. The tree is read with pyatspi, as a screen reader reads it.

Checked: the window is a frame named Spookwick; the score, lives and hi-score are texts named for
what they are, each reading its value with its name ("Score: 10"), shown while the board shows
them; the countdown's digit, the
pause message and "Game over!" show only while the board shows them; a candy changes the score's
text and a death the lives', each change one text event (the value replaced), as the numbers on
the screen say; in play the focus is on an object named Maze; what is to be spoken (the
countdown, pause and resume, the life lost, game over with the hi-score) comes as notifications
shown once each; and while nothing changes, no event comes at all.

Usage: real_window_access.py PATH/TO/spookwick [SCREENSHOT_DIR]
Needs SPOOKWICK_ROUTE (the route planner) for the walk to the monsters. Exit status 0 pass,
1 fail, 77 skip (no Xvfb, D-Bus, AT-SPI or pyatspi installed).
"""

import os
import signal
import sys
import time

SYSTEM_PYTHON = "/usr/bin/python3"
try:
    import pyatspi
    from gi.repository import GLib
except ImportError:
    # Debian's pyatspi is a module of the system's Python; another Python (a virtual
    # environment, pyenv) hands the test on to it.
    if os.path.exists(SYSTEM_PYTHON) and not os.environ.get("SPOOKWICK_SYSTEM_PYTHON"):
        os.execve(SYSTEM_PYTHON, [SYSTEM_PYTHON] + sys.argv,
                  dict(os.environ, SPOOKWICK_SYSTEM_PYTHON="1"))
    print("SKIP: python3-pyatspi is not installed")
    sys.exit(77)

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "kit"))
from xgame import (start_script, BUS_LAUNCHER, LIVES_VALUE, SCORE_VALUE, SKIP, AccessibilityBuses,  # noqa: E402
                   Failure, Game, check_tools)
from play import EXIT_CELL, Play, Route, cell_of, stands_still, steer, twips  # noqa: E402

TEXTS = ("Score", "Lives", "Hi-score", "Countdown", "Pause", "Game over")


class Reader:
    """The game's accessible tree and the events it raises, as a screen reader gets them."""

    def __init__(self):
        self.events = []
        pyatspi.Registry.registerEventListener(
            self.heard, "object:text-changed", "object:state-changed:showing")
        self.context = GLib.MainContext.default()

    def heard(self, event):
        try:
            name = event.source.name
        except Exception:  # an object already gone
            name = None
        try:
            role = event.source.getRole()
        except Exception:
            role = None
        self.events.append((time.monotonic(), event.type, name, event.any_data, role))

    def pump(self, seconds=0.0):
        """Takes in the events that arrived, for `seconds` at least."""
        end = time.monotonic() + seconds
        while True:
            while self.context.iteration(False):
                pass
            if time.monotonic() >= end:
                return
            time.sleep(0.02)

    def find_app(self, timeout=20):
        deadline = time.monotonic() + timeout
        while time.monotonic() < deadline:
            for app in pyatspi.Registry.getDesktop(0):
                if app is not None and app.name == "spookwick":
                    self.app = app
                    return app
            time.sleep(0.2)
        raise Failure("no application named spookwick on the AT-SPI bus")

    def node(self, name):
        found = pyatspi.findDescendant(self.app, lambda a: a is not None and a.name == name)
        if found is None:
            raise Failure("no accessible object named %r" % name)
        return found

    def text(self, name):
        n = self.node(name)
        if n.getRole() != pyatspi.ROLE_LABEL:
            raise Failure("%s is a %s, not a text" % (name, n.getRoleName()))
        return n.queryText().getText(0, -1)

    def showing(self, name):
        return self.node(name).getState().contains(pyatspi.STATE_SHOWING)

    def inserted(self, name, since=0.0):
        """The texts inserted into `name` since a time, in order."""
        return [data for t, kind, who, data, _ in self.events
                if who == name and kind == "object:text-changed:insert" and t >= since]

    def notices(self, since=0.0):
        """The words of the notifications since a time: the texts put into them (an event's
        source is named only when it is taken in, after later words may have renamed it)."""
        return [data for t, kind, who, data, role in self.events
                if role == pyatspi.ROLE_NOTIFICATION and kind == "object:text-changed:insert"
                and t >= since]

    def text_events(self, since):
        return [e[:4] for e in self.events
                if e[1].startswith("object:text-changed") and e[0] >= since]

    def wait(self, what, done, timeout):
        deadline = time.monotonic() + timeout
        while not done():
            if time.monotonic() > deadline:
                raise Failure("timed out waiting for " + what)
            self.pump(0.05)


def expect(problems, ok, message):
    if not ok:
        problems.append(message)


def play(game):
    reader = Reader()
    reader.find_app()
    problems = []

    frame = reader.app.getChildAtIndex(0)
    expect(problems, frame.getRole() == pyatspi.ROLE_FRAME and frame.name == "Spookwick",
           "the window is a %s named %r, not a frame named Spookwick"
           % (frame.getRoleName(), frame.name))

    # The title screen shows no figures yet, no message and no button but Start.
    for name in ("Score", "Lives", "Hi-score", "Countdown", "Pause", "Game over", "Quit",
                 "New game"):
        expect(problems, not reader.showing(name), "on the title, %s is shown" % name)
    expect(problems, reader.showing("Start"), "on the title, Start is not shown")

    # The countdown: its digit shows, counts down one event a digit, and goes.
    began = time.monotonic()
    p = Play(game)
    p.start()
    reader.pump(0.3)
    expect(problems, reader.inserted("Countdown", began) == ["2", "1"],
           "the countdown's text events: %s, not 2 then 1" % reader.inserted("Countdown", began))
    expect(problems, reader.notices(began) == ["3", "2", "1", "Go!"],
           "the countdown's notifications: %s, not 3, 2, 1, Go!" % reader.notices(began))
    for name, value in (("Score", "Score: 0"), ("Lives", "Lives: 3")):
        expect(problems, reader.text(name) == value and reader.showing(name),
               "in play %s reads %r (showing: %s), not %r"
               % (name, reader.text(name), reader.showing(name), value))
    expect(problems, not reader.showing("Hi-score"), "before a game ended, a hi-score is shown")
    focused = pyatspi.findDescendant(reader.app, lambda a: a is not None and a.getState().contains(
        pyatspi.STATE_FOCUSED))
    expect(problems, focused is not None and focused.name == "Maze",
           "in play the focus is on %r, not on the maze" % (focused and focused.name))
    shown = [e[3] for e in reader.events if e[2] == "Countdown" and e[1].endswith("showing")
             and e[0] >= began]
    expect(problems, len(shown) == 2, "the countdown was shown and hidden %d times" % len(shown))
    expect(problems, not reader.showing("Countdown"), "the countdown is still shown in play")
    expect(problems, reader.text("Score") == "Score: 0",
           "in play the score reads %r" % reader.text("Score"))

    # A candy: the boy walks right along his row, eating; once he stands still at the wall the
    # score's text is the number on the screen, reached one event per point.
    walk = time.monotonic()
    game.key("Right")
    reader.wait("the score's text to change after the first candy",
                lambda: reader.text("Score") != "Score: 0", 10)
    first = reader.text("Score")
    print("the score's text after the first candy: %r" % first)
    stands_still(p, 15)
    reader.pump(0.5)
    score = reader.text("Score")
    on_screen = p.number(game.shot(), SCORE_VALUE)
    expect(problems, score == "Score: %d" % on_screen,
           "the score's text reads %r, the screen %d" % (score, on_screen))
    steps = reader.inserted("Score", walk)
    value = int(score.split(": ")[1])
    expect(problems, steps == ["Score: %d" % k for k in range(1, value + 1)],
           "the score's text events %s do not count up one by one to %s" % (steps, score))
    print("the score's text: 0 -> %r in %d events, as the screen reads" % (score, len(steps)))

    # Pause: the message shows with F12 and goes with F12; nothing speaks while it lasts.
    paused_at = time.monotonic()
    paused_score = reader.text("Score")
    game.key("F12")
    reader.wait("the pause message", lambda: reader.showing("Pause"), 5)
    expect(problems, reader.text("Pause") == "Paused!",
           "the pause message reads %r" % reader.text("Pause"))
    still = time.monotonic()
    reader.pump(2.0)
    quiet = reader.text_events(still)
    expect(problems, not quiet, "text events in a paused game: %s" % quiet[:5])
    game.key("F12")
    reader.wait("the pause message to go", lambda: not reader.showing("Pause"), 5)
    reader.pump(0.3)
    expect(problems, reader.notices(paused_at) == ["Paused! " + paused_score, "Resumed"],
           "pause and resume notified %s" % reader.notices(paused_at))
    print("the pause message shown with F12 and gone with F12; no event in 2 s of pause")

    # A death: the boy stands on the pen's exit cell until a monster comes out onto him (he
    # may be caught on the way there instead).
    hunt = time.monotonic()
    if reader.text("Lives") == "Lives: 3":
        route = Route()
        exit_cell = cell_of(EXIT_CELL)
        above = (exit_cell[0], exit_cell[1] - 1)
        for _ in range(3):
            if reader.text("Lives") != "Lives: 3":
                break
            if steer(p, route, above, time.monotonic() + 30) and \
                    stands_still(p, 5) == twips(above):
                game.key("Down")
                break
            stands_still(p, 10)
        reader.wait("a monster to catch the boy", lambda: reader.text("Lives") != "Lives: 3",
                    150)
    lives = reader.text("Lives")
    reader.pump(0.5)
    on_screen = p.number(game.shot(), LIVES_VALUE)
    expect(problems, lives == "Lives: 2" and on_screen == 2,
           "after a death the lives' text reads %r, the screen %d" % (lives, on_screen))
    expect(problems, reader.inserted("Lives", hunt) == ["Lives: 2"],
           "the lives' text events: %s, not one to 2" % reader.inserted("Lives", hunt))
    lost = [n for n in reader.notices(hunt) if "Life lost" in n]
    expect(problems, lost == ["Life lost. Lives: 2"], "the death notified %s" % lost)
    print("after the death the lives' text reads %r (%.0f s of hunting)"
          % (lives, time.monotonic() - hunt))

    # Quit: "Game over!" shows, the hi-score takes the score.
    over_at = time.monotonic()
    game.key("alt+q")
    reader.wait("the game-over message", lambda: reader.showing("Game over"), 5)
    expect(problems, reader.text("Game over") == "Game over!",
           "the game-over text reads %r" % reader.text("Game over"))
    final = reader.text("Score").split(": ")[1]
    expect(problems, reader.text("Hi-score") == "Hi-Score: " + final,
           "after the game the hi-score reads %r, the score %r"
           % (reader.text("Hi-score"), reader.text("Score")))
    reader.pump(0.3)
    expect(problems, reader.notices(over_at) == ["Game over! Score: %s. New hi-score: %s"
                                                 % (final, final)],
           "game over notified %s" % reader.notices(over_at))
    expect(problems, reader.showing("New game"), "after the game New game is not shown")
    reader.pump(0.3)
    kinds = {}
    for _, kind, who, _, _ in reader.events:
        kinds[(kind, who)] = kinds.get((kind, who), 0) + 1
    print("events heard: " + ", ".join("%s %s x%d" % (who, kind.split(":", 1)[1], n)
                                       for (kind, who), n in sorted(kinds.items(),
                                                                    key=lambda k: str(k))))
    if problems:
        raise Failure("; ".join(problems))
    print("PASS")


def main():
    status, game_path, shots = start_script(__doc__, ("dbus-daemon", "dbus-send"))
    if status is not None:
        return status
    if not os.path.exists(BUS_LAUNCHER):
        print("SKIP: at-spi2-core is not installed")
        return SKIP
    os.environ["QT_LINUX_ACCESSIBILITY_ALWAYS_ON"] = "1"
    with AccessibilityBuses():
        with Game(game_path, shots) as game:
            try:
                play(game)
            except Failure as e:
                try:
                    game.keep(game.shot(), "failure")
                except Exception:
                    pass
                print("FAIL: %s (screenshots in %s)" % (e, game.shots_dir), file=sys.stderr)
                return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
