#!/usr/bin/env python3
"""The game started where it cannot open a window: no display at all, an X display nobody serves,
a Wayland compositor that is not there, a platform plugin that is not installed (the Wayland one
hidden in a mount namespace of its own, where the test runs as root). Each time it must leave at
once with exit status 1 and one line on stderr saying why: no abort, no core, no Qt backtrace.
And where the system has no fonts at all the game still starts: it carries its own.

Usage: bad_start_test.py PATH/TO/spookwick
"""

import glob
import os
import re
import shutil
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "kit"))

from checks import finish, free_x_display, keeps_running  # noqa: E402


def platforms_dir():
    for pattern in ("/usr/lib/*/qt6/plugins/platforms", "/usr/lib/qt6/plugins/platforms",
                    "/usr/lib64/qt6/plugins/platforms"):
        for d in glob.glob(pattern):
            if glob.glob(os.path.join(d, "libqxcb.so")):
                return d
    return None


def main():
    if len(sys.argv) != 2:
        print(__doc__, file=sys.stderr)
        return 2
    game = os.path.abspath(sys.argv[1])
    work = tempfile.mkdtemp(prefix="spookwick-bad-start-")
    runtime = os.path.join(work, "runtime")
    os.mkdir(runtime, 0o700)
    base = {"PATH": os.environ.get("PATH", "/usr/bin:/bin"), "HOME": work, "LANG": "C.UTF-8"}
    x = free_x_display()

    # name, extra environment, what the one line must say
    cases = [
        ("no display at all", {}, r"no display to open a window on"),
        ("an X display nobody serves", {"DISPLAY": ":%d" % x},
         r"no X server answers on display :%d" % x),
        ("a network X display that refuses", {"DISPLAY": "127.0.0.1:%d" % x},
         r"cannot open a window"),
        # The name as given is quoted, with the escape a terminal would act on shown escaped.
        ("a display name with a terminal escape", {"DISPLAY": ":%d\x1b[2J" % x},
         r"cannot open a window.*:%d\\x1b\[2J" % x),
        ("no Wayland compositor", {"QT_QPA_PLATFORM": "wayland", "XDG_RUNTIME_DIR": runtime,
                                   "WAYLAND_DISPLAY": "nobody-here"},
         r"no Wayland compositor answers at .*nobody-here"),
        ("Wayland without a runtime folder", {"QT_QPA_PLATFORM": "wayland"},
         r"XDG_RUNTIME_DIR is not set"),
        ("a platform with no plugin", {"QT_QPA_PLATFORM": "nosuchplatform"},
         r'no Qt platform plugin "nosuchplatform" is installed'),
        ("a list of platforms none of which can start",
         {"QT_QPA_PLATFORM": "wayland;xcb", "XDG_RUNTIME_DIR": runtime, "DISPLAY": ":%d" % x},
         r"no Wayland compositor answers"),
    ]

    # The Wayland plugin missing: the platforms folder seen without it, in a private mount
    # namespace (needs root and unshare).
    hidden = None
    source = platforms_dir()
    if os.geteuid() == 0 and shutil.which("unshare") and source:
        hidden = os.path.join(work, "platforms")
        os.mkdir(hidden)
        for f in glob.glob(os.path.join(source, "*.so")):
            if "wayland" not in os.path.basename(f):
                shutil.copy(f, hidden)
        probe = subprocess.run(["unshare", "--mount", "--propagation", "private", "true"],
                               capture_output=True)
        if probe.returncode != 0:
            hidden = None
    if hidden:
        for name, extra in (("QT_QPA_PLATFORM=wayland, plugin missing",
                             {"QT_QPA_PLATFORM": "wayland", "XDG_RUNTIME_DIR": runtime}),
                            ("a Wayland session, plugin missing, no X",
                             {"WAYLAND_DISPLAY": "wayland-0", "XDG_RUNTIME_DIR": runtime})):
            cases.append((name, dict(extra, _HIDE="1"), r"qt6-wayland"))
    else:
        print("note: the missing-Wayland-plugin cases need root and unshare; not run")

    problems = []
    for name, extra, expected in cases:
        env = dict(base, **{k: v for k, v in extra.items() if not k.startswith("_")})
        command = [game]
        if "_HIDE" in extra:
            command = ["unshare", "--mount", "--propagation", "private", "sh", "-c",
                       'mount --bind "$0" "$1" && exec "$2"', hidden, source, game]
        started = time.monotonic()
        try:
            r = subprocess.run(command, env=env, capture_output=True, text=True, timeout=20)
        except subprocess.TimeoutExpired:
            problems.append("%s: the game did not leave within 20 s" % name)
            continue
        lines = r.stderr.strip().splitlines()
        took = time.monotonic() - started
        if r.returncode != 1:
            problems.append("%s: exit status %d, not 1 (stderr: %r)" % (name, r.returncode,
                                                                        r.stderr[-300:]))
        elif len(lines) != 1 or not lines[0].startswith("spookwick: "):
            problems.append("%s: stderr is not one line from the game: %r" % (name, r.stderr))
        elif not re.search(expected, lines[0]):
            problems.append("%s: %r does not say /%s/" % (name, lines[0], expected))
        else:
            print("ok   %-45s %.2f s  %s" % (name, took, lines[0]))

    # No fonts on the system at all: the game runs (offscreen) on the fonts it carries.
    conf = os.path.join(work, "fonts.conf")
    with open(conf, "w") as f:
        f.write('<?xml version="1.0"?>\n<fontconfig><cachedir>%s/cache</cachedir></fontconfig>\n'
                % work)
    env = dict(base, QT_QPA_PLATFORM="offscreen", FONTCONFIG_FILE=conf, XDG_RUNTIME_DIR=runtime)
    keeps_running([game], env, "no system fonts at all", problems)

    shutil.rmtree(work, ignore_errors=True)
    return finish(problems, "every start without a window left with one line and status 1")


if __name__ == "__main__":
    sys.exit(main())
