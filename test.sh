#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test (display tests under
# their own Xvfb servers). Then builds every target again with the address and
# undefined-behaviour sanitizers in build-asan and runs the tests that need no
# display there (RODUZUZ_SANITIZERS=0 skips that part).
set -euo pipefail
cd "$(dirname "$0")"
tools/setup.sh --tests
ctest --test-dir build --output-on-failure -j"$(nproc)" "$@"

if [ "${RODUZUZ_SANITIZERS:-1}" != 0 ]; then
  cmake -S . -B build-asan -DCMAKE_BUILD_TYPE=RelWithDebInfo -DRODUZUZ_SANITIZE=ON >/dev/null
  cmake --build build-asan -j"$(nproc)"
  UBSAN_OPTIONS=print_stacktrace=1 \
    ctest --test-dir build-asan --output-on-failure -j"$(nproc)" -LE display "$@"
fi

# The fuzz drivers of the readers (tests/fuzz/), each for a bounded time with
# a fixed seed; RODUZUZ_FUZZ=0 skips them, RODUZUZ_FUZZ_SECONDS sets the time.
if [ "${RODUZUZ_FUZZ:-1}" != 0 ]; then
  tests/fuzz/run.sh "${RODUZUZ_FUZZ_SECONDS:-30}"
fi
