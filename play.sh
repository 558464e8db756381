#!/usr/bin/env bash
# Builds Spookwick (installing what is missing) and starts it.
set -euo pipefail
cd "$(dirname "$0")"
scripts/deps.sh play
cmake -S . -B build/play -DCMAKE_BUILD_TYPE=RelWithDebInfo \
      -DSPOOKWICK_BUILD_TESTS=OFF -DSPOOKWICK_BUILD_BENCH=OFF > /dev/null
cmake --build build/play --target spookwick -j"$(nproc)"
exec build/play/spookwick
