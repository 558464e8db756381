#!/usr/bin/env bash
# Installs the Debian packages that are missing, and nothing when all are there.
#   scripts/deps.sh play   what building and running the game needs
#   scripts/deps.sh test   that, plus what the tests and benchmarks need
#   scripts/deps.sh web    what ./web.sh needs to build the browser page
set -euo pipefail

play=(g++ make cmake pkg-config qt6-base-dev libgl-dev libpulse-dev fonts-liberation2)
test=(libgtest-dev libgmock-dev libbenchmark-dev xvfb xauth xdotool imagemagick python3 clang libclang-rt-14-dev pulseaudio pulseaudio-utils
      openbox x11-utils x11-xkb-utils libx11-dev)
# The browser page: emscripten (with its node), the font tools, the fonts it serves, and GoogleTest's
# sources for the replay tests under node.
web=(emscripten python3-fonttools python3-brotli fonts-liberation2 fonts-dejavu-core googletest)
# The web tests: the browser they drive (playwright-core itself comes from npm, tests/web/).
test+=("${web[@]}" chromium)

# --- Installing and packaging: the Wayland platform plugin for play; for the tests the Wayland
# compositor, the DejaVu fonts of the font test, and what builds and checks the Debian package.
play+=(qt6-wayland)
test+=(weston fonts-dejavu-core dpkg-dev file lintian appstream desktop-file-utils)

wanted=("${play[@]}")
[ "${1:-play}" = test ] && wanted+=("${test[@]}")
[ "${1:-play}" = web ] && wanted=("${web[@]}")

missing=()
for p in "${wanted[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
# npm installs the web tests' browser driver. A node from outside Debian brings its own npm, and
# Debian's npm package would not install beside it: ask for it only when there is no npm at all.
if [ "${1:-play}" = test ] && ! command -v npm > /dev/null; then missing+=(npm); fi
[ ${#missing[@]} -eq 0 ] && exit 0

echo "Installing: ${missing[*]}"
sudo=""
[ "$(id -u)" -ne 0 ] && sudo="sudo"
$sudo apt-get update -qq
DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
