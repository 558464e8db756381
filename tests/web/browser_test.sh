#!/usr/bin/env bash
# Runs one of the browser tests in Chromium with the node packages npm_install.sh put into
# WEB_BUILD_DIR/npm, in a runtime folder of its own (the browser's profile, the screenshots'
# scratch) that is removed at the end.
#   browser_test.sh WEB_BUILD_DIR desktop DESKTOP_FRAME_PROGRAM    the page against the desktop
#   browser_test.sh WEB_BUILD_DIR devices                           phones, tablet, pads
#   browser_test.sh WEB_BUILD_DIR offline                           the offline cache, new builds
#   browser_test.sh WEB_BUILD_DIR engines                           Firefox ESR and WebKitGTK
set -euo pipefail
bin=$(cd "$1" && pwd)  # absolute: the browsers are given folders under it
which=$2
here=$(cd "$(dirname "$0")" && pwd)

for tool in chromium node convert; do
    if ! command -v "$tool" > /dev/null; then
        echo "SKIP: $tool not found (scripts/deps.sh test installs it)"
        exit 77
    fi
done
npm_dir=$bin/npm
if [ ! -d "$npm_dir/node_modules/playwright-core" ]; then
    echo "SKIP: the node packages are not installed (web.npm installs them)"
    exit 77
fi

runtime=$(mktemp -d "$bin/run.XXXXXX")
trap 'rm -rf "$runtime"' EXIT
export TMPDIR=$runtime XDG_RUNTIME_DIR=$runtime HOME=$runtime SPOOKWICK_NPM_DIR=$npm_dir
case $which in
    desktop)
        # The offscreen platform's default screen (800 x 600) is smaller than the window, which
        # would open shrunk: the view tests' screens let it open at its own 1224 x 632.
        QT_QPA_PLATFORM="offscreen:configfile=$here/../qt/offscreen_screens.json" \
            "$3" "$bin/desktop-frame.png"
        node "$here/browser_test.mjs" "$bin/site" "$bin/desktop-frame.png" "$bin/shots" ;;
    devices)
        node "$here/devices_test.mjs" "$bin/site" "$bin/shots/devices" ;;
    offline)
        node "$here/offline_test.mjs" "$bin/site" "$bin/shots/offline" ;;
    engines)
        node "$here/engines_test.mjs" "$bin/site" "$bin/shots/engines" ;;
    *)
        echo "usage: browser_test.sh WEB_BUILD_DIR desktop PROGRAM | devices | offline | engines" >&2
        exit 2 ;;
esac
