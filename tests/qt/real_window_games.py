#!/usr/bin/env python3
"""Scripted games in the built game's real window, in a bare X server: keys sent with xdotool,
the outcome read off screenshots. The game draws its random numbers from the clock, so every
game here watches the screen to know what happened and reacts to it.

  walk    right from the start spot along row 9: the boy walks to the wall, the candies he
          passed are gone, the score reads the number of candies eaten.
  death   the boy walks to the pen's exit cell and stands still there until a monster comes
          out and catches him: a life less, and he is back on the start spot with his respawn
          look, and stays safe there while no key is pressed.
  object  the boy walks to the first object offered on the centre spot and takes it: its bar in
          the legend shows and shortens, its mover roams (or, for the Energy Drink, the boy
          moves at the doubled step).

Usage: real_window_games.py walk|death|object PATH/TO/spookwick [SCREENSHOT_DIR]
Exit status 0 pass, 1 fail, 77 skip (no Xvfb installed). The screenshots each game takes are
kept in SCREENSHOT_DIR (default: a new temporary folder), whose name is printed.
"""

import os
import signal
import sys
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "kit"))

from xgame import (CLIENT, LIVES_VALUE, SCORE_VALUE, Failure, Game, check_tools, px,  # noqa: E402
                   sprite_box)
from play import (EXIT_CELL, MAZE, START_SPOT, Picture, Play, Route, cell_of, grid_x,  # noqa: E402
                  stands_still, steer, twips)

CENTRE_SPOT = (6960, 5880)
SWITCHES = ((2160, 2880), (11760, 2880))
ROW_9 = 7080
BLACK = (0, 0, 0)
OBJECTS = ("Gun", "Knife", "Candle", "Flash light", "Fan", "Candy Bowl", "Dog", "Energy Drink",
           "Spot light")
ENERGY_DRINK = 8


def legend_picture_box(k):
    """The legend's picture of object k (1..8), also the picture the game gives its sprites."""
    return sprite_box(15240, 1440 + 600 * (k - 1))


def bar_row(k):
    """The pixel row through the middle of object k's countdown bar Linetime(k-1)."""
    return px(1800 + 600 * (k - 1))


def elapsed(since):
    return "%.1f s" % (time.monotonic() - since)


# --- Pictures on the screen ---------------------------------------------------------------------


def is_dimmed_from(normal, image, box):
    """Whether the box shows the same shape as `normal` with every coloured pixel darker."""
    x0, y0, w, h = box
    seen = image.crop(box)
    dark = 0
    for r in range(h):
        for c in range(w):
            was = tuple(normal.rows[r][3 * c:3 * c + 3])
            now = seen[r * w + c]
            if (was == BLACK) != (now == BLACK):
                return False
            if was != BLACK:
                if sum(now) >= sum(was) or max(now) > max(was):
                    return False
                dark += 1
    return dark > 0


# --- A game in progress -------------------------------------------------------------------------


# --- walk ---------------------------------------------------------------------------------------

