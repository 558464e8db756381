#!/usr/bin/env bash
# Builds Spookwick for the browser (installing emscripten and the font tools when missing) and lays
# out the static page: index.html, its script modules (js/), spookwick.js, spookwick.wasm, the
# fonts with their licences, the web app manifest with its icons (drawn from the game's moon) and
# the service worker that keeps it all for offline play. Any static web host serves the folder;
# to try it here:
#   python3 -m http.server -d build/web      then open http://localhost:8000/
#
#   ./web.sh [OUT_DIR [BUILD_DIR [TARGET...]]]
# default build/web and build/web-wasm; further targets of web/CMakeLists.txt are built too (the
# tests build spookwick_replay_tests, the replay corpus for node).
set -euo pipefail
cd "$(dirname "$0")"

out=${1:-build/web}
build=${2:-build/web-wasm}
shift $(( $# < 2 ? $# : 2 ))
scripts/deps.sh web
mkdir -p "$out" "$build"
out=$(cd "$out" && pwd)
build=$(cd "$build" && pwd)

# emscripten's tools look for their acorn where Debian puts it, also when the node on PATH is not
# Debian's; its cache of system libraries must be writable.
export NODE_PATH=/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}
if [ ! -w /usr/share/emscripten/cache ]; then
    export EM_CACHE=$build/emcache
    mkdir -p "$EM_CACHE"
fi

emcmake cmake -S web -B "$build" -DCMAKE_BUILD_TYPE=Release > /dev/null
cmake --build "$build" -j"$(( $(nproc) < 6 ? $(nproc) : 6 ))" --target spookwick_web \
    spookwick_icon_pixels "$@"

# What an earlier layout left (a file since renamed would otherwise be kept for offline play).
rm -rf "$out/js" "$out/fonts" "$out/page.js" "$out/sw.js" "$out"/icon-*.png
mkdir -p "$out/fonts" "$out/js"
cp web/index.html web/manifest.webmanifest "$build/spookwick.js" "$build/spookwick.wasm" "$out/"
# The modules without their comments and indentation: the sources explain them, the player need
# not fetch that. A comment is a line of its own or follows code after two spaces; no module has a
# string that spans lines or holds two spaces and "// ".
for module in web/js/*.js; do
    sed -e '/^[[:space:]]*\/\//d' -e 's/^[[:space:]]*//' -e 's/[[:space:]]\{2,\}\/\/ .*$//' \
        "$module" > "$out/js/$(basename "$module")"
done
/usr/bin/python3 web/make_fonts.py "$out/fonts"
node web/make_icons.mjs "$build/spookwick_icon_pixels.js" "$out"
node web/make_offline.mjs web/sw.js "$out"  # last: it lists and hashes every other file
echo "web: $out is ready; try it with: python3 -m http.server -d $out"
