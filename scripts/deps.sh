#!/usr/bin/env bash
# Installs the Debian packages that are missing, and nothing when all are there.
#   scripts/deps.sh play   what building and running the game needs
#   scripts/deps.sh test   that, plus what the tests and benchmarks need
set -euo pipefail

play=(g++ make cmake qt6-base-dev libgl-dev fonts-liberation2)
test=(libgtest-dev libgmock-dev libbenchmark-dev xvfb xauth xdotool imagemagick python3 clang libclang-rt-14-dev
      openbox x11-utils x11-xkb-utils)

wanted=("${play[@]}")
[ "${1:-play}" = test ] && wanted+=("${test[@]}")

missing=()
for p in "${wanted[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "Installing: ${missing[*]}"
sudo=""
[ "$(id -u)" -ne 0 ] && sudo="sudo"
$sudo apt-get update -qq
DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
