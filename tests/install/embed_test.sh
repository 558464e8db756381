#!/usr/bin/env bash
# Configures and builds tests/install/embed, a parent project that takes the game in with
# add_subdirectory, where Qt, GoogleTest and Google Benchmark cannot be found; then runs it.
#   embed_test.sh SOURCE_DIR WORK_DIR
set -euo pipefail
source=$1 work=$2
rm -rf "$work"
cmake -S "$source/tests/install/embed" -B "$work" -DSPOOKWICK_SOURCE="$source" \
      -DCMAKE_DISABLE_FIND_PACKAGE_Qt6=ON -DCMAKE_DISABLE_FIND_PACKAGE_GTest=ON \
      -DCMAKE_DISABLE_FIND_PACKAGE_benchmark=ON > "$work.configure.log" 2>&1 ||
    { cat "$work.configure.log"; echo "FAIL: the parent project does not configure"; exit 1; }
cmake --build "$work" -j"$(( $(nproc) < 6 ? $(nproc) : 6 ))" > "$work.build.log" 2>&1 ||
    { tail -30 "$work.build.log"; echo "FAIL: the parent project does not build"; exit 1; }
"$work/parent" > /dev/null || { echo "FAIL: the parent's game did not start"; exit 1; }
echo "PASS: a parent project without Qt builds and links spookwick_game"
