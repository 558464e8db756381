#!/usr/bin/env python3
"""The built game in a bare X server, played as a player would: the title screen shows, Alt+S
starts a game, and after the countdown the candies, the boy and the monsters stand in their
places. Checked on screenshots of the whole screen.

Usage: real_window_test.py PATH/TO/spookwick
Exit status 0 pass, 1 fail, 77 skip (no Xvfb installed).
"""

import os
import select
import shutil
import subprocess
import sys
import tempfile
import time

SKIP = 77
SCREEN = (1400, 900)
CLIENT = (1224, 632)
TWIPS = 15


def fail(message):
    print("FAIL: " + message, file=sys.stderr)
    sys.exit(1)


def px(twips):
    return twips // TWIPS


class Screenshot:
    """An RGB image of the whole X screen, read as PPM from ImageMagick's import."""

    def __init__(self, display):
        data = subprocess.run(["import", "-display", display, "-window", "root", "-depth", "8", "ppm:-"],
                              check=True, capture_output=True, timeout=20).stdout
        fields, pos = [], 0
        while len(fields) < 4:
            while data[pos:pos + 1].isspace():
                pos += 1
            if data[pos:pos + 1] == b"#":
                pos = data.index(b"\n", pos) + 1
                continue
            end = pos
            while not data[end:end + 1].isspace():
                end += 1
            fields.append(data[pos:end])
            pos = end
        if fields[0] != b"P6" or int(fields[3]) != 255:
            fail("unexpected screenshot format %r" % fields)
        self.width, self.height = int(fields[1]), int(fields[2])
        self.pixels = data[pos + 1:]
        self.origin = (0, 0)

    def at(self, x, y):
        """The colour at client pixel (x, y)."""
        x += self.origin[0]
        y += self.origin[1]
        i = 3 * (y * self.width + x)
        return tuple(self.pixels[i:i + 3])

    def count(self, box, test):
        x0, y0, w, h = box
        return sum(1 for y in range(y0, y0 + h) for x in range(x0, x0 + w) if test(self.at(x, y)))


def not_black(c):
    return c != (0, 0, 0)


def sprite_box(left, top):
    return (px(left), px(top), 25, 25)


def xdotool(display, *args):
    return subprocess.run(["xdotool", *args], env=dict(os.environ, DISPLAY=display),
                          capture_output=True, text=True, timeout=20)


