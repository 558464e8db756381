"""Driving the built game in a bare X server: the server on a free display, the game's window,
keys sent with xdotool, and screenshots read as pixels.

Two ways to read the screen:
  - Screenshot: the whole screen through ImageMagick's import; what the tests keep and check.
  - Grabber: one small box of the screen read straight from the X server through libX11
    (ctypes), a few milliseconds a read; for following the boy while he walks, where the keys
    must go in at the right moment. Where libX11 cannot be loaded it falls back to import.

Places are given in the game's twips (15 to a pixel) and read in pixels of the window's client
area; a box is (x, y, width, height) in client pixels.
"""

import ctypes
import ctypes.util
import os
import select
import signal
import shutil
import subprocess
import sys
import tempfile
import time

SKIP = 77
SCREEN = (1400, 900)
CLIENT = (1224, 632)
TWIPS = 15


class Failure(Exception):
    """A check failed; the message says which."""


def fail(message):
    print("FAIL: " + message, file=sys.stderr)
    sys.exit(1)


def px(twips):
    return twips // TWIPS


def sprite_box(left, top):
    """The 25 x 25 pixel box of a sprite whose top-left corner stands at (left, top) twips."""
    return (px(left), px(top), 25, 25)


def label_box(left, top, width, height):
    return (px(left), px(top), px(width), px(height))


def not_black(c):
    return c != (0, 0, 0)


def is_green(c):
    return c[1] > 200 and c[0] < 60 and c[2] < 60


def is_magenta(c):
    return c[0] > 200 and c[2] > 200 and c[1] < 60


def is_orange(c):
    return c[0] > 200 and 100 < c[1] < 160 and c[2] < 60


def is_yellow(c):
    return c[0] > 200 and c[1] > 200 and c[2] < 60


# The buttons and the pause label where the layout places them, in client pixels at 1x.
START_BUTTON = (px(5760), px(4680), px(2775), px(495))
QUIT_BUTTON = (px(13440), px(8880), px(615), px(255))
NEW_BUTTON = (px(12120), px(8880), px(1215), px(435))
PAUSED_LABEL = (px(14160), px(8400), px(1335), px(375))


class Image:
    """RGB pixels of a box of the screen; at() and count() take client coordinates."""

    def __init__(self, pixels, width, height, screen_left=0, screen_top=0, origin=(0, 0)):
        self.pixels = pixels  # 3 bytes a pixel, rows of `width` pixels
        self.width, self.height = width, height
        self.screen_left, self.screen_top = screen_left, screen_top
        self.origin = origin

    def at(self, x, y):
        """The colour at client pixel (x, y)."""
        x += self.origin[0] - self.screen_left
        y += self.origin[1] - self.screen_top
        if not (0 <= x < self.width and 0 <= y < self.height):
            raise IndexError("pixel %d,%d is outside the image" % (x, y))
        i = 3 * (y * self.width + x)
        return tuple(self.pixels[i:i + 3])

    def count(self, box, test):
        x0, y0, w, h = box
        return sum(1 for y in range(y0, y0 + h) for x in range(x0, x0 + w) if test(self.at(x, y)))

    def colours(self, box):
        """How often each colour occurs in the box."""
        x0, y0, w, h = box
        seen = {}
        for y in range(y0, y0 + h):
            for x in range(x0, x0 + w):
                c = self.at(x, y)
                seen[c] = seen.get(c, 0) + 1
        return seen

    def row(self, x, y, w):
        """The RGB bytes of w pixels from client pixel (x, y) rightwards."""
        x += self.origin[0] - self.screen_left
        y += self.origin[1] - self.screen_top
        if not (0 <= x and x + w <= self.width and 0 <= y < self.height):
            raise IndexError("pixels %d..%d,%d are outside the image" % (x, x + w - 1, y))
        i = 3 * (y * self.width + x)
        return self.pixels[i:i + 3 * w]

    def crop(self, box):
        """The colours of a client box, row by row, for comparing two looks of the same place."""
        x0, y0, w, h = box
        return tuple(self.at(x, y) for y in range(y0, y0 + h) for x in range(x0, x0 + w))

    def save(self, path):
        """Writes the image as PNG (through ImageMagick's convert)."""
        header = b"P6\n%d %d\n255\n" % (self.width, self.height)
        subprocess.run(["convert", "ppm:-", path], input=header + bytes(self.pixels), check=True,
                       timeout=30)


