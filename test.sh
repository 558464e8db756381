#!/usr/bin/env bash
# Builds Spookwick with its tests (installing what is missing) and runs them through CTest.
#
#   ./test.sh            what to run after a change (build/test, GCC -O2): the logic tests, the
#                        same tests built with AddressSanitizer and UndefinedBehaviorSanitizer, the
#                        replays and pause at every tick, the fuzz corpus, and the view tests under
#                        Qt's offscreen platform
#   ./test.sh -L logic   only the selected tests of that build (any CTest arguments)
#   ./test.sh --full     everything, with warnings as errors (what CI runs):
#                        1. build/ci (GCC, -O2): all of the above, a hundred hours of sanitized
#                           play, and the real-window tests under Xvfb;
#                        2. build/clang: the replays again (the same hashes must come out) and two
#                           minutes of libFuzzer;
#                        3. build/debug (GCC, -O0): the replays again;
#                        4. build/asan (the whole build sanitized): the view tests under
#                           AddressSanitizer, UBSan and LeakSanitizer.
# SPOOKWICK_JOBS sets how many compile and test jobs run at once (default: every core).
set -euo pipefail
cd "$(dirname "$0")"
scripts/deps.sh test
jobs=${SPOOKWICK_JOBS:-$(nproc)}

configure() {  # <build dir> <cmake options>...
    local dir=$1
    shift
    cmake -S . -B "$dir" "$@" > /dev/null
}
run() {  # <build dir> <ctest options>...
    local dir=$1
    shift
    ctest --test-dir "$dir" --output-on-failure -j"$jobs" "$@"
}

if [ "${1:-}" != --full ]; then
    configure build/test -DCMAKE_BUILD_TYPE=RelWithDebInfo
    cmake --build build/test -j"$jobs"
    if [ $# -gt 0 ]; then
        run build/test "$@"
    else
        run build/test -LE 'long|real-window|web'
    fi
    exit
fi
shift
if [ $# -gt 0 ]; then
    echo "test.sh --full takes no CTest arguments (they go with the quick run: ./test.sh -L logic)" >&2
    exit 2
fi

strict=(-DSPOOKWICK_WERROR=ON)
game_only=(-DSPOOKWICK_BUILD_APP=OFF -DSPOOKWICK_BUILD_BENCH=OFF -DSPOOKWICK_SANITIZER_TESTS=OFF)

configure build/ci -DCMAKE_BUILD_TYPE=RelWithDebInfo "${strict[@]}"
cmake --build build/ci -j"$jobs"
run build/ci -LE real-window
# The real-window tests play in real time, so they run after the rest, one at a time.
run build/ci -L real-window -j1

configure build/clang -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo "${strict[@]}" "${game_only[@]}"
cmake --build build/clang -j"$jobs" --target spookwick_replay_tests spookwick_pause_tests spookwick_fuzz spookwick_fuzz_replay
run build/clang -L 'replay|fuzz'

configure build/debug -DCMAKE_BUILD_TYPE=Debug "${strict[@]}" "${game_only[@]}"
cmake --build build/debug -j"$jobs" --target spookwick_replay_tests
run build/debug -L replay -LE pause

configure build/asan -DCMAKE_BUILD_TYPE=RelWithDebInfo -DSPOOKWICK_SANITIZE=ON -DSPOOKWICK_BUILD_BENCH=OFF "${strict[@]}"
cmake --build build/asan -j"$jobs" --target spookwick_view_test_programs spookwick_icons
run build/asan -L view -LE real-window
