#!/usr/bin/env bash
# Installs the Debian packages that are missing, and nothing when all are there.
#   scripts/deps.sh play      what building and running the game needs
#   scripts/deps.sh package   that, plus what builds the Debian package (scripts/package.sh)
#   scripts/deps.sh test      that, plus what the tests and benchmarks need
#   scripts/deps.sh web       what ./web.sh needs to build the browser page
# Not root, it installs through sudo; with no sudo either it names the missing packages and the
# command an administrator runs, and exits 1. Its apt waits up to 10 minutes for another package
# manager (an unattended upgrade, say) to finish.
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

echo "Installing: ${missing[*]}"
# sudo clears the environment: the settings go through env. apt-get install waits for dpkg's lock
# as long as Lock::Timeout says; apt-get update does not wait for the package lists' lock, so its
# waiting is done here.
apt=("${sudo[@]}" env DEBIAN_FRONTEND=noninteractive LC_ALL=C.UTF-8 apt-get -o DPkg::Lock::Timeout=600)
waited=0
until out=$("${apt[@]}" update -qq 2>&1); do
    if ! grep -q "Could not get lock" <<< "$out" || [ "$waited" -ge 600 ]; then
        echo "$out" >&2
        exit 1
    fi
    [ "$waited" -eq 0 ] && echo "Waiting for another package manager to finish (up to 10 minutes)"
    sleep 3
    waited=$((waited + 3))
done
[ -z "$out" ] || echo "$out"
"${apt[@]}" install -y -qq --no-install-recommends "${missing[@]}"