def _read_ppm(data):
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
    return int(fields[1]), int(fields[2]), data[pos + 1:]


class Screenshot(Image):
    """An RGB image of the whole X screen, read as PPM from ImageMagick's import."""

    def __init__(self, display, origin=(0, 0)):
        data = subprocess.run(["import", "-display", display, "-window", "root", "-depth", "8",
                               "ppm:-"], check=True, capture_output=True, timeout=20).stdout
        width, height, pixels = _read_ppm(data)
        super().__init__(pixels, width, height, 0, 0, origin)


class _XImage(ctypes.Structure):
    # The head of Xlib's XImage, up to the fields read here.
    _fields_ = [("width", ctypes.c_int), ("height", ctypes.c_int), ("xoffset", ctypes.c_int),
                ("format", ctypes.c_int), ("data", ctypes.POINTER(ctypes.c_ubyte)),
                ("byte_order", ctypes.c_int), ("bitmap_unit", ctypes.c_int),
                ("bitmap_bit_order", ctypes.c_int), ("bitmap_pad", ctypes.c_int),
                ("depth", ctypes.c_int), ("bytes_per_line", ctypes.c_int),
                ("bits_per_pixel", ctypes.c_int), ("red_mask", ctypes.c_ulong),
                ("green_mask", ctypes.c_ulong), ("blue_mask", ctypes.c_ulong)]


class Grabber:
    """Reads boxes of the screen quickly, straight from the X server."""

    def __init__(self, display, origin):
        self.display_name, self.origin = display, origin
        self.x = None
        name = ctypes.util.find_library("X11")
        try:
            x = ctypes.CDLL(name or "libX11.so.6")
        except OSError:
            return
        x.XOpenDisplay.restype = ctypes.c_void_p
        x.XOpenDisplay.argtypes = [ctypes.c_char_p]
        x.XDefaultRootWindow.restype = ctypes.c_ulong
        x.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
        x.XGetImage.restype = ctypes.POINTER(_XImage)
        x.XGetImage.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_int,
                                ctypes.c_uint, ctypes.c_uint, ctypes.c_ulong, ctypes.c_int]
        x.XFree.argtypes = [ctypes.c_void_p]
        x.XCloseDisplay.argtypes = [ctypes.c_void_p]
        self.dpy = x.XOpenDisplay(display.encode())
        if not self.dpy:
            return
        self.root = x.XDefaultRootWindow(self.dpy)
        self.x = x

    def grab(self, box):
        """The pixels of a client box, as an Image."""
        bx, by, w, h = box
        left, top = bx + self.origin[0], by + self.origin[1]
        if self.x is None:
            shot = Screenshot(self.display_name, self.origin)
            return shot
        all_planes = ctypes.c_ulong(-1).value
        image = self.x.XGetImage(self.dpy, self.root, left, top, w, h, all_planes, 2)  # ZPixmap
        if not image:
            raise Failure("XGetImage failed")
        im = image.contents
        if im.bits_per_pixel != 32:
            raise Failure("unexpected X image of %d bits a pixel" % im.bits_per_pixel)
        raw = ctypes.string_at(im.data, im.bytes_per_line * h)
        stride = im.bytes_per_line
        out = bytearray(3 * w * h)
        for y in range(h):
            row = raw[y * stride:y * stride + 4 * w]
            # little-endian 0x00RRGGBB words: bytes B, G, R, pad
            out[3 * w * y + 0:3 * w * (y + 1):3] = row[2::4]
            out[3 * w * y + 1:3 * w * (y + 1):3] = row[1::4]
            out[3 * w * y + 2:3 * w * (y + 1):3] = row[0::4]
        # XDestroyImage is a macro calling the image's destroy function; free the two blocks.
        self.x.XFree(im.data)
        self.x.XFree(image)
        return Image(bytes(out), w, h, left, top, self.origin)

    def close(self):
        if self.x is not None:
            self.x.XCloseDisplay(self.dpy)
            self.x = None


def xdotool(display, *args):
    return subprocess.run(["xdotool", *args], env=dict(os.environ, DISPLAY=display),
                          capture_output=True, text=True, timeout=20)


