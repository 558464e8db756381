#!/usr/bin/env bash
# Installs the Debian packages that are missing, and nothing when all are there.
#   scripts/deps.sh play      what building and running the game needs
#   scripts/deps.sh package   that, plus what builds the Debian package (scripts/package.sh)
#   scripts/deps.sh test      that, plus what the tests and benchmarks need
#   scripts/deps.sh web       what ./web.sh needs to build the browser page
# Not root, it installs through sudo; with no sudo either it names the missing packages and the
# command an administrator runs, and exits 1. While another package manager (an unattended
# upgrade, say) holds the package lock, it says so, and again every half minute, for up to 10
# minutes. (For its tests: SPOOKWICK_APT_LOCKS lists the lock files to look at, and
# SPOOKWICK_LOCK_REPORT the seconds between two lines about the wait.)
set -euo pipefail
mode=${1:-play}
case "$mode" in
    play | package | test | web) ;;
    *) echo "usage: scripts/deps.sh [play|package|test|web]" >&2; exit 2 ;;
esac

play=(g++ make cmake pkg-config qt6-base-dev libgl-dev libpulse-dev fonts-liberation2)
test=(libgtest-dev libgmock-dev libbenchmark-dev xvfb xauth xdotool imagemagick python3 clang libclang-rt-14-dev pulseaudio pulseaudio-utils
      openbox x11-utils x11-xkb-utils libx11-dev clang-format)
# The browser page: emscripten (with its node), the font tools, the fonts it serves, and GoogleTest's
# sources for the replay tests under node.
web=(emscripten python3-fonttools python3-brotli fonts-liberation2 fonts-dejavu-core googletest)
# The web tests: the browser they drive (playwright-core itself comes from npm, tests/web/).
test+=("${web[@]}" chromium)
test+=(firefox-esr webkit2gtk-driver)  # the web tests' other engines

# --- Installing and packaging: the Wayland platform plugin for play; for the tests the Wayland
# compositor, the DejaVu fonts of the font test, and what builds and checks the Debian package.
play+=(qt6-wayland)
package=(dpkg-dev file)
test+=(weston fonts-dejavu-core "${package[@]}" lintian appstream desktop-file-utils)
# The screen reader's view: a D-Bus session bus, the AT-SPI bus, pyatspi to read the tree, and
# the screen reader itself (its log says what it speaks).
test+=(dbus-daemon dbus-bin at-spi2-core python3-pyatspi orca)

wanted=("${play[@]}")
[ "$mode" = package ] && wanted+=("${package[@]}")
[ "$mode" = test ] && wanted+=("${test[@]}")
[ "$mode" = web ] && wanted=("${web[@]}")

missing=()
for p in "${wanted[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
# npm installs the web tests' browser driver. A node from outside Debian brings its own npm, and
# Debian's npm package would not install beside it: ask for it only when there is no npm at all.
if [ "$mode" = test ] && ! command -v npm > /dev/null; then missing+=(npm); fi
[ ${#missing[@]} -eq 0 ] && exit 0

install=(apt-get install -y --no-install-recommends "${missing[@]}")
sudo=()
if [ "$(id -u)" -ne 0 ]; then
    if ! command -v sudo > /dev/null; then
        echo "scripts/deps.sh: these Debian packages are missing: ${missing[*]}" >&2
        echo "scripts/deps.sh: you are not root and sudo is not installed; an administrator can" \
             "install them with:" >&2
        echo "    apt-get update && ${install[*]}" >&2
        exit 1
    fi
    sudo=(sudo)
fi

# Who holds one of the package manager's locks (an fcntl lock, as apt and dpkg take them), from
# /proc/locks, which anybody may read: "process 1234 (unattended-upgr)", or nothing.
locks=${SPOOKWICK_APT_LOCKS:-/var/lib/dpkg/lock-frontend /var/lib/dpkg/lock /var/lib/apt/lists/lock /var/cache/apt/archives/lock}
lock_holder() {
    local f id pid
    for f in $locks; do
        [ -e "$f" ] || continue
        id=$(printf '%02x:%02x:%d' $(stat -L -c '%Hd %Ld %i' "$f"))
        pid=$(awk -v id="$id" '$2 != "->" && $6 == id { print $5; exit }' /proc/locks)
        if [ -n "$pid" ]; then
            echo "process $pid ($(cat "/proc/$pid/comm" 2> /dev/null || echo gone))"
            return
        fi
    done
}
every=${SPOOKWICK_LOCK_REPORT:-30}
waited=0
wait_for_lock() {
    local holder
    while holder=$(lock_holder) && [ -n "$holder" ] && [ "$waited" -lt 600 ]; do
        if [ $((waited % every)) -eq 0 ]; then
            echo "Waiting for another package manager to finish: $holder holds its lock" \
                 "(waited $waited s; at most 10 minutes)"
        fi
        sleep 1
        waited=$((waited + 1))
    done
}

echo "Installing: ${missing[*]}"
# sudo clears the environment: the settings go through env. Should another apt take the lock
# between the look and the call, apt-get waits for dpkg's lock as long as Lock::Timeout says;
# apt-get update does not wait for the package lists' lock, so that wait is done here.
apt=("${sudo[@]}" env DEBIAN_FRONTEND=noninteractive LC_ALL=C.UTF-8 apt-get -o DPkg::Lock::Timeout=600)
wait_for_lock
until out=$("${apt[@]}" update -qq 2>&1); do
    if ! grep -q "Could not get lock" <<< "$out" || [ "$waited" -ge 600 ]; then
        echo "$out" >&2
        exit 1
    fi
    if [ $((waited % every)) -lt 3 ]; then
        echo "Waiting for another package manager to finish (waited $waited s; at most 10 minutes)"
    fi
    sleep 3
    waited=$((waited + 3))
    wait_for_lock
done
[ -z "$out" ] || echo "$out"
wait_for_lock
"${apt[@]}" install -y -qq --no-install-recommends "${missing[@]}"
