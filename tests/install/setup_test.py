#!/usr/bin/env python3
"""Set-up without surprises.

  setup_test.py deps SOURCE       scripts/deps.sh with a package missing: run by a user who is not
                                  root and has no sudo, it names the package and the apt-get
                                  command for an administrator and exits 1, running no apt; with
                                  sudo it goes through sudo; as root its apt waits for dpkg's lock
                                  and, when another apt holds the package lists, waits and tries
                                  again; while another process holds dpkg's lock it says so, and
                                  again while it waits. scripts/package.sh, where cpack refuses,
                                  shows only cpack's line that says what to install. apt-get,
                                  sudo, dpkg-query, cmake and cpack are stand-ins on a PATH of
                                  their own: nothing is installed or built.
  setup_test.py package BUILD [CPACK]
                                  cpack in a configured and built BUILD with dpkg-shlibdeps or
                                  file hidden from its PATH fails, writes no package and says in
                                  one line what to install; with both there, the package's
                                  Depends names the Qt libraries.

A case that cannot run here (root without setpriv, no dpkg-shlibdeps to package with) is skipped
with a note; nothing at all to run is exit status 77 (CTest's skip).
"""

import glob
import os
import shutil
import stat
import subprocess
import sys
import tempfile

SKIP = 77


def tool_farm(where, hide, extra):
    """A folder of links to every program on PATH but the hidden ones, plus stand-in scripts."""
    farm = os.path.join(where, "bin")
    os.makedirs(farm)
    for d in os.environ.get("PATH", "/usr/bin:/bin").split(":"):
        for f in glob.glob(os.path.join(d, "*")):
            name = os.path.basename(f)
            if name in hide or name in extra or os.path.lexists(os.path.join(farm, name)):
                continue
            if os.path.isfile(f) and os.access(f, os.X_OK):
                os.symlink(f, os.path.join(farm, name))
    for name, text in extra.items():
        path = os.path.join(farm, name)
        with open(path, "w") as out:
            out.write(text)
        os.chmod(path, 0o755)
    return farm


def open_up(path):
    """World-readable and -traversable, for a test that runs as nobody."""
    for root, dirs, files in os.walk(path):
        os.chmod(root, 0o755)
        for f in files:
            p = os.path.join(root, f)
            if not os.path.islink(p):
                os.chmod(p, os.stat(p).st_mode | stat.S_IROTH | stat.S_IRGRP)


def fake_dpkg_query(missing):
    # Answers as dpkg-query -W -f='${Status}' does: installed, or nothing and status 1.
    return ('#!/bin/sh\nfor p; do :; done\ncase "$p" in %s) exit 1 ;; esac\n'
            'printf "install ok installed"\n' % missing)


def fake_recorder(name, log, script=""):
    # Writes its arguments, one call a line, to log; then runs script (a shell fragment).
    return ('#!/bin/sh\necho "%s $*" >> "%s"\n%s\nexit 0\n' % (name, log, script))


