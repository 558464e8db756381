#!/usr/bin/env bash
# Builds the page into SITE_DIR and the replay tests for node, both in WASM_BUILD_DIR.
#   build_web.sh SITE_DIR WASM_BUILD_DIR
set -euo pipefail
exec "$(dirname "$0")/../../web.sh" "$1" "$2" spookwick_replay_tests
