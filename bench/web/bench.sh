#!/usr/bin/env bash
# The browser build's figures, in one run: game ticks per second of the replay corpus natively and
# under node (same code, same machine, one after the other), the page's sizes gzip-compressed, the
# Chromium trace figures of perf.mjs, and the renderer's CPU against a bare canvas page (cpu.mjs).
# Builds what it needs under build/.
#   bench/web/bench.sh [SECONDS_PER_SCREEN]
set -euo pipefail
cd "$(dirname "$0")/../.."
jobs=$(( $(nproc) < 6 ? $(nproc) : 6 ))
./web.sh build/web build/web-wasm spookwick_replay_bench > /dev/null
cmake -S web -B build/web-bench-native -DCMAKE_BUILD_TYPE=Release > /dev/null
cmake --build build/web-bench-native -j"$jobs" --target spookwick_replay_bench > /dev/null

for round in 1 2 3; do
    echo "native: $(build/web-bench-native/spookwick_replay_bench)"
    echo "node:   $(node build/web-wasm/spookwick_replay_bench.js)"
done

size() { gzip -9c "$1" | wc -c; }
wasm=$(size build/web/spookwick.wasm) js=$(size build/web/spookwick.js) html=$(size build/web/index.html)
page=0
for f in build/web/js/*.js; do page=$((page + $(size "$f"))); done
fonts=$(cat build/web/fonts/*.woff2 | wc -c)
total=0
while IFS= read -r f; do total=$((total + $(size "$f"))); done < <(find build/web -type f)
echo "gzip -9: spookwick.wasm $wasm + spookwick.js $js = $((wasm + js)) bytes;" \
     "the page's modules $page, index.html $html; fonts (woff2, already compressed) $fonts bytes;" \
     "everything served, each file gzipped, $total bytes"

npm_dir=build/web-npm
tests/web/npm_install.sh "$npm_dir"
SPOOKWICK_NPM_DIR=$npm_dir node bench/web/perf.mjs build/web "${1:-10}"
SPOOKWICK_NPM_DIR=$npm_dir node bench/web/cpu.mjs build/web "${1:-10}"
