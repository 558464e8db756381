"""What the start-up and command-line tests share: a display nobody serves, a start of the game
that must keep running, and the end of a test that gathers its problems as it goes."""

import os
import subprocess
import sys
import time


def free_x_display():
    """The number of an X display nobody serves."""
    n = 1000
    while os.path.exists("/tmp/.X11-unix/X%d" % n) or os.path.exists("/tmp/.X%d-lock" % n):
        n += 1
    return n


def keeps_running(command, env, what, problems, seconds=2):
    """Starts `command`, which must still run after `seconds`: then it is stopped and an "ok" line
    printed; an exit before is added to `problems` with its status and the end of its stderr."""
    running = subprocess.Popen(command, env=env, stdout=subprocess.DEVNULL,
                               stderr=subprocess.PIPE, text=True)
    time.sleep(seconds)
    if running.poll() is not None:
        problems.append("%s: exited with status %d: %r" % (what, running.returncode,
                                                           running.stderr.read()[-300:]))
    else:
        running.terminate()
        running.wait(timeout=10)
        print("ok   %-45s still running after %d s" % (what, seconds))


def finish(problems, passed):
    """The test's exit status: 1 after a FAIL line for each problem, else 0 after "PASS: passed"."""
    for p in problems:
        print("FAIL: " + p, file=sys.stderr)
    if problems:
        return 1
    print("PASS: " + passed)
    return 0
