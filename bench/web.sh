#!/usr/bin/env bash
# Builds the browser edition and runs bench/web.js: the WebAssembly core in
# headless Chromium against roduzuz-batch, and the 3-D view's frame rate.
# Usage: bench/web.sh [--repeat N]
set -euo pipefail
cd "$(dirname "$0")/.."
cmake --build build --target roduzuz-batch textures >/dev/null
web/build.sh >/dev/null
exec node bench/web.js build "$@"