def start_x_server():
    """Xvfb on a free display number of its own choosing; returns (process, ':N'). It never resets
    when its last client leaves, so that a test that starts one game after another never meets a
    server in the middle of its reset, refusing connections."""
    read_end, write_end = os.pipe()
    server = subprocess.Popen(
        ["Xvfb", "-displayfd", str(write_end), "-screen", "0", "%dx%dx24" % SCREEN,
         "-nolisten", "tcp", "-noreset"],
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


def find_game_window(display, game, client=CLIENT):
    """The id and client-area origin of the game's top-level window, of `client` pixels."""
    deadline = time.monotonic() + 20
    while time.monotonic() < deadline:
        if game.poll() is not None:
            fail("the game exited with status %d before showing its window" % game.returncode)
        found = xdotool(display, "search", "--onlyvisible", "--name", "^Spookwick$")
        for wid in found.stdout.split():
            geometry = xdotool(display, "getwindowgeometry", "--shell", wid).stdout
            g = dict(line.split("=", 1) for line in geometry.split())
            if (int(g["WIDTH"]), int(g["HEIGHT"])) == tuple(client):
                return wid, (int(g["X"]), int(g["Y"]))
        time.sleep(0.1)
    fail("no %dx%d window named Spookwick appeared" % tuple(client))


def shot_when(display, origin, ready, what, timeout=10):
    """A screenshot taken as soon as `ready(shot)` holds."""
    deadline = time.monotonic() + timeout
    while True:
        shot = Screenshot(display, origin)
        if ready(shot):
            return shot
        if time.monotonic() > deadline:
            fail("timed out waiting for " + what)
        time.sleep(0.1)


def button_face(shot, box, test):
    x, y, w, h = box
    return test(shot.at(x + 8, y + h // 2))


def check_tools(*servers):
    """Returns SKIP when there is no Xvfb or no one of `servers` (the other programs a test starts
    or asks, such as a window manager); fails when another tool is missing; else None."""
    for tool in ("Xvfb",) + servers:
        if shutil.which(tool) is None:
            print("SKIP: %s is not installed" % tool)
            return SKIP
    for tool in ("xdotool", "import", "convert"):
        if shutil.which(tool) is None:
            fail(tool + " is not installed")
    return None


def start_script(doc, servers=(), shots_prefix=None):
    """The start of a real-window test script run as `script GAME [SHOTS_DIR]`: the usage (`doc`)
    and status 2 for other arguments, SKIP without Xvfb or one of `servers`, a SIGTERM that ends
    the script through its clean-ups. Returns (status, game, shots): a status to exit with, or None
    and the game's path and the screenshots' folder (made, in a new temporary folder named
    `shots_prefix` when none is given and a prefix is; else None)."""
    if len(sys.argv) not in (2, 3):
        print(doc, file=sys.stderr)
        return 2, None, None
    skip = check_tools(*servers)
    if skip is not None:
        return skip, None, None
    signal.signal(signal.SIGTERM, lambda *_: sys.exit("stopped by SIGTERM"))
    shots = sys.argv[2] if len(sys.argv) == 3 else None
    if shots is None and shots_prefix is not None:
        shots = tempfile.mkdtemp(prefix=shots_prefix)
    if shots is not None:
        os.makedirs(shots, exist_ok=True)
    return None, os.path.abspath(sys.argv[1]), shots


def stop(process):
    if process is not None and process.poll() is None:
        process.terminate()
        try:
            process.wait(timeout=5)
        except subprocess.TimeoutExpired:
            process.kill()
            process.wait()


BUS_LAUNCHER = "/usr/libexec/at-spi-bus-launcher"


class AccessibilityBuses:
    """A D-Bus session bus and the AT-SPI bus on it (at-spi2-core's bus launcher and registry),
    in a runtime folder of their own; a program started inside finds them in the environment."""

    def __enter__(self):
        self.folder = tempfile.mkdtemp(prefix="spookwick-a11y-")
        self.session = subprocess.Popen(
            ["dbus-daemon", "--session", "--nofork", "--print-address=1",
             "--address=unix:path=%s/bus" % self.folder],
            stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True)
        address = self.session.stdout.readline().strip()
        if not address:
            raise Failure("dbus-daemon printed no address")
        self.saved = {k: os.environ.get(k) for k in
                      ("DBUS_SESSION_BUS_ADDRESS", "XDG_RUNTIME_DIR", "AT_SPI_BUS_ADDRESS")}
        os.environ["DBUS_SESSION_BUS_ADDRESS"] = address
        os.environ["XDG_RUNTIME_DIR"] = self.folder
        os.environ.pop("AT_SPI_BUS_ADDRESS", None)
        # The launcher starts the accessibility bus and its registry; they stay in its process
        # group, stopped by the group's id.
        self.launcher = subprocess.Popen([BUS_LAUNCHER, "--launch-immediately"],
                                         stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
                                         start_new_session=True)
        deadline = time.monotonic() + 10
        while True:
            ask = subprocess.run(["dbus-send", "--session", "--print-reply", "--dest=org.a11y.Bus",
                                  "/org/a11y/bus", "org.a11y.Bus.GetAddress"],
                                 capture_output=True, text=True)
            if ask.returncode == 0:
                break
            if time.monotonic() > deadline:
                raise Failure("the AT-SPI bus did not start: " + ask.stderr.strip())
            time.sleep(0.1)
        return self

    def __exit__(self, *exc):
        try:
            os.killpg(self.launcher.pid, signal.SIGTERM)
        except ProcessLookupError:
            pass
        stop(self.launcher)
        stop(self.session)
        shutil.rmtree(self.folder, ignore_errors=True)
        for k, v in self.saved.items():
            if v is None:
                os.environ.pop(k, None)
            else:
                os.environ[k] = v
        return False



class Game:
    """The game running in an X server of its own, as a context manager."""

    def __init__(self, game_path, shots_dir=None, scale=None):
        """`scale`: the game's QT_SCALE_FACTOR (none: Qt's own, 1 here)."""
        self.game_path = game_path
        self.scale = scale
        self.client = CLIENT if scale is None else (round(CLIENT[0] * scale),
                                                    round(CLIENT[1] * scale))
        self.shots_dir = shots_dir or tempfile.mkdtemp(prefix="spookwick-")
        os.makedirs(self.shots_dir, exist_ok=True)
        for old in os.listdir(self.shots_dir):  # screenshots of an earlier run
            if old.endswith(".png"):
                os.remove(os.path.join(self.shots_dir, old))
        self.server = self.game = self.grabber = None

    def __enter__(self):
        self.server, self.display = start_x_server()
        env = dict(os.environ, DISPLAY=self.display)
        for name in ("QT_QPA_PLATFORM", "WAYLAND_DISPLAY", "QT_SCALE_FACTOR"):
            env.pop(name, None)
        if self.scale is not None:
            env["QT_SCALE_FACTOR"] = str(self.scale)
        self.game = subprocess.Popen([self.game_path], env=env, stdout=subprocess.DEVNULL,
                                     stderr=subprocess.DEVNULL)
        self.wid, self.origin = find_game_window(self.display, self.game, self.client)
        self.grabber = Grabber(self.display, self.origin)
        return self

    def __exit__(self, *exc):
        if self.grabber is not None:
            self.grabber.close()
        stop(self.game)
        stop(self.server)
        return False

    def shot(self):
        return Screenshot(self.display, self.origin)

    def grab(self, box):
        return self.grabber.grab(box)

    def keep(self, image, name):
        """Saves an image into the screenshot folder; returns its path."""
        path = os.path.join(self.shots_dir, name + ".png")
        image.save(path)
        return path

    def focus(self):
        xdotool(self.display, "windowfocus", "--sync", self.wid)

    def key(self, *keys):
        pressed = xdotool(self.display, "key", "--clearmodifiers", *keys)
        if pressed.returncode != 0:
            raise Failure("xdotool key %s: %s" % (" ".join(keys), pressed.stderr.strip()))

    def alive(self):
        if self.game.poll() is not None:
            raise Failure("the game exited with status %d" % self.game.returncode)


# --- Reading numbers off the screen ----------------------------------------------------------
#
# The numbers in the score and lives labels are drawn by Qt in the labels' bold font, orange on
# black. The legend's table shows the digits 1 to 6 in the same font at the same size (in other
# colours), and the score label shows " 0" when a game starts: the game's own rendering gives
# the references, so no font on this machine has to match the substitute that Qt picked.
#
# A label's text is left-aligned and a legend digit centred in its cell, so the same digit lands
# on different fractions of a pixel and its antialiased edge pixels differ: thresholded masks of
# one digit differ by a whole column of pixels, about as much as the masks of 5 and 6. So glyphs
# are compared as coverage (the brightest channel over 255, the same for every text colour on
# black), one laid over the other by their centres of mass with a fractional shift. The same
# digit then differs by about a tenth of its ink, two different digits by 0.4 or more.

SCORE_VALUE = label_box(3840, 8880, 1575, 375)
LIVES_VALUE = label_box(7080, 8880, 1575, 375)
LEGEND_DIGITS = ((1, 1, 2, 4), (1, 1, 6, 6), (1, 3, 4, 4), (2, 4, 4, 2), (1, 2, 6, 6),
                 (4, 3, 3, 3), (1, 4, 1, 6), (5, 5, 5, 5), (3, 6, 4, 1))
SAME_DIGIT = 0.25    # at most this far from its reference
CLEAR_MARGIN = 0.2   # and at least this much nearer to it than to any other


def legend_digit_box(row, column):
    return label_box(15840 + 600 * column, 1440 + 600 * row, 375, 375)


def glyphs(image, box):
    """The glyphs in a box, left to right, each a dict (x, y) -> coverage 0..1 in box pixels;
    glyphs are split at columns without ink."""
    x0, y0, w, h = box
    cover = [[max(image.at(x0 + x, y0 + y)) / 255.0 for x in range(w)] for y in range(h)]
    found, left = [], None
    for x in range(w + 1):
        inked = x < w and sum(cover[y][x] for y in range(h)) > 0.05
        if inked and left is None:
            left = x
        elif not inked and left is not None:
            found.append({(gx, gy): cover[gy][gx] for gy in range(h) for gx in range(left, x)
                          if cover[gy][gx] > 0})
            left = None
    return found


def _centre(glyph):
    total = sum(glyph.values())
    return (sum(x * v for (x, _), v in glyph.items()) / total,
            sum(y * v for (_, y), v in glyph.items()) / total, total)


def glyph_distance(a, b):
    """How much two glyphs differ, laid over each other by their centres of mass: the summed
    coverage difference over the glyphs' mean ink (0 the same, about 2 nothing in common)."""
    ax, ay, a_ink = _centre(a)
    bx, by, b_ink = _centre(b)
    dx, dy = bx - ax, round(by - ay)
    whole = int(dx // 1)
    part = dx - whole
    xs = [x for x, _ in a] + [x - dx for x, _ in b]
    ys = [y for _, y in a] + [y - dy for _, y in b]
    total = 0.0
    for y in range(int(min(ys)) - 1, int(max(ys)) + 2):
        for x in range(int(min(xs)) - 2, int(max(xs)) + 3):
            shifted = ((1 - part) * b.get((x + whole, y + dy), 0.0)
                       + part * b.get((x + whole + 1, y + dy), 0.0))
            total += abs(a.get((x, y), 0.0) - shifted)
    return total / ((a_ink + b_ink) / 2)


class DigitReader:
    """Reads the whole numbers of the game's labels against references from the same screen:
    the legend's digits 1 to 6 and the score label's " 0" at the start of a game."""

    def __init__(self, shot, zero_box=SCORE_VALUE):
        self.refs = {}
        for r, row in enumerate(LEGEND_DIGITS):
            for c, digit in enumerate(row):
                if digit not in self.refs:
                    found = glyphs(shot, legend_digit_box(r, c))
                    if len(found) != 1:
                        raise Failure("legend cell %d,%d shows %d glyphs, not one digit" %
                                      (r, c, len(found)))
                    self.refs[digit] = found[0]
        zero = glyphs(shot, zero_box)
        if len(zero) != 1:
            raise Failure("the label that should show ' 0' shows %d glyphs" % len(zero))
        self.refs[0] = zero[0]

    def digit(self, glyph):
        scored = sorted((glyph_distance(glyph, ref), d) for d, ref in self.refs.items())
        (best, digit), (second, _) = scored[0], scored[1]
        if best > SAME_DIGIT or second - best < CLEAR_MARGIN:
            raise Failure("a glyph matches no digit clearly (nearest %s)" %
                          ", ".join("%d at %.2f" % (d, v) for v, d in scored[:3]))
        return digit

    def number(self, image, box):
        """The number a label shows; fails on a glyph that is not clearly one of 0..6."""
        found = glyphs(image, box)
        if not found:
            raise Failure("no digits in the label at pixel %d,%d" % box[:2])
        return int("".join(str(self.digit(g)) for g in found))
