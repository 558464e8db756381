"""A PulseAudio server of the test's own, with a null sink, and a recorder of what reaches the
sink: for the real-window sound test and the sound benchmarks.

Everything it starts it stops, by process id.
"""

import array
import os
import shutil
import signal
import subprocess
import tempfile
import threading
import time

from xgame import Failure, stop

RATE = 44100
LOUD = 300  # a sample louder than this is sound
START = time.monotonic()  # times in messages are counted from here


class SoundServer:
    """PulseAudio with a null sink, in a folder of its own, on a socket of its own."""

    def __init__(self, sink=True):
        self.sink = sink
        self.dir = tempfile.mkdtemp(prefix="spookwick-sound-")
        self.socket = os.path.join(self.dir, "native")
        self.process = None

    @property
    def address(self):
        return "unix:" + self.socket

    def env(self):
        return dict(os.environ, HOME=self.dir, XDG_RUNTIME_DIR=self.dir,
                    PULSE_RUNTIME_PATH=os.path.join(self.dir, "pulse"),
                    PULSE_STATE_PATH=os.path.join(self.dir, "state"), PULSE_SERVER=self.address)

    def start(self):
        log = open(os.path.join(self.dir, "server.log"), "a")
        modules = ["--load=module-native-protocol-unix socket=%s auth-anonymous=1" % self.socket]
        if self.sink:
            modules.append("--load=module-null-sink sink_name=out rate=%d" % RATE)
        self.process = subprocess.Popen(
            ["pulseaudio", "-n", "--daemonize=no", "--exit-idle-time=-1", "--use-pid-file=no",
             "--disable-shm=yes", "--log-target=stderr", *modules],
            env=self.env(), stdout=log, stderr=log)
        deadline = time.monotonic() + 10
        while time.monotonic() < deadline:
            if self.process.poll() is not None:
                return False
            if os.path.exists(self.socket) and self.pactl("info").returncode == 0:
                return True
            time.sleep(0.05)
        return False

    def pactl(self, *args):
        return subprocess.run(["pactl", "--server=" + self.address, *args], env=self.env(),
                              capture_output=True, text=True, timeout=10)

    def game_stream(self):
        """The game's sink input as a dict of its 'Key: value' lines, or None."""
        text = self.pactl("list", "sink-inputs").stdout
        for block in text.split("Sink Input #")[1:]:
            if 'application.name = "Spookwick"' in block:
                fields = {}
                for line in block.splitlines():
                    if ":" in line:
                        k, v = line.split(":", 1)
                        fields[k.strip()] = v.strip()
                return fields
        return None

    def idle(self):
        """No stream of the game's plays: none is open, or it is corked."""
        s = self.game_stream()
        return s is None or s.get("Corked") == "yes"

    def game_connected(self):
        return 'application.name = "Spookwick"' in self.pactl("list", "clients").stdout

    def stop(self):
        if self.process is not None and self.process.poll() is None:
            self.process.send_signal(signal.SIGCONT)  # in case a check left it frozen
        stop(self.process)
        self.process = None

    def remove(self):
        shutil.rmtree(self.dir, ignore_errors=True)

    def __enter__(self):
        """Started for a `with` block, stopped and removed at its end; Failure if it cannot
        start."""
        if not self.start():
            log = open(os.path.join(self.dir, "server.log")).read()[-400:].strip()
            self.remove()
            raise Failure("the PulseAudio server could not start (log: %s)" % log)
        return self

    def __exit__(self, *exc):
        self.stop()
        self.remove()


class Recorder:
    """The null sink's monitor, read by parec with a small latency; every sample gets the
    monotonic time at which it reached us (an upper bound of when it reached the sink)."""

    def __init__(self, server):
        self.samples = array.array("h")
        self.times = []   # (index of a chunk's first sample, arrival time of its last)
        self.lock = threading.Lock()
        self.process = subprocess.Popen(
            ["parec", "--server=" + server.address, "-d", "out.monitor", "--format=s16le",
             "--rate=%d" % RATE, "--channels=1", "--latency-msec=1", "--raw"],
            env=server.env(), stdout=subprocess.PIPE, stderr=subprocess.DEVNULL)
        self.thread = threading.Thread(target=self._read, daemon=True)
        self.thread.start()

    def _read(self):
        odd = b""
        while True:
            chunk = self.process.stdout.read1(65536)
            now = time.monotonic()
            if not chunk:
                return
            chunk = odd + chunk
            whole = len(chunk) // 2 * 2
            odd = chunk[whole:]
            a = array.array("h")
            a.frombytes(chunk[:whole])
            with self.lock:
                self.times.append((len(self.samples), len(a), now))
                self.samples.extend(a)

    def _time_of(self, times, i):
        lo, hi = 0, len(times) - 1
        while lo < hi:
            mid = (lo + hi + 1) // 2
            if times[mid][0] <= i:
                lo = mid
            else:
                hi = mid - 1
        first, n, arrived = times[lo]
        return arrived - (first + n - 1 - i) / RATE

    def between(self, t0, t1):
        """(times, samples) of the samples that arrived between t0 and t1."""
        with self.lock:
            times, samples = list(self.times), self.samples[:]
        picked_t, picked = [], []
        for first, n, arrived in times:
            start = arrived - (n - 1) / RATE
            if arrived < t0 or start > t1:
                continue
            for k in range(n):
                t = start + k / RATE
                if t0 <= t <= t1:
                    picked_t.append(t)
                    picked.append(samples[first + k])
        return picked_t, picked

    def onsets(self, t0, t1, gap=0.06):
        """Times when sound begins after at least `gap` seconds of quiet, between t0 and t1."""
        times, samples = self.between(t0, t1)
        found, last = [], None
        for t, v in zip(times, samples):
            if abs(v) > LOUD:
                if last is None or t - last > gap:
                    found.append(t)
                last = t
        return found

    def peak(self, t0, t1):
        _, samples = self.between(t0, t1)
        return max((abs(v) for v in samples), default=0)

    def pitch(self, t0, length=0.1):
        """Hz of the tone from t0, by sign changes."""
        _, s = self.between(t0, t0 + length)
        s = [v for v in s if abs(v) > 50]
        changes = sum(1 for a, b in zip(s, s[1:]) if (a > 0) != (b > 0))
        return changes / 2 / length

    def wait_until(self, t):
        deadline = time.monotonic() + 5
        while time.monotonic() < deadline:
            with self.lock:
                if self.times and self.times[-1][2] >= t:
                    return
            time.sleep(0.01)
        raise Failure("the recorder fell behind (no samples after %.1f s)" % (t - START))

    def stop(self):
        stop(self.process)
        self.thread.join(timeout=5)