def walk(game):
    play = Play(game)
    first = play.start()
    candy = Picture(first, sprite_box(grid_x(12), ROW_9))
    right_of_start = [grid_x(c) for c in range(12, 22)]  # c 12..21; a wall stands after c 21
    left_of_start = [grid_x(c) for c in range(1, 11)]
    missing = [x for x in right_of_start + left_of_start
               if not candy.shown_at(first, sprite_box(x, ROW_9))]
    if missing:
        raise Failure("no candy at the start of the game on row 9 at x %s" % missing)
    wall = grid_x(21)

    # Right: he walks along row 9 and stops at the wall after column 21. A monster may catch
    # him on the way; after the respawn he is sent right again (at most twice).
    row = (0, px(ROW_9), MAZE[2], 25)
    game.key("Right")
    deaths, seen = 0, []
    deadline = time.monotonic() + 30
    while True:
        game.alive()
        at = play.find_boy(row)
        if at is not None:
            seen.append(at[0])
            if at[0] == wall:
                whole = game.grab((0, 0) + CLIENT)
                if play.boy.shown_at(whole, sprite_box(wall, ROW_9)):
                    play.keep(whole, "at-wall")
                    break
        if play.lives() != 3 - deaths:
            deaths += 1
            if deaths > 2:
                raise Failure("monsters caught the boy three times on his walk")
            print("a monster caught the boy at x %s; sending him right again" %
                  (seen[-1] if seen else "?"))
            wait_for_respawn(play, 10)
            game.key("Right")
            seen = []
        if time.monotonic() > deadline:
            raise Failure("the boy did not reach the wall at x %d on row 9 within 30 s of the "
                          "right arrow (last seen at x %s)" % (wall, seen[-1] if seen else "-"))
        time.sleep(0.02)
    if len(set(seen)) < 3 or sorted(seen) != seen:
        raise Failure("the boy's walk to the right was not seen going right: x %s" % seen[:20])

    # The board after the walk: the candies he passed are gone (a monster on a candy place
    # hides what lies under it: look again a little later), the others still there.
    deadline = time.monotonic() + 8
    while True:
        end = game.shot()
        problems = []
        covered = []
        for x in right_of_start[:-1]:
            box = sprite_box(x, ROW_9)
            if candy.shown_at(end, box):
                problems.append("the candy at x %d that the boy passed is still there" % x)
            elif end.count(box, lambda c: c != BLACK):
                covered.append(x)
        still = sum(candy.shown_at(end, sprite_box(x, ROW_9)) for x in left_of_start)
        if still < 8 and not deaths:
            problems.append("only %d of the 10 candies left of the start are shown" % still)
        if not problems and not covered:
            break
        if problems or time.monotonic() > deadline:
            play.keep(end, "walk-end")
            raise Failure("; ".join(problems) or "candy places at x %s stayed covered" % covered)
        time.sleep(0.3)
    play.keep(end, "walk-end")

    if end.crop(SCORE_VALUE) == play.score_look:
        raise Failure("the score label looks as it did at the start (' 0')")
    score = play.number(end, SCORE_VALUE)
    if score != len(right_of_start):
        raise Failure("the score reads %d after eating the %d candies of row 9 right of the start"
                      % (score, len(right_of_start)))
    lives = play.number(end, LIVES_VALUE)
    if lives != 3 - deaths:
        raise Failure("the lives label reads %d after %d deaths" % (lives, deaths))
    print("PASS: the boy walked right to x %d, ate the %d candies on his way, score %d "
          "(%d deaths on the way)" % (wall, len(right_of_start), score, deaths))


def wait_for_respawn(play, timeout):
    """Waits until the boy stands on the start spot in his respawn look; returns the grab."""
    box = sprite_box(*START_SPOT)
    deadline = time.monotonic() + timeout
    while True:
        im = play.game.grab(box)
        if is_dimmed_from(play.boy, im, box):
            return im
        if time.monotonic() > deadline:
            play.keep(play.game.shot(), "no-respawn")
            raise Failure("the boy did not reappear on the start spot in his respawn look "
                          "within %d s of being caught" % timeout)
        time.sleep(0.03)


# --- death --------------------------------------------------------------------------------------

DEATH_BOUND = 150         # seconds of play before the test gives up on the monsters


