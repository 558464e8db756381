#!/usr/bin/env bash
# Installs the browser tests' node packages (playwright-core, axe-core's driver) from the lock
# file into NPM_DIR, once per lock file; the audits' own packages (lighthouse) are left out.
# Exit 77 (skip) when npm is missing or cannot install them.
#   npm_install.sh NPM_DIR
set -euo pipefail
npm_dir=$1
here=$(cd "$(dirname "$0")" && pwd)
if ! command -v npm > /dev/null; then
    echo "SKIP: npm not found (scripts/deps.sh test installs it)"
    exit 77
fi
mkdir -p "$npm_dir"
if ! cmp -s "$here/package-lock.json" "$npm_dir/package-lock.json" ||
   [ ! -d "$npm_dir/node_modules/playwright-core" ] || [ ! -d "$npm_dir/node_modules/@axe-core/playwright" ]; then
    rm -f "$npm_dir/package-lock.json"
    cp "$here/package.json" "$here/package-lock.json" "$npm_dir/"
    if ! (cd "$npm_dir" && PLAYWRIGHT_SKIP_BROWSER_DOWNLOAD=1 npm ci --omit=dev --ignore-scripts --no-audit --no-fund > npm.log 2>&1); then
        cat "$npm_dir/npm.log"
        rm -f "$npm_dir/package-lock.json"
        echo "SKIP: npm could not install the browser tests' packages"
        exit 77
    fi
fi
