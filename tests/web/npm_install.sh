#!/usr/bin/env bash
# Installs the browser tests' node packages (playwright-core, axe-core's driver, puppeteer-core) from the lock
# file into NPM_DIR, once per lock file; the audits' own packages (lighthouse) only with --dev.
# Exit 77 (skip) when npm is missing or cannot install them.
#   npm_install.sh NPM_DIR [--dev]
set -euo pipefail
npm_dir=$1
omit=(--omit=dev)
wanted=(playwright-core @axe-core/playwright puppeteer-core)
if [ "${2:-}" = --dev ]; then
    omit=()
    wanted+=(lighthouse)
fi
here=$(cd "$(dirname "$0")" && pwd)
if ! command -v npm > /dev/null; then
    echo "SKIP: npm not found (scripts/deps.sh test installs it)"
    exit 77
fi
mkdir -p "$npm_dir"
installed=1
cmp -s "$here/package-lock.json" "$npm_dir/package-lock.json" || installed=0
for package in "${wanted[@]}"; do [ -d "$npm_dir/node_modules/$package" ] || installed=0; done
if [ $installed = 0 ]; then
    rm -f "$npm_dir/package-lock.json"
    cp "$here/package.json" "$here/package-lock.json" "$npm_dir/"
    if ! (cd "$npm_dir" && PLAYWRIGHT_SKIP_BROWSER_DOWNLOAD=1 PUPPETEER_SKIP_DOWNLOAD=1 npm ci ${omit[@]+"${omit[@]}"} --ignore-scripts --no-audit --no-fund > npm.log 2>&1); then
        cat "$npm_dir/npm.log"
        rm -f "$npm_dir/package-lock.json"
        echo "SKIP: npm could not install the browser tests' packages"
        exit 77
    fi
fi