def death(game):
    play = Play(game)
    play.start()
    start_box = sprite_box(*START_SPOT)
    route = Route()

    # The boy goes to stand on the pen's exit cell, where the next monster to come out starts
    # roaming: up the column above it to the wall, then down onto it (he stops there, as the
    # cell does not let him go on down). He may well be caught on the way instead.
    above = (cell_of(EXIT_CELL)[0], cell_of(EXIT_CELL)[1] - 1)
    stood = None
    for _ in range(3):
        if play.lives() != 3 or not steer(play, route, above, play.began + 30):
            if play.lives() != 3:
                break
            stands_still(play, 10)
            continue
        if stands_still(play, 5) == twips(above):
            game.key("Down")
            stood = stands_still(play, 5)
            break
    if play.lives() == 3:
        print("the boy stands still at %s, %s into the game" % (stood, elapsed(play.began)))

    # No key is pressed from now on: he stands there until a monster touches him.
    while True:
        game.alive()
        if play.lives() != 3:
            break
        if time.monotonic() - play.began > DEATH_BOUND:
            play.keep(game.shot(), "never-caught")
            raise Failure("no monster caught the boy standing still at %s in %d s of play"
                          % (stood, DEATH_BOUND))
        time.sleep(0.02)
    caught = play.keep(game.shot(), "caught")
    print("a monster caught the boy %s into the game" % elapsed(play.began))
    problems = []
    if play.lives_shown != 2:
        problems.append("the lives label reads %d when the boy is first caught, not 2"
                        % play.lives_shown)
    if play.boy.find(caught, MAZE):
        problems.append("the boy still shows his normal look after being caught")
    if problems:
        raise Failure("; ".join(problems))

    wait_for_respawn(play, 6)
    back = play.keep(game.shot(), "respawn")
    if not is_dimmed_from(play.boy, back, start_box):
        problems.append("the boy on the start spot does not show the dimmed respawn look")
    if play.boy.find(back, MAZE):
        problems.append("the boy shows his normal look somewhere after the respawn")
    if play.number(back, LIVES_VALUE) != 2:
        problems.append("the lives label reads %d after the respawn, not 2"
                        % play.number(back, LIVES_VALUE))
    if back.crop(SCORE_VALUE) != caught.crop(SCORE_VALUE):
        problems.append("the score changed while the boy was dying")

    # With no key pressed he stays there, dimmed, and no monster can take another life.
    time.sleep(3)
    later = play.keep(game.shot(), "respawn-later")
    if not is_dimmed_from(play.boy, later, start_box):
        problems.append("3 s after the respawn the boy no longer stands dimmed on the start spot")
    if play.number(later, LIVES_VALUE) != 2:
        problems.append("3 s after the respawn, with no key pressed, the lives label reads %d"
                        % play.number(later, LIVES_VALUE))
    if problems:
        raise Failure("; ".join(problems))
    print("PASS: caught at %s; lives 3 -> 2; back on the start spot in the dimmed look, and "
          "safe there while no key is pressed" % (stood or "a place on his way",))


# --- object -------------------------------------------------------------------------------------


def offered(play):
    """The object (1..8) shown on the centre spot, or 0."""
    im = play.game.grab(sprite_box(*CENTRE_SPOT))
    for k, picture in enumerate(play.objects, 1):
        if picture.shown_at(im, sprite_box(*CENTRE_SPOT)):
            return k
    return 0


def bar_box(k):
    """Pixels around object k's bar, down to its bottom row."""
    return (px(14160) - 6, bar_row(k) - 3, 80, 6)


def bar_columns(image, k):
    """The pixel columns of object k's bar that show its green, on the bar's bottom row (the
    object's name in the legend ends on the rows just above)."""
    y = bar_row(k) + 2
    return [x for x in range(px(14160) - 6, px(15120) + 6) if image.at(x, y) == (0, 255, 0)]


def walk_to_centre(play, route, deadline):
    """Steers the boy from where he stands onto the centre spot while an object is offered.
    Returns the object taken (its bar shows), or 0 when this try went wrong."""
    lives = play.lives()
    goal = cell_of(CENTRE_SPOT)
    if not steer(play, route, goal, deadline):
        return 0
    # He runs onto the centre spot and over it; the object's bar shows when he takes it.
    k = offered(play)
    until = time.monotonic() + 6
    while time.monotonic() < until:
        taken = [j for j in range(1, 9)
                 if len(bar_columns(play.game.grab(bar_box(j)), j)) > 40]
        if taken:
            return taken[0]
        if play.lives() != lives:
            print("  caught on the way")
            return 0
        time.sleep(0.01)
    print("  no bar showed (offered: %s)" % (OBJECTS[k - 1] if k else "nothing"))
    return 0


ROW_7_ENDS = (grid_x(0), grid_x(22))  # the walls stop him after these columns


