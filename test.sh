#!/usr/bin/env bash
# Builds Spookwick with its tests (installing what is missing) and runs every test through CTest:
#  1. the main build (GCC, -O2): the logic tests, the same tests built with AddressSanitizer and
#     UndefinedBehaviorSanitizer, a hundred hours of sanitized play, the replays and pause at every
#     tick, the fuzz corpus, the view tests under Qt's offscreen platform and the real-window tests
#     under Xvfb;
#  2. a Clang build: the replays again (the same hashes must come out) and two minutes of fuzzing;
#  3. a GCC -O0 build: the replays again.
# Extra arguments go to the main build's ctest, e.g. ./test.sh -L logic
set -euo pipefail
cd "$(dirname "$0")"
scripts/deps.sh test
jobs=$(nproc)
game_only=(-DSPOOKWICK_BUILD_APP=OFF -DSPOOKWICK_BUILD_BENCH=OFF -DSPOOKWICK_SANITIZER_TESTS=OFF)

cmake -S . -B build/test -DCMAKE_BUILD_TYPE=RelWithDebInfo > /dev/null
cmake --build build/test -j"$jobs"
if [ $# -gt 0 ]; then
    exec ctest --test-dir build/test --output-on-failure -j"$jobs" "$@"
fi
# The real-window tests play in real time, so they run after the rest, one at a time.
ctest --test-dir build/test --output-on-failure -j"$jobs" -LE view
ctest --test-dir build/test --output-on-failure -L view

cmake -S . -B build/clang -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo "${game_only[@]}" > /dev/null
cmake --build build/clang -j"$jobs" --target spookwick_replay_tests spookwick_pause_tests spookwick_fuzz spookwick_fuzz_replay
ctest --test-dir build/clang --output-on-failure -j"$jobs" -L 'replay|fuzz'

cmake -S . -B build/debug -DCMAKE_BUILD_TYPE=Debug "${game_only[@]}" > /dev/null
cmake --build build/debug -j"$jobs" --target spookwick_replay_tests
ctest --test-dir build/debug --output-on-failure -j"$jobs" -L replay -LE pause
