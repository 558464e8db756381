#!/usr/bin/env bash
# Builds Spookwick with its tests (installing what is missing) and runs every test through CTest:
# the logic tests, the same tests built with AddressSanitizer and UndefinedBehaviorSanitizer, the
# view tests under Qt's offscreen platform and the real-window test under Xvfb.
set -euo pipefail
cd "$(dirname "$0")"
scripts/deps.sh test
cmake -S . -B build/test -DCMAKE_BUILD_TYPE=RelWithDebInfo > /dev/null
cmake --build build/test -j"$(nproc)"
ctest --test-dir build/test --output-on-failure -j"$(nproc)" "$@"
