#!/usr/bin/env bash
# Runs browser_test.mjs: installs playwright-core from the lock file into the build folder (npm ci,
# once), paints the desktop's first frame as the reference, then drives the page in Chromium.
#   browser_test.sh WEB_BUILD_DIR DESKTOP_FRAME_PROGRAM
set -euo pipefail
bin=$1
frame_program=$2
here=$(cd "$(dirname "$0")" && pwd)

for tool in chromium npm convert; do
    if ! command -v "$tool" > /dev/null; then
        echo "SKIP: $tool not found (scripts/deps.sh test installs it)"
        exit 77
    fi
done

npm_dir=$bin/npm
mkdir -p "$npm_dir"
if ! cmp -s "$here/package-lock.json" "$npm_dir/package-lock.json" || [ ! -d "$npm_dir/node_modules/playwright-core" ]; then
    cp "$here/package.json" "$here/package-lock.json" "$npm_dir/"
    if ! (cd "$npm_dir" && PLAYWRIGHT_SKIP_BROWSER_DOWNLOAD=1 npm ci --ignore-scripts --no-audit --no-fund > npm.log 2>&1); then
        cat "$npm_dir/npm.log"
        rm -f "$npm_dir/package-lock.json"
        echo "SKIP: npm could not install playwright-core"
        exit 77
    fi
fi

# The browser keeps its profile and the page its screenshots in a folder of this run.
runtime=$(mktemp -d "$bin/run.XXXXXX")
trap 'rm -rf "$runtime"' EXIT
export TMPDIR=$runtime XDG_RUNTIME_DIR=$runtime HOME=$runtime
# The offscreen platform's default screen (800 x 600) is smaller than the window, which would open
# shrunk: the view tests' screens let it open at its own 1224 x 632.
QT_QPA_PLATFORM="offscreen:configfile=$here/../qt/offscreen_screens.json" \
    "$frame_program" "$bin/desktop-frame.png"
SPOOKWICK_NPM_DIR=$npm_dir node "$here/browser_test.mjs" "$bin/site" "$bin/desktop-frame.png" "$bin/shots"
