#!/usr/bin/env bash
# Builds roduzuz-bench (optimised, in build/) and runs it; the output files of
# both modes go to a temporary folder that is removed afterwards. Extra
# arguments pass through (e.g. "./bench/run.sh dense").
set -euo pipefail
cd "$(dirname "$0")/.."
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j2 --target roduzuz-bench >/dev/null
OUT=$(mktemp -d)
trap 'rm -rf "$OUT"' EXIT
build/roduzuz-bench --out "$OUT" "$@"
