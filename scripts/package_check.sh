#!/usr/bin/env bash
# Builds the Debian package and checks it the way a distribution and a player would:
#  1. build/package built and packed by scripts/package.sh (cmake, then `cpack -G DEB`);
#  2. lintian (no error; warnings and notes are listed), appstreamcli validate --pedantic --no-net
#     (no error, no warning) and desktop-file-validate on the packaged files;
#  3. apt installs the package; the installed /usr/games/spookwick opens its window under Xvfb
#     (first frame: the title screen with its Start button; the window class the desktop entry
#     names) and as a native Wayland client of weston;
#  4. an upgrade to a newer version, a remove and a purge, twice over; after each round every
#     path the package holds is as it was before the first install.
# Needs root (or sudo) for apt. Prints how long each step took and the package's size.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
started=$SECONDS
scripts/deps.sh test

sudo=""
[ "$(id -u)" -ne 0 ] && sudo="sudo"
apt_get() {
    DEBIAN_FRONTEND=noninteractive $sudo apt-get -o DPkg::Lock::Timeout=600 -y -qq "$@" \
        > "$work/apt.log" 2>&1 || { cat "$work/apt.log"; fail "apt-get $*"; }
}
step() { printf '\n== %s (at %d s)\n' "$1" $((SECONDS - started)); }
fail() { echo "FAIL: $*" >&2; exit 1; }

work=$(mktemp -d /tmp/spookwick-package-XXXXXX)
trap 'rm -rf "$work"' EXIT

step "building the package (scripts/package.sh)"
deb=$(scripts/package.sh | tail -n 1) || fail "scripts/package.sh"
[ -f "$deb" ] || fail "scripts/package.sh did not make a package"
version=$(dpkg-deb -f "$deb" Version)
echo "$(basename "$deb"): $(stat -c %s "$deb") bytes"
dpkg-deb -f "$deb" Package Version Section Depends

step "lintian"
lintian_out=$(lintian --info --pedantic "$deb" 2>&1 | grep -v '^running with root privileges' || true)
echo "${lintian_out:-no tags}"
if grep -q '^E:' <<< "$lintian_out"; then fail "lintian reports errors"; fi

step "appstreamcli and desktop-file-validate on the packaged files"
dpkg-deb -x "$deb" "$work/contents"
metainfo="$work/contents/usr/share/metainfo/io.github.spookwick.Spookwick.metainfo.xml"
entry="$work/contents/usr/share/applications/io.github.spookwick.Spookwick.desktop"
appstream_out=$(appstreamcli validate --pedantic --no-net --no-color "$metainfo" 2>&1) ||
    { echo "$appstream_out"; fail "appstreamcli validate fails"; }
echo "$appstream_out"
if grep -qE '^(E|W):' <<< "$appstream_out"; then fail "appstreamcli reports errors or warnings"; fi
desktop_out=$(desktop-file-validate "$entry" 2>&1) || { echo "$desktop_out"; fail "desktop-file-validate"; }
[ -z "$desktop_out" ] || { echo "$desktop_out"; fail "desktop-file-validate has remarks"; }
echo "desktop entry: valid"

# Every path the package holds, and its parents, with whether it exists now.
dpkg-deb -c "$deb" | awk '{print $6}' | sed 's|^\./|/|; s|/$||' | grep -v '^$' > "$work/paths"
while read -r p; do d=$(dirname "$p"); while [ "$d" != / ]; do echo "$d"; d=$(dirname "$d"); done; done \
    < "$work/paths" >> "$work/paths"
echo /var/lib/dpkg/info/spookwick.list >> "$work/paths"
echo /var/lib/dpkg/info/spookwick.md5sums >> "$work/paths"
sort -u -o "$work/paths" "$work/paths"
state() { while read -r p; do if [ -e "$p" ]; then echo "present $p"; else echo "absent  $p"; fi; done < "$work/paths"; }
if dpkg-query -W -f='${Status}' spookwick 2>/dev/null | grep -q "installed"; then
    fail "spookwick is installed already; remove it first (apt-get purge spookwick)"
fi
state > "$work/before"

# A newer version of the same package, for the upgrade: the same files, the version raised.
dpkg-deb -R "$deb" "$work/newer"
sed -i "s/^Version: .*/Version: ${version}+check1/" "$work/newer/DEBIAN/control"
dpkg-deb --root-owner-group -b "$work/newer" "$work/spookwick_${version}+check1_amd64.deb" > /dev/null
newer="$work/spookwick_${version}+check1_amd64.deb"

check_installed() {
    local want=$1
    [ "$(dpkg-query -W -f='${Status} ${Version}' spookwick)" = "install ok installed $want" ] ||
        fail "spookwick $want is not installed: $(dpkg-query -W -f='${Status} ${Version}' spookwick)"
    [ -x /usr/games/spookwick ] || fail "no /usr/games/spookwick"
}

check_gone() {
    state > "$work/after"
    if ! diff -u "$work/before" "$work/after"; then fail "after $1 the package's paths differ"; fi
    if dpkg-query -W -f='${Status}' spookwick 2>/dev/null | grep -qv "not-installed"; then
        fail "after $1 dpkg still knows spookwick: $(dpkg-query -W -f='${Status}' spookwick)"
    fi
}

for round in 1 2; do
    step "round $round: apt install ./$(basename "$deb")"
    apt_get install "$deb"
    check_installed "$version"

    if [ "$round" = 1 ]; then
        step "the installed game on X11: first frame and window class"
        PYTHONPATH="$root/tests/kit" python3 - <<'EOF'
import sys, time, xgame
START = (xgame.px(5760), xgame.px(4680), xgame.px(2775), xgame.px(495))
if xgame.check_tools() is not None:
    sys.exit("FAIL: Xvfb is missing")
begun = time.monotonic()
with xgame.Game("/usr/games/spookwick") as g:
    shot = xgame.shot_when(g.display, g.origin,
                           lambda s: xgame.button_face(s, START, xgame.is_green), "the Start button")
    took = time.monotonic() - begun
    wm_class = xgame.xdotool(g.display, "search", "--class", "^spookwick$").stdout.split()
    if g.wid not in wm_class:
        sys.exit("FAIL: the window's class is not spookwick, the desktop entry's StartupWMClass")
    g.alive()
print("first frame: the title screen with its Start button, %.1f s after start (Xvfb and the "
      "window included); window class spookwick" % took)
EOF
        step "the installed game on Wayland (weston)"
        python3 tests/qt/wayland_test.py /usr/games/spookwick "$work/wayland"
    fi

    step "round $round: upgrade to ${version}+check1"
    apt_get install "$newer"
    check_installed "${version}+check1"

    if [ "$round" = 1 ]; then
        step "round 1: apt-get remove, then purge"
        apt_get remove spookwick
        [ ! -e /usr/games/spookwick ] || fail "apt-get remove left /usr/games/spookwick"
        # With no configuration files the package is gone after remove; purge what may be left.
        if dpkg-query -W spookwick > /dev/null 2>&1; then apt_get purge spookwick; fi
        check_gone "remove and purge"
    else
        step "round 2: apt-get purge"
        apt_get purge spookwick
        check_gone "purge"
    fi
    echo "nothing of the package is left"
done

step "done"
echo "package check: $((SECONDS - started)) s; $(basename "$deb") $(stat -c %s "$deb") bytes"
