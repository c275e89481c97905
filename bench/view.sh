#!/usr/bin/env bash
# Builds roduzuz-view-bench and runs it in a full-screen window on its own
# Xvfb (1280x1024 unless SCREEN=WxH is set); the output files go to a
# temporary folder that is removed afterwards. Extra arguments pass through
# (e.g. "./bench/view.sh --speeds 100,50,20 nReplicates=2").
set -euo pipefail
cd "$(dirname "$0")/.."
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j2 --target roduzuz-view-bench textures >/dev/null
OUT=$(mktemp -d)
trap 'rm -rf "$OUT"' EXIT
xvfb-run -a -s "-screen 0 ${SCREEN:-1280x1024}x24" build/roduzuz-view-bench --out "$OUT" "$@"