def deps(source):
    problems, ran = [], 0
    missing = "qt6-wayland"
    work = tempfile.mkdtemp(prefix="spookwick-deps-")
    script = os.path.join(work, "deps.sh")
    shutil.copy(os.path.join(source, "scripts", "deps.sh"), script)

    def farm(case, extra, hide=("sudo",)):
        where = os.path.join(work, case)
        log = os.path.join(where, "calls.log")
        os.makedirs(where)
        made = tool_farm(where, set(hide), {k: v.replace("@LOG@", log) for k, v in extra.items()})
        open(log, "w").close()
        os.chmod(log, 0o666)
        return made, log

    def run(farm_dir, as_nobody, locks=None):
        # The package manager's locks looked at are the test's own, never the machine's.
        env = {"PATH": farm_dir, "HOME": work, "LANG": "C.UTF-8",
               "SPOOKWICK_APT_LOCKS": locks or os.path.join(work, "no-such-lock"),
               "SPOOKWICK_LOCK_REPORT": "1"}
        command = ["bash", script, "play"]
        if as_nobody:
            command = ["setpriv", "--reuid=65534", "--regid=65534", "--clear-groups"] + command
        return subprocess.run(command, env=env, cwd=work, capture_output=True, text=True,
                              timeout=60)

    root = os.geteuid() == 0
    if root and not shutil.which("setpriv"):
        print("note: root without setpriv: the unprivileged cases are not run")
        unprivileged = False
    else:
        unprivileged = True
    apt_stand_in = fake_recorder("apt-get", "@LOG@")

    if unprivileged:
        # Not root, no sudo: the message, the command, status 1, and no apt run.
        made, log = farm("no-sudo", {"dpkg-query": fake_dpkg_query(missing),
                                     "apt-get": apt_stand_in})
        open_up(work)
        r = run(made, as_nobody=root)
        ran += 1
        calls = open(log).read()
        command = [l for l in r.stderr.splitlines() if "apt-get install" in l]
        if r.returncode != 1:
            problems.append("no sudo: exit status %d, not 1: %r" % (r.returncode, r.stderr))
        elif missing not in r.stderr or "sudo is not installed" not in r.stderr:
            problems.append("no sudo: the message does not name %s and the lack of sudo: %r"
                            % (missing, r.stderr))
        elif not command or not command[0].strip().endswith("apt-get install -y "
                                                            "--no-install-recommends " + missing):
            problems.append("no sudo: no 'apt-get install ... %s' for an administrator: %r"
                            % (missing, r.stderr))
        elif calls:
            problems.append("no sudo: apt-get was run anyway: %r" % calls)
        else:
            print("ok   not root, no sudo: status 1, says: %s" % command[0].strip())

        # Not root, with sudo: apt-get goes through sudo, its settings through env.
        made, log = farm("sudo", {"dpkg-query": fake_dpkg_query(missing),
                                  "sudo": fake_recorder("sudo", "@LOG@")}, hide=("apt-get",))
        open_up(work)
        r = run(made, as_nobody=root)
        ran += 1
        calls = open(log).read().splitlines()
        installs = [c for c in calls if " install " in c]
        if r.returncode != 0 or not installs:
            problems.append("with sudo: status %d, calls %r: %r" % (r.returncode, calls, r.stderr))
        elif not installs[0].startswith("sudo env DEBIAN_FRONTEND=noninteractive") \
                or not installs[0].endswith(missing):
            problems.append("with sudo: the install is not 'sudo env DEBIAN_FRONTEND=... "
                            "apt-get ... %s': %r" % (missing, installs[0]))
        else:
            print("ok   not root, with sudo: %s" % installs[0])

    if root:
        # Root, another apt holding the package lists for a while: update waits and tries again;
        # both apt calls wait for dpkg's lock.
        tries = os.path.join(work, "tries")
        busy = ('n=$(cat "%s" 2>/dev/null || echo 0); echo $((n + 1)) > "%s"\n'
                'case "$*" in *update*) if [ "$n" -lt 1 ]; then\n'
                '  echo "E: Could not get lock /var/lib/apt/lists/lock. It is held by process 1"'
                ' >&2; exit 100; fi ;; esac' % (tries, tries))
        made, log = farm("lock", {"dpkg-query": fake_dpkg_query(missing),
                                  "apt-get": fake_recorder("apt-get", "@LOG@", busy)})
        r = run(made, as_nobody=False)
        ran += 1
        calls = open(log).read().splitlines()
        updates = [c for c in calls if " update" in c]
        installs = [c for c in calls if " install " in c]
        if r.returncode != 0:
            problems.append("lock: status %d: %r" % (r.returncode, r.stderr))
        elif len(updates) != 2 or len(installs) != 1:
            problems.append("lock: update should run twice and install once: %r" % calls)
        elif not all("DPkg::Lock::Timeout=600" in c for c in calls):
            problems.append("lock: an apt-get call does not wait for dpkg's lock: %r" % calls)
        elif "Waiting for another package manager" not in r.stdout:
            problems.append("lock: no word of the wait: %r" % r.stdout)
        else:
            print("ok   root, the package lists locked once: waited, tried again, installed")

        # Root, another package manager holding dpkg's lock (an fcntl lock, as dpkg takes it)
        # for 2 s: the script says who waits for whom, again while it waits, then installs.
        lock = os.path.join(work, "lock-frontend")
        open(lock, "w").close()
        holder = subprocess.Popen(
            [sys.executable, "-c", "import fcntl, sys, time\nf = open(sys.argv[1], 'w')\n"
             "fcntl.lockf(f, fcntl.LOCK_EX)\nprint('held', flush=True)\ntime.sleep(2)", lock],
            stdout=subprocess.PIPE, text=True)
        holder.stdout.readline()
        made, log = farm("dpkg-lock", {"dpkg-query": fake_dpkg_query(missing),
                                       "apt-get": fake_recorder("apt-get", "@LOG@")})
        r = run(made, as_nobody=False, locks=lock)
        holder.wait()
        ran += 1
        said = [l for l in r.stdout.splitlines() if l.startswith("Waiting for another package")]
        calls = open(log).read().splitlines()
        if r.returncode != 0 or not [c for c in calls if " install " in c]:
            problems.append("dpkg lock: status %d, calls %r: %r" % (r.returncode, calls, r.stderr))
        elif len(said) < 2 or "process %d (python3)" % holder.pid not in said[0]:
            problems.append("dpkg lock: not a line at the start and another while waiting for "
                            "process %d: %r" % (holder.pid, r.stdout))
        else:
            print("ok   root, dpkg's lock held for 2 s: %d lines, the first: %s"
                  % (len(said), said[0]))

    # scripts/package.sh where cpack refuses for want of a tool: of cpack's dozen lines only the
    # one that says what to install reaches the terminal. cmake and cpack are stand-ins.
    tree = os.path.join(work, "tree")
    os.makedirs(os.path.join(tree, "scripts"))
    for name in ("package.sh", "deps.sh"):
        shutil.copy(os.path.join(source, "scripts", name), os.path.join(tree, "scripts", name))
    refusal = ("spookwick: no Debian package written: dpkg-shlibdeps not found; install with: "
               "apt-get install dpkg-dev")
    cpack_log = "\n".join(["CPack: Create package using DEB", "CPack: Install projects",
                           "CPack: - Run preinstall target for: Spookwick", refusal,
                           "CMake Error at cmake/PackageTools.cmake:30 (message):",
                           "  the Debian packaging tools are missing",
                           "CPack Error: Problem compressing the directory",
                           "CPack Error: Error when generating package: spookwick"])
    made, log = farm("package", {
        "dpkg-query": fake_dpkg_query("no-such-package"),
        "cmake": '#!/bin/sh\nmkdir -p build/package\n'
                 'echo \'set(CPACK_PACKAGE_VERSION "1.0")\' > build/package/CPackConfig.cmake\n',
        "cpack": "#!/bin/sh\ncat <<'EOF'\n%s\nEOF\nexit 1\n" % cpack_log})
    r = subprocess.run(["bash", os.path.join(tree, "scripts", "package.sh")],
                       env={"PATH": made, "HOME": work, "LANG": "C.UTF-8"}, cwd=work,
                       capture_output=True, text=True, timeout=60)
    ran += 1
    if r.returncode != 1 or r.stderr.splitlines() != [refusal] or r.stdout.strip():
        problems.append("package.sh with cpack refusing: status %d, stdout %r, stderr %r"
                        % (r.returncode, r.stdout, r.stderr))
    else:
        print("ok   package.sh, cpack refusing: status 1 and the one line: " + refusal)

    # Nothing missing: nothing run, status 0.
    made, log = farm("nothing", {"dpkg-query": fake_dpkg_query("no-such-package"),
                                 "apt-get": apt_stand_in})
    open_up(work)
    r = run(made, as_nobody=root and unprivileged)
    ran += 1
    if r.returncode != 0 or open(log).read():
        problems.append("nothing missing: status %d, calls %r" % (r.returncode, open(log).read()))
    else:
        print("ok   nothing missing: status 0, no apt")

    shutil.rmtree(work, ignore_errors=True)
    return problems, ran


