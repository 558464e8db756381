"""A game played in the built game's real window as a player would: the game started with
Alt+S and read from the screen (the boy's place, the score and lives by their digits), and the
boy steered along routes from the test kit's planner (spookwick_route). For the real-window
games and the screen reader's test."""

import os
import subprocess
import time

from xgame import (LIVES_VALUE, SCORE_VALUE, START_BUTTON, DigitReader, Failure, button_face,
                   is_green, px, sprite_box)

START_SPOT = (6960, 7080)
MAZE = (0, px(1680), px(13560) + 25, px(8280) + 25 - px(1680))  # every maze sprite's place
EXIT_CELL = (6960, 4080)  # where each monster steps out of the pen and starts to roam
KEY = {"R": "Right", "D": "Down", "L": "Left", "U": "Up"}
STEP = {"R": (1, 0), "D": (0, 1), "L": (-1, 0), "U": (0, -1)}


def grid_x(c):
    return 360 + 600 * c


def grid_y(r):
    return 1680 + 600 * r


class Picture:
    """A 25 x 25 sprite's look, taken from the screen: rows of RGB bytes."""

    def __init__(self, image, box):
        x, y, w, h = box
        self.rows = [image.row(x, y + r, w) for r in range(h)]
        ink = [sum(1 for i in range(0, len(row), 3) if row[i:i + 3] != b"\0\0\0")
               for row in self.rows]
        self.key_row = max(range(len(ink)), key=lambda r: ink[r])  # the row searched for first
        self.ink = sum(ink)

    def __eq__(self, other):
        return self.rows == other.rows

    def shown_at(self, image, box):
        x, y, w, h = box
        return all(image.row(x, y + r, w) == self.rows[r] for r in range(h))

    def find(self, image, area):
        """Client (x, y) of every place in `area` where this picture shows whole."""
        ax, ay, aw, ah = area
        found = []
        key = self.rows[self.key_row]
        for y in range(ay + self.key_row, ay + ah - 24 + self.key_row):
            row = image.row(ax, y, aw)
            start = 0
            while True:
                i = row.find(key, start)
                if i < 0:
                    break
                start = i + 1
                if i % 3:
                    continue
                x, top = ax + i // 3, y - self.key_row
                if x + 25 <= ax + aw and self.shown_at(image, (x, top, 25, 25)):
                    found.append((x, top))
        return found


class Play:
    """One game started with Alt+S, with the looks taken from its first screenshot."""

    def __init__(self, game):
        self.game = game
        self.shots = []

    def start(self):
        g = self.game
        title = g.shot()
        deadline = time.monotonic() + 10
        while not button_face(title, START_BUTTON, is_green):
            if time.monotonic() > deadline:
                raise Failure("the title screen's Start button did not show")
            time.sleep(0.1)
            title = g.shot()
        g.focus()
        g.key("alt+s")
        # Play begins when the countdown ends: the boy shows on the start spot.
        boy_box = sprite_box(*START_SPOT)
        deadline = time.monotonic() + 10
        while True:
            im = g.grab(boy_box)
            if im.count(boy_box, lambda c: c == (56, 192, 56)) >= 40:
                break
            if time.monotonic() > deadline:
                raise Failure("no boy on the start spot within 10 s of Alt+S")
            time.sleep(0.02)
        self.began = time.monotonic()
        first = self.keep(g.shot(), "start")
        self.first = first
        self.boy = Picture(first, boy_box)
        self.digits = DigitReader(first, SCORE_VALUE)
        score, lives = self.number(first, SCORE_VALUE), self.number(first, LIVES_VALUE)
        if (score, lives) != (0, 3):
            raise Failure("a new game shows score %d and %d lives, not 0 and 3" % (score, lives))
        self.score_look = first.crop(SCORE_VALUE)
        self.lives_look = first.crop(LIVES_VALUE)
        self.lives_shown = lives
        return first

    def keep(self, image, name):
        path = self.game.keep(image, "%02d-%s" % (len(self.shots) + 1, name))
        self.shots.append(path)
        return image

    def number(self, image, box):
        return self.digits.number(image, box)

    def lives(self):
        """The lives the label shows; read again only when its look changes."""
        look = self.game.grab(LIVES_VALUE)
        if look.crop(LIVES_VALUE) != self.lives_look:
            self.lives_look = look.crop(LIVES_VALUE)
            self.lives_shown = self.number(look, LIVES_VALUE)
        return self.lives_shown

    def find_boy(self, area=MAZE):
        """The boy's place in twips, or None while he is not shown in his normal look."""
        spots = self.boy.find(self.game.grab(area), area)
        if len(spots) != 1:
            return None
        x, y = spots[0]
        return x * 15, y * 15


