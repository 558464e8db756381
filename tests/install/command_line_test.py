#!/usr/bin/env python3
"""The game's command line as a player types it, with no display at all (neither DISPLAY nor
WAYLAND_DISPLAY): --help and --version print on standard output and exit 0; a wrong option is
refused in one line on standard error with status 2; Qt's own options reach Qt and the display
checks made before it (-platform offscreen starts the game without a display; -display names the
X display the one-line error speaks of).

Usage: command_line_test.py PATH/TO/spookwick VERSION
"""

import os
import shutil
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "kit"))

from checks import finish, free_x_display, keeps_running  # noqa: E402


def main():
    if len(sys.argv) != 3:
        print(__doc__, file=sys.stderr)
        return 2
    game, version = os.path.abspath(sys.argv[1]), sys.argv[2]
    work = tempfile.mkdtemp(prefix="spookwick-command-line-")
    runtime = os.path.join(work, "runtime")
    os.mkdir(runtime, 0o700)
    env = {"PATH": os.environ.get("PATH", "/usr/bin:/bin"), "HOME": work, "LANG": "C.UTF-8",
           "XDG_RUNTIME_DIR": runtime}
    problems = []

    def run(args):
        try:
            return subprocess.run([game, *args], env=env, capture_output=True, text=True,
                                  timeout=20)
        except subprocess.TimeoutExpired:
            problems.append("%s: the game did not leave within 20 s" % " ".join(args))
            return None

    # The answers on standard output: what must be there.
    for args, must in ((["--help"], ["Usage: spookwick", "Alt+S", "F12, P or Pause", "F1",
                                     "--version", "-platform", "Exit status"]),
                       (["-h"], ["Usage: spookwick"]),
                       (["--version"], None)):
        r = run(args)
        if r is None:
            continue
        name = " ".join(args)
        if r.returncode != 0:
            problems.append("%s: exit status %d, not 0 (stderr: %r)" % (name, r.returncode,
                                                                        r.stderr[-300:]))
        elif r.stderr:
            problems.append("%s: wrote to standard error: %r" % (name, r.stderr[-300:]))
        elif must is None and (r.stdout.splitlines()[0] != "spookwick %s" % version
                               or "Copyright (C)" not in r.stdout
                               or "NO WARRANTY" not in r.stdout):
            problems.append("%s: printed %r, not 'spookwick %s', a copyright and no warranty"
                            % (name, r.stdout, version))
        elif max(len(line) for line in r.stdout.splitlines()) > 79:
            problems.append("%s: a line wider than 79 columns" % name)
        elif must and [m for m in must if m not in r.stdout]:
            problems.append("%s: does not say %s" % (name, [m for m in must if m not in r.stdout]))
        else:
            print("ok   %-40s %s" % (name, r.stdout.splitlines()[0]))

    # Wrong command lines: status 2, nothing on standard output, one line on standard error.
    for args, says in ((["--fullscreen"], "unknown option '--fullscreen'"),
                       (["-x"], "unknown option '-x'"),
                       (["-platform=offscreen"], "unknown option '-platform=offscreen'"),
                       (["-platform", "offscreen", "-bogus"], "unknown option '-bogus'"),
                       (["-platform"], "option '-platform' needs a value"),
                       (["savegame"], "unexpected argument 'savegame'"),
                       # A terminal would act on these; the line shows them escaped.
                       (["--a\nb\x1b[2J\x1b]0;x\x07"], "unknown option '--a\\nb\\x1b[2J\\x1b]0;x\\x07'"),
                       (["-geometry", "huge"], "-geometry 'huge' is not WIDTHxHEIGHT+X+Y")):
        r = run(args)
        if r is None:
            continue
        name = " ".join(args).encode("unicode_escape").decode()
        lines = r.stderr.splitlines()
        if r.returncode != 2:
            problems.append("%s: exit status %d, not 2 (stderr: %r)" % (name, r.returncode,
                                                                        r.stderr[-300:]))
        elif r.stdout or len(lines) != 1 or not lines[0].startswith("spookwick: "):
            problems.append("%s: not one line on stderr and nothing on stdout: %r %r"
                            % (name, r.stdout, r.stderr))
        elif says not in lines[0]:
            problems.append("%s: %r does not say %r" % (name, lines[0], says))
        else:
            print("ok   %-40s %s" % (name, lines[0]))

    # A help or version that cannot be written: status 1 and one line on standard error.
    for args in (["--help"], ["--version"]):
        with open("/dev/full", "w") as full:
            r = subprocess.run([game, *args], env=env, stdout=full, stderr=subprocess.PIPE,
                               text=True, timeout=20)
        lines = r.stderr.splitlines()
        name = " ".join(args) + " > /dev/full"
        if r.returncode != 1 or len(lines) != 1 or "cannot write" not in lines[0]:
            problems.append("%s: status %d, stderr %r; expected 1 and one line"
                            % (name, r.returncode, r.stderr))
        else:
            print("ok   %-40s %s" % (name, lines[0]))

    # Qt's options reach the checks made before Qt starts and Qt itself.
    x = free_x_display()
    for args, says in ((["-display", ":%d" % x], "no X server answers on display :%d" % x),
                       (["--platform", "nosuchplatform"],
                        'no Qt platform plugin "nosuchplatform" is installed')):
        r = run(args)
        if r is None:
            continue
        name = " ".join(args)
        if r.returncode != 1 or says not in r.stderr:
            problems.append("%s: exit status %d, stderr %r; expected 1 and %r"
                            % (name, r.returncode, r.stderr[-300:], says))
        else:
            print("ok   %-40s %s" % (name, r.stderr.strip()))

    args = ["-platform", "offscreen", "-reverse", "-style", "Windows", "-qwindowgeometry",
            "400x300"]
    keeps_running([game, *args], env, " ".join(args[:2]) + ", with no display", problems)

    shutil.rmtree(work, ignore_errors=True)
    return finish(problems, "the command line answers, refuses and hands Qt its options")


if __name__ == "__main__":
    sys.exit(main())