def start_x_server():
    """Xvfb on a free display number of its own choosing; returns (process, ':N')."""
    read_end, write_end = os.pipe()
    server = subprocess.Popen(
        ["Xvfb", "-displayfd", str(write_end), "-screen", "0", "%dx%dx24" % SCREEN,
         "-nolisten", "tcp"],
        pass_fds=(write_end,), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    os.close(write_end)
    number = b""
    deadline = time.monotonic() + 15
    while not number.endswith(b"\n"):
        ready, _, _ = select.select([read_end], [], [], max(0.0, deadline - time.monotonic()))
        if not ready:
            server.kill()
            fail("Xvfb did not report its display number")
        chunk = os.read(read_end, 16)
        if not chunk:
            fail("Xvfb exited at start")
        number += chunk
    os.close(read_end)
    return server, ":" + number.decode().strip()


def find_game_window(display, game):
    """The id and client-area origin of the game's top-level window."""
    deadline = time.monotonic() + 20
    while time.monotonic() < deadline:
        if game.poll() is not None:
            fail("the game exited with status %d before showing its window" % game.returncode)
        found = xdotool(display, "search", "--onlyvisible", "--name", "^Spookwick$")
        for wid in found.stdout.split():
            geometry = xdotool(display, "getwindowgeometry", "--shell", wid).stdout
            g = dict(line.split("=", 1) for line in geometry.split())
            if (int(g["WIDTH"]), int(g["HEIGHT"])) == CLIENT:
                return wid, (int(g["X"]), int(g["Y"]))
        time.sleep(0.1)
    fail("no %dx%d window named Spookwick appeared" % CLIENT)


def shot_when(display, origin, ready, what, timeout=10):
    """A screenshot taken as soon as `ready(shot)` holds."""
    deadline = time.monotonic() + timeout
    while True:
        shot = Screenshot(display)
        shot.origin = origin
        if ready(shot):
            return shot
        if time.monotonic() > deadline:
            fail("timed out waiting for " + what)
        time.sleep(0.1)


# Places in twips, as laid out by the game.
START_BUTTON = (px(5760), px(4680), px(2775), px(495))
QUIT_BUTTON = (px(13440), px(8880), px(615), px(255))
BOY = sprite_box(6960, 7080)
PEN = [sprite_box(x, 5280) for x in (5760, 6360, 7560, 8160)]
CANDIES = [sprite_box(360, 1680), sprite_box(13560, 1680), sprite_box(360, 8280),
           sprite_box(13560, 8280), sprite_box(6360, 7080), sprite_box(7560, 7080)]


def is_green(c):
    return c[1] > 200 and c[0] < 60 and c[2] < 60


def is_magenta(c):
    return c[0] > 200 and c[2] > 200 and c[1] < 60


def button_face(shot, box, test):
    x, y, w, h = box
    return test(shot.at(x + 8, y + h // 2))


def main():
    if len(sys.argv) != 2:
        print(__doc__, file=sys.stderr)
        return 2
    game_path = sys.argv[1]
    if shutil.which("Xvfb") is None:
        print("SKIP: Xvfb is not installed")
        return SKIP
    for tool in ("xdotool", "import"):
        if shutil.which(tool) is None:
            fail(tool + " is not installed")

    server, display = start_x_server()
    game = None
    try:
        env = dict(os.environ, DISPLAY=display)
        for name in ("QT_QPA_PLATFORM", "WAYLAND_DISPLAY", "QT_SCALE_FACTOR"):
            env.pop(name, None)
        game = subprocess.Popen([game_path], env=env, stdout=subprocess.DEVNULL,
                                stderr=subprocess.DEVNULL)
        wid, origin = find_game_window(display, game)
        expected = ((SCREEN[0] - CLIENT[0]) // 2, (SCREEN[1] - CLIENT[1]) // 2)
        if abs(origin[0] - expected[0]) > 1 or abs(origin[1] - expected[1]) > 1:
            fail("window at %s, not centred at %s" % (origin, expected))

        title = shot_when(display, origin, lambda s: button_face(s, START_BUTTON, is_green),
                          "the Start button")
        if title.count(BOY, not_black) or any(title.count(b, not_black) for b in CANDIES + PEN):
            fail("candies, boy or monsters shown before the game starts")

        xdotool(display, "windowfocus", "--sync", wid)
        pressed = xdotool(display, "key", "--clearmodifiers", "alt+s")
        if pressed.returncode != 0:
            fail("xdotool key: " + pressed.stderr)
        time.sleep(3.5)
        play = Screenshot(display)
        play.origin = origin

        problems = []
        if button_face(play, START_BUTTON, is_green):
            problems.append("the Start button is still shown")
        if not button_face(play, QUIT_BUTTON, is_magenta):
            problems.append("the Quit button is not shown")
        if play.count(BOY, not_black) < 60:
            problems.append("no boy on the start spot")
        for i, box in enumerate(PEN):
            if play.count(box, not_black) < 40:
                problems.append("no monster %d in the pen" % (i + 1))
        for box in CANDIES:
            if play.count(box, not_black) < 10:
                problems.append("no candy at pixel %d,%d" % box[:2])
        if problems:
            saved = os.path.join(tempfile.mkdtemp(prefix="spookwick-"), "screen.png")
            subprocess.run(["import", "-display", display, "-window", "root", saved], check=False)
            fail("; ".join(problems) + " (screenshot: %s)" % saved)
        if game.poll() is not None:
            fail("the game exited with status %d" % game.returncode)
        print("PASS: title screen, Alt+S and the board after the countdown look right")
        return 0
    finally:
        if game is not None and game.poll() is None:
            game.terminate()
            try:
                game.wait(timeout=5)
            except subprocess.TimeoutExpired:
                game.kill()
                game.wait()
        server.terminate()
        try:
            server.wait(timeout=5)
        except subprocess.TimeoutExpired:
            server.kill()
            server.wait()


if __name__ == "__main__":
    sys.exit(main())
