#!/usr/bin/env python3
"""The game's sound through a slow link to the sound server: a PulseAudio server of the test's
own with a null sink, reached through a proxy of the test's own that holds everything it passes
for a while each way, and the game in a bare X server playing the countdown (Alt+S).

  through the proxy with no delay: the countdown is heard, and nothing is said of the sound;
  with 1 s each way: no sound is heard late (every one would be a second late or more), and one
  line on standard error says that sound is unreliable: never a silent loss.

Usage: slow_sound_test.py PATH/TO/spookwick
Exit status 0 pass, 1 fail, 77 skip (no Xvfb, PulseAudio or parec). Everything the test starts
it stops, by process id.
"""

import collections
import os
import socket
import sys
import threading
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "kit"))
from checks import finish  # noqa: E402
import subprocess  # noqa: E402

from sound_server import Recorder, SoundServer  # noqa: E402
from xgame import (CLIENT, SKIP, Failure, Grabber, button_face, check_tools, is_green,  # noqa: E402
                   px, start_x_server, stop, xdotool)

START_BUTTON = (px(5760), px(4680), px(2775), px(495))


class SlowProxy:
    """A unix socket that passes every byte on to `upstream`, and back, `delay` seconds late."""

    def __init__(self, path, upstream, delay):
        self.path, self.upstream, self.delay = path, upstream, delay
        self.listener = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
        self.listener.bind(path)
        self.listener.listen(8)
        self.closed = False
        threading.Thread(target=self._accept, daemon=True).start()

    def _accept(self):
        while not self.closed:
            try:
                client, _ = self.listener.accept()
            except OSError:
                return
            server = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
            try:
                server.connect(self.upstream)
            except OSError:
                client.close()
                continue
            for a, b in ((client, server), (server, client)):
                self._pipe(a, b)

    def _pipe(self, source, sink):
        queue = collections.deque()
        ready = threading.Condition()

        def read():
            while True:
                try:
                    data = source.recv(65536)
                except OSError:
                    data = b""
                with ready:
                    queue.append((time.monotonic() + self.delay, data))
                    ready.notify()
                if not data:
                    return

        def write():
            while True:
                with ready:
                    while not queue:
                        ready.wait()
                    due, data = queue.popleft()
                time.sleep(max(0.0, due - time.monotonic()))
                if not data:
                    try:
                        sink.shutdown(socket.SHUT_WR)
                    except OSError:
                        pass
                    return
                try:
                    sink.sendall(data)
                except OSError:
                    return

        threading.Thread(target=read, daemon=True).start()
        threading.Thread(target=write, daemon=True).start()

    def close(self):
        self.closed = True
        self.listener.close()


def countdown(game_path, server, display, proxy, folder):
    """Plays the countdown with the sound going through `proxy`; returns (stderr lines, the
    onsets heard in the 6 s after Alt+S, seconds after it)."""
    rec = Recorder(server)
    log_path = os.path.join(folder, "stderr-%s.log" % time.monotonic_ns())
    try:
        time.sleep(2.5)  # the null sink settles on the recorder's latency
        env = dict(server.env(), DISPLAY=display, PULSE_SERVER="unix:" + proxy.path,
                   DBUS_SESSION_BUS_ADDRESS="unix:path=" + os.path.join(folder, "no-bus"))
        for name in ("QT_QPA_PLATFORM", "WAYLAND_DISPLAY", "QT_SCALE_FACTOR"):
            env.pop(name, None)
        with open(log_path, "w") as log:
            game = subprocess.Popen([game_path], env=env, stdout=subprocess.DEVNULL, stderr=log)
        try:
            deadline = time.monotonic() + 15
            grabber = None
            while grabber is None:
                if time.monotonic() > deadline or game.poll() is not None:
                    raise Failure("no window")
                found = xdotool(display, "search", "--onlyvisible", "--name", "^Spookwick$")
                for wid in found.stdout.split():
                    g = dict(l.split("=", 1) for l in
                             xdotool(display, "getwindowgeometry", "--shell", wid).stdout.split())
                    if (int(g["WIDTH"]), int(g["HEIGHT"])) == CLIENT:
                        grabber = Grabber(display, (int(g["X"]), int(g["Y"])))
                time.sleep(0.1)
            while not button_face(grabber.grab(START_BUTTON), START_BUTTON, is_green):
                if time.monotonic() > deadline:
                    raise Failure("the title screen did not show")
                time.sleep(0.1)
            grabber.close()
            time.sleep(4 * proxy.delay + 1)  # the game connects to the server after its frame
            xdotool(display, "windowfocus", "--sync", wid)
            t = time.monotonic()
            xdotool(display, "key", "--clearmodifiers", "alt+s")
            time.sleep(6 + 2 * proxy.delay)
            rec.wait_until(t + 6)
            heard = [o - t for o in rec.onsets(t, t + 6 + 2 * proxy.delay)]
        finally:
            stop(game)
    finally:
        rec.stop()
    return open(log_path).read().splitlines(), heard


def main():
    if len(sys.argv) != 2:
        print(__doc__, file=sys.stderr)
        return 2
    skipped = check_tools("pulseaudio", "parec", "pactl")
    if skipped is not None:
        return skipped
    game_path = os.path.abspath(sys.argv[1])
    server = SoundServer()
    x_server = None
    problems = []
    try:
        if not server.start():
            print("SKIP: the PulseAudio server could not start")
            return SKIP
        x_server, display = start_x_server()
        for delay in (0.0, 1.0):
            proxy = SlowProxy(os.path.join(server.dir, "slow-%d" % (delay * 1000)),
                              server.socket, delay)
            try:
                lines, heard = countdown(game_path, server, display, proxy, server.dir)
            finally:
                proxy.close()
            said = [l for l in lines if "sound is unreliable" in l]
            print("     %.1f s each way: sounds heard at %s s after Alt+S; stderr %r"
                  % (delay, ", ".join("%.2f" % h for h in heard) or "none", lines))
            if delay == 0 and (len(heard) < 3 or said):
                problems.append("no delay: %d sounds heard, %r said" % (len(heard), said))
            if delay > 0 and heard:
                problems.append("%.1f s each way: sounds heard late, at %s s" % (delay, heard))
            if delay > 0 and len(said) != 1:
                problems.append("%.1f s each way: not one line saying sound is unreliable: %r"
                                % (delay, lines))
    except Failure as e:
        problems.append(str(e))
    finally:
        stop(x_server)
        server.stop()
        server.remove()
    return finish(problems, "a slow sound server is said once, and no sound comes late")


if __name__ == "__main__":
    sys.exit(main())