def package(build, cpack=None):
    problems, ran = [], 0
    cpack = cpack or shutil.which("cpack")
    if not cpack or not os.path.exists(os.path.join(build, "CPackConfig.cmake")):
        print("note: no cpack or no CPackConfig.cmake in %s" % build)
        return problems, 0
    work = tempfile.mkdtemp(prefix="spookwick-package-tools-")
    cases = [("dpkg-shlibdeps", ["dpkg-shlibdeps"], "dpkg-shlibdeps not found",
              "apt-get install dpkg-dev"),
             ("file", ["file"], "file not found", "apt-get install file"),
             ("both", ["dpkg-shlibdeps", "file"], "dpkg-shlibdeps and file not found",
              "apt-get install dpkg-dev file")]
    for name, hide, says, install in cases:
        where = os.path.join(work, name)
        made = tool_farm(where, set(hide), {})
        out = os.path.join(where, "out")
        r = subprocess.run([cpack, "-G", "DEB", "-B", out, "-D", "CPACK_OUTPUT_FILE_PREFIX=" + out],
                           cwd=build, env=dict(os.environ, PATH=made), capture_output=True,
                           text=True, timeout=240)
        ran += 1
        ours = [l for l in (r.stdout + r.stderr).splitlines() if l.startswith("spookwick: ")]
        debs = glob.glob(os.path.join(out, "*.deb"))
        if r.returncode == 0:
            problems.append("%s hidden: cpack succeeded" % name)
        elif debs:
            problems.append("%s hidden: a package was written: %s" % (name, debs))
        elif len(ours) != 1 or says not in ours[0] or not ours[0].endswith(install):
            problems.append("%s hidden: not one line saying %r and %r: %r"
                            % (name, says, install, r.stdout[-500:] + r.stderr[-500:]))
        else:
            print("ok   %-15s hidden: cpack status %d, %s" % (name, r.returncode, ours[0]))

    if shutil.which("dpkg-shlibdeps") and shutil.which("file"):
        out = os.path.join(work, "whole")
        r = subprocess.run([cpack, "-G", "DEB", "-B", out, "-D", "CPACK_OUTPUT_FILE_PREFIX=" + out],
                           cwd=build, capture_output=True, text=True, timeout=240)
        ran += 1
        debs = glob.glob(os.path.join(out, "*.deb"))
        if r.returncode != 0 or len(debs) != 1:
            problems.append("with the tools: cpack status %d, packages %s: %r"
                            % (r.returncode, debs, r.stderr[-500:]))
        else:
            depends = subprocess.run(["dpkg-deb", "-f", debs[0], "Depends"], capture_output=True,
                                     text=True).stdout
            if "libqt6widgets6" not in depends or "libqt6core6" not in depends:
                problems.append("with the tools: Depends lacks the Qt libraries: %r" % depends)
            else:
                print("ok   with the tools: Depends names libqt6widgets6 and libqt6core6")
    else:
        print("note: dpkg-shlibdeps or file is not installed: the package itself is not built")
    shutil.rmtree(work, ignore_errors=True)
    return problems, ran


def main():
    if len(sys.argv) not in (3, 4) or sys.argv[1] not in ("deps", "package"):
        print(__doc__, file=sys.stderr)
        return 2
    if sys.argv[1] == "deps":
        problems, ran = deps(os.path.abspath(sys.argv[2]))
    else:
        problems, ran = package(os.path.abspath(sys.argv[2]), *sys.argv[3:])
    for p in problems:
        print("FAIL: " + p, file=sys.stderr)
    if problems:
        return 1
    if ran == 0:
        print("SKIP: nothing could run here")
        return SKIP
    print("PASS")
    return 0


if __name__ == "__main__":
    sys.exit(main())
