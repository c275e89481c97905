#!/usr/bin/env bash
# Installs what is missing, builds, and starts the simulator.
# ./run.sh --web builds the browser edition and serves it on
# http://127.0.0.1:8080/ instead.
set -euo pipefail
cd "$(dirname "$0")"
tools/setup.sh
if [ "${1:-}" = --web ]; then
  web/build.sh
  exec node web/serve.js 8080
fi
exec build/roduzuz "$@"
