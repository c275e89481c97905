#!/usr/bin/env bash
# Installs what the desktop programs need, builds them (tests off) and starts
# the simulator. With --web, installs what the browser edition needs as well
# and starts that instead.
set -euo pipefail
cd "$(dirname "$0")"
if [ "${1:-}" = --web ]; then
  shift
  tools/setup.sh --web
  # The browser edition: build and serve it here.
  echo "run.sh: the browser edition is not part of this build yet" >&2
  exit 1
fi
tools/setup.sh
exec build/roduzuz "$@"