class Route:
    """Routes from the test kit's planner, the one the player bot steers by: the program
    spookwick_route (its path in SPOOKWICK_ROUTE, set by the test) prints the legs of the way
    from one cell to another and the turn keys with where each may be pressed."""

    def __init__(self):
        self.tool = os.environ.get("SPOOKWICK_ROUTE")
        if not self.tool or not os.access(self.tool, os.X_OK):
            raise Failure("SPOOKWICK_ROUTE does not name the spookwick_route program")

    def ask(self, start, goal):
        done = subprocess.run([self.tool, *map(str, start + goal)], capture_output=True,
                              text=True, timeout=10)
        if done.returncode != 0:
            raise Failure("no way from cell %s to cell %s: %s" % (start, goal,
                                                                  done.stderr.strip()))
        legs, presses = [], []
        for line in done.stdout.splitlines():
            words = line.split()
            if words[0] == "leg":
                legs.append((words[1], [tuple(map(int, w.split(","))) for w in words[2:]]))
            elif words[0] == "press":
                # press <dir> moving <dir> after <c> <r> turn <c> <r>
                presses.append((KEY[words[1]], words[3], (int(words[5]), int(words[6])),
                                (int(words[8]), int(words[9]))))
        return legs, presses


def along(d, a, b):
    """How far b lies beyond a in direction d, in twips (both places in twips)."""
    dx, dy = STEP[d]
    return (b[0] - a[0]) * dx + (b[1] - a[1]) * dy


def twips(cell):
    return grid_x(cell[0]), grid_y(cell[1])


def cell_of(place):
    """The cell (c, r) whose grid position is `place` (twips), or None between cells."""
    c, r = (place[0] - 360) // 600, (place[1] - 1680) // 600
    return (c, r) if place and twips((c, r)) == place else None


def steer(play, route, goal, deadline):
    """Sends the keys that take the boy, standing still in his normal look, to cell `goal`:
    the first at once, each turn while he is on the leg before it, past every junction where
    it would turn him too early. True once every key went in time (he then walks on to the goal
    by himself); False when he was not found standing on a cell, a key came too late, or he was
    caught on the way: he then walks on, or lies dying, somewhere else."""
    game = play.game
    at = play.find_boy()
    start = cell_of(at) if at else None
    if start is None:
        return False
    legs, presses = route.ask(start, goal)
    print("  from cell %s to cell %s: %s" % (start, goal,
                                            " ".join("%s%d" % (d, len(c)) for d, c in legs)))
    lives = play.lives()
    game.key(KEY[legs[0][0]])
    for key, moving, after, turn_at in presses:
        # Press once he is a step past `after` and at least 3 steps short of the turn: the key
        # takes some tens of ms to arrive, and he walks 60 twips every 30 ms.
        lo, hi = twips(after), twips(turn_at)
        give_up = min(deadline, time.monotonic() + 10)  # no leg takes him that long
        while True:
            if time.monotonic() > give_up:
                print("  the boy did not come by cell %s for %s" % (after, key))
                return False
            boy = play.find_boy()
            if boy is None:
                if play.lives() != lives:
                    print("  caught on the way")
                    return False
                continue
            if along(moving, lo, boy) >= 60 and along(moving, boy, hi) >= 180:
                game.key(key)
                break
            if along(moving, boy, hi) < 180 and along(moving, lo, boy) >= 0:
                print("  too late for %s before cell %s (boy at %s)" % (key, turn_at, boy))
                return False
    return True


def stands_still(play, timeout):
    """Waits until the boy is seen twice in the same place 0.3 s apart; returns the place,
    or None (not seen standing in his normal look in time)."""
    last, deadline = None, time.monotonic() + timeout
    while time.monotonic() < deadline:
        now = play.find_boy()
        if now is not None and now == last:
            return now
        last = now
        time.sleep(0.3)
    return None
