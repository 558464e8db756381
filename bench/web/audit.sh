#!/usr/bin/env bash
# The page's audits (Lighthouse 12, mobile and desktop; the served size gzip-compressed), as
# figures, on a fresh build of the page. Installs the test packages with the development ones
# (lighthouse) under build/web-npm.
#   bench/web/audit.sh [RUNS_PER_PRESET]
set -euo pipefail
cd "$(dirname "$0")/../.."
./web.sh build/web build/web-wasm > /dev/null
npm_dir=build/web-npm
tests/web/npm_install.sh "$npm_dir" --dev
runtime=$(mktemp -d)
trap 'rm -rf "$runtime"' EXIT
TMPDIR=$runtime HOME=$runtime SPOOKWICK_NPM_DIR=$npm_dir node bench/web/audit.mjs build/web "${1:-3}"
