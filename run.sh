#!/usr/bin/env bash
# Installs what the desktop programs need, builds them (tests off) and starts
# the simulator. With --web, installs what the browser edition needs as well
# and starts that instead.
set -euo pipefail
cd "$(dirname "$0")"
if [ "${1:-}" = --web ]; then
  shift
  tools/setup.sh --web
  web/build.sh
  exec node web/serve.js 8080
fi
tools/setup.sh
exec build/roduzuz "$@"