def boy_steps_after_pickup(play):
    """Places of the boy seen on row 7 while he runs on after taking the object, the way he came
    onto the centre spot, left or right (he stops at the wall after column 0 or 22), and whether
    a monster caught him."""
    row = (px(ROW_7_ENDS[0]), px(CENTRE_SPOT[1]), px(ROW_7_ENDS[1]) + 25 - px(ROW_7_ENDS[0]), 25)
    seen, lives = [], play.lives()
    deadline = time.monotonic() + 4
    while time.monotonic() < deadline:
        boy = play.find_boy(row)
        if boy is not None and boy[1] == CENTRE_SPOT[1] and boy[0] not in seen:
            seen.append(boy[0])
            if boy[0] in ROW_7_ENDS:
                break
        if boy is None and play.lives() != lives:
            return seen, True
    return seen, False


OBJECT_BUDGET = 150  # seconds from the start of play to taking an object, over all its games
GAMES = 3  # games the boy may lose before he takes one


def take_object(game):
    play = Play(game)
    first = play.start()
    play.objects = [Picture(first, legend_picture_box(k)) for k in range(1, 9)]
    if len({tuple(p.rows) for p in play.objects}) != 8 or min(p.ink for p in play.objects) < 20:
        raise Failure("the legend does not show eight distinct object pictures")
    switch = Picture(first, sprite_box(*SWITCHES[0]))
    if not switch.shown_at(first, sprite_box(*SWITCHES[1])) or switch.ink < 20:
        raise Failure("the two switches do not show the same picture at the start")
    for k in range(1, 10):
        if bar_columns(first, k):
            raise Failure("the bar of %s shows before any object is taken" % OBJECTS[k - 1])
    route = Route()

    k = 0
    tries = 0
    games = 1
    began = play.began
    while not k:
        if time.monotonic() - began > OBJECT_BUDGET:
            play.keep(game.shot(), "no-pickup")
            raise Failure("the boy did not take an object within %d s of play (%d tries)"
                          % (OBJECT_BUDGET, tries))
        game.alive()
        shown = offered(play)
        if not shown:
            if play.lives() == 0:
                # The monsters roam at random: they may catch him on every way to the spot.
                if games == GAMES:
                    raise Failure("%d games ended before the boy could take an object" % games)
                games += 1
                print("game over before an object: game %d" % games)
                game.key("alt+n")
                play.start()
            time.sleep(0.05)
            continue
        tries += 1
        print("try %d: %s offered %s into the game"
              % (tries, OBJECTS[shown - 1], elapsed(play.began)))
        # A caught boy comes back on the start spot in his respawn look: walk from there.
        if play.find_boy() is None:
            wait_for_respawn(play, 6)
            game.key("x")  # any key gives him back his normal look; he stays where he is
            time.sleep(0.1)
        k = walk_to_centre(play, route, began + OBJECT_BUDGET)
        if not k:
            stands_still(play, 10)  # at a wall, or back on the start spot after being caught
    taken_at = time.monotonic()
    print("took %s %s into the game" % (OBJECTS[k - 1], elapsed(play.began)))
    in_use = game.grab((0, 0) + CLIENT)
    steps, caught = boy_steps_after_pickup(play)
    play.keep(in_use, "in-use")

    problems = []
    if k != shown:
        problems.append("the bar of %s showed, but %s was offered"
                        % (OBJECTS[k - 1], OBJECTS[shown - 1]))
    first_bar = bar_columns(in_use, k)
    full = (px(14160) - 2, px(15120) + 2)  # a 5-pixel pen with square ends
    if first_bar != list(range(full[0], full[1] + 1)):
        problems.append("the bar of %s is not shown whole from pixel %d to %d after taking it: "
                        "green in columns %s" % (OBJECTS[k - 1], full[0], full[1],
                                                 first_bar and "%d..%d" % (first_bar[0],
                                                                           first_bar[-1])))
    others = [OBJECTS[j - 1] for j in range(1, 10) if j != k and bar_columns(in_use, j)]
    if others:
        problems.append("bars of other objects show too: %s" % ", ".join(others))
    if play.objects[k - 1].shown_at(in_use, sprite_box(*CENTRE_SPOT)):
        problems.append("the object is still offered on the centre spot after he took it")
    for s in SWITCHES:
        if switch.shown_at(in_use, sprite_box(*s)):
            problems.append("the switch at %s still shows while %s is in use" % (s, OBJECTS[k - 1]))
    # His places on from the centre spot: 120 twips apart with the Energy Drink, else 60.
    moving = [x for x in steps if x not in ROW_7_ENDS]
    odd = [x for x in steps if (x - CENTRE_SPOT[0]) % 120]
    if caught and len(moving) < 6:
        print("a monster caught the boy %d places after the centre spot: his step is not "
              "judged" % len(moving))
    elif k == ENERGY_DRINK:
        if len(moving) < 6 or odd:
            problems.append("after the Energy Drink the boy was not seen stepping 120 twips: "
                            "places %s" % steps)
        else:
            print("with the Energy Drink the boy stepped 120 twips: places %s" % moving[:8])
    elif len(moving) >= 6 and not odd:
        problems.append("the boy stepped 120 twips after taking %s: places %s"
                        % (OBJECTS[k - 1], steps))
    elif len(moving) >= 6:
        print("with %s the boy stepped 60 twips: places %s" % (OBJECTS[k - 1], moving[:8]))
    if k != ENERGY_DRINK:
        mover = play.objects[k - 1]  # a mover shows its object's picture
        spots = []
        deadline = time.monotonic() + 3
        while not spots and time.monotonic() < deadline:
            spots = mover.find(game.grab(MAZE), MAZE)
        if len(spots) != 1:
            play.keep(game.shot(), "no-mover")
            problems.append("the %s mover is %s on the maze" %
                            (OBJECTS[k - 1], "not" if not spots else "%d times" % len(spots)))
        else:
            print("the %s mover is at pixel %s" % (OBJECTS[k - 1], spots[0]))

    # A few seconds on, the bar is shorter (64 twips a second) but still there.
    time.sleep(max(0.0, taken_at + 4 - time.monotonic()))
    later = play.keep(game.shot(), "in-use-later")
    second_bar = bar_columns(later, k)
    if not second_bar:
        problems.append("the bar of %s is gone 4 s after taking it" % OBJECTS[k - 1])
    elif first_bar and (second_bar[0] != first_bar[0] or second_bar[-1] > first_bar[-1] - 8):
        problems.append("the bar of %s did not shorten from its right end: pixels %d..%d, "
                        "then %d..%d" % (OBJECTS[k - 1], first_bar[0], first_bar[-1],
                                         second_bar[0], second_bar[-1]))
    if problems:
        raise Failure("; ".join(problems))
    print("PASS: took %s on the centre spot; its bar showed and shortened from pixel %d to %d"
          % (OBJECTS[k - 1], first_bar[-1], second_bar[-1]))


GAMES = {"walk": walk, "death": death, "object": take_object}


def main():
    if len(sys.argv) not in (3, 4) or sys.argv[1] not in GAMES:
        print(__doc__, file=sys.stderr)
        return 2
    skip = check_tools()
    if skip is not None:
        return skip
    name, game_path = sys.argv[1], sys.argv[2]
    shots = sys.argv[3] if len(sys.argv) == 4 else None
    # A test runner stops a test that runs too long with SIGTERM: leave no server or game behind.
    signal.signal(signal.SIGTERM, lambda *_: sys.exit("stopped by SIGTERM"))
    started = time.monotonic()
    with Game(game_path, shots) as game:
        print("screenshots in " + game.shots_dir)
        try:
            GAMES[name](game)
        except Failure as e:
            try:
                game.keep(game.shot(), "failure")
            except Exception:  # the screen may be gone with the game; the message matters more
                pass
            print("FAIL: %s (screenshots in %s)" % (e, game.shots_dir), file=sys.stderr)
            return 1
    print("%s took %.0f s" % (name, time.monotonic() - started))
    return 0


if __name__ == "__main__":
    sys.exit(main())
