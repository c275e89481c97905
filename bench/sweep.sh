#!/usr/bin/env bash
# Benchmark of roduzuz-sweep: 16 runs with the default settings (seeds 1-16),
# once with --jobs 1 and once with --jobs 2, in one go. Prints the throughput
# ratio (runs per second with two jobs over one) and the sweep's own cost: its
# wall time with one job beyond the runs' own wall times (each run timed by the
# sweep from its start to its end), as a share of those. The runs' folders go
# to a temporary folder that is removed afterwards.
# Usage: bench/sweep.sh [RUNS]   (default 16)
set -euo pipefail
cd "$(dirname "$0")/.."
RUNS=${1:-16}
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j2 --target roduzuz-sweep roduzuz-batch >/dev/null
OUT=$(mktemp -d)
trap 'rm -rf "$OUT"' EXIT

now() { date +%s.%N; }
# sweep JOBS: runs the sweep and prints its wall time in seconds.
sweep() {
  local start end
  start=$(now)
  build/roduzuz-sweep --runs "$RUNS" --jobs "$1" --out "$OUT/jobs$1" 2>/dev/null
  end=$(now)
  awk -v a="$start" -v b="$end" 'BEGIN { print b - a }'
}
# calc EXPRESSION over the shell's values, in awk (no bc on a bare system).
calc() { awk "BEGIN { print $1 }"; }

wall1=$(sweep 1)
wall2=$(sweep 2)
runs1=$(awk -F'\t' 'NR > 1 { s += $NF } END { printf "%.3f", s }' "$OUT/jobs1/manifest.tsv")
runs2=$(awk -F'\t' 'NR > 1 { s += $NF } END { printf "%.3f", s }' "$OUT/jobs2/manifest.tsv")
cmp -s "$OUT/jobs1/results.csv" "$OUT/jobs2/results.csv" && same=yes || same=no

printf '%d default runs (seeds 1-%d) on %d cores\n' "$RUNS" "$RUNS" "$(nproc)"
printf '%-9s %9s %12s %14s\n' "jobs" "wall s" "runs/s" "runs' own s"
printf '%-9s %9.3f %12.3f %14s\n' 1 "$wall1" "$(calc "$RUNS / $wall1")" "$runs1"
printf '%-9s %9.3f %12.3f %14s\n' 2 "$wall2" "$(calc "$RUNS / $wall2")" "$runs2"
printf 'throughput ratio (2 jobs / 1 job): %.2f\n' "$(calc "$wall1 / $wall2")"
printf "sweep's own cost with 1 job: %.3f s, %.1f %% of the runs' time\n" \
  "$(calc "$wall1 - $runs1")" "$(calc "($wall1 - $runs1) * 100 / $runs1")"
printf 'tables of both identical: %s\n' "$same"
