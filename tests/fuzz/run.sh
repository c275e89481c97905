#!/usr/bin/env bash
# Builds the fuzz drivers into build-fuzz and runs each for SECONDS (default
# 30) with a fixed -seed, so that a red run can be repeated. Each starts from
# its seed corpus in tests/fuzz/corpus/NAME (past crashes stay there as
# regression inputs) and grows a working corpus in build-fuzz/corpus/NAME,
# outside the repository. Any crash, leak, timeout or sanitizer report fails
# the run; its input is left in build-fuzz/crashes/.
# Usage: tests/fuzz/run.sh [SECONDS] [NAME...]
set -euo pipefail
cd "$(dirname "$0")/../.."
SECONDS_EACH=${1:-30}
shift || true
OUT=build-fuzz
CXX=${FUZZ_CXX:-clang++-14}
command -v "$CXX" >/dev/null || { echo "fuzz: $CXX is missing (tools/setup.sh --tests installs it)" >&2; exit 1; }
cmake -S tests/fuzz -B "$OUT" -DCMAKE_CXX_COMPILER="$CXX" -DCMAKE_BUILD_TYPE=None >/dev/null
cmake --build "$OUT" -j"$(nproc)"
names=("$@")
[ ${#names[@]} -gt 0 ] || names=($(sed -n 's/^set(RODUZUZ_FUZZ_DRIVERS \(.*\))$/\1/p' tests/fuzz/CMakeLists.txt))
mkdir -p "$OUT/crashes"
failed=0
for name in "${names[@]}"; do
  mkdir -p "$OUT/corpus/$name"
  log="$OUT/$name.log"
  echo "fuzz: $name for ${SECONDS_EACH}s"
  if ! ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
      "$OUT/fuzz_$name" -seed=1 -max_total_time="$SECONDS_EACH" -timeout=10 -rss_limit_mb=2048 \
      -max_len=65536 -print_final_stats=1 -artifact_prefix="$OUT/crashes/$name-" \
      "$OUT/corpus/$name" "tests/fuzz/corpus/$name" >"$log" 2>&1; then
    echo "FAIL: fuzz driver $name (see $log):" >&2
    grep -E "ERROR|runtime error|Test unit written" "$log" >&2 || tail -20 "$log" >&2
    failed=1
  fi
  grep -E "^stat::number_of_executed_units|^stat::peak_rss_mb|cov: " "$log" | tail -3 | sed "s/^/  /"
done
exit "$failed"
