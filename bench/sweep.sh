#!/usr/bin/env bash
# Benchmark of roduzuz-sweep: 16 runs with the default settings (seeds 1-16),
# once with --jobs 1 and once with --jobs 2, in one go. Prints the throughput
# ratio (runs per second with two jobs over one), the cores the runs had on
# average (their processor time over the wall time: on a machine shared with
# other work two jobs may get less than two cores), and the sweep's own cost
# as a share of the runs' own wall times (each run timed by the sweep from its
# start to its end): its wall time beyond them, and, measured apart, a sweep of
# runs that do nothing (starting processes, status files, the manifest) plus
# making the tables. The runs' folders go to a temporary folder that is
# removed afterwards.
# Usage: bench/sweep.sh [RUNS]   (default 16)
set -euo pipefail
cd "$(dirname "$0")/.."
RUNS=${1:-16}
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j2 --target roduzuz-sweep roduzuz-batch >/dev/null
OUT=$(mktemp -d)
trap 'rm -rf "$OUT"' EXIT

# calc EXPRESSION over the shell's values, in awk (no bc on a bare system).
calc() { awk "BEGIN { print $1 }"; }
# sweep JOBS: runs the sweep; sets wall (s) and cpu (s, the sweep and its runs).
sweep() {
  local timing
  timing=$( { TIMEFORMAT='%R %U %S'; time build/roduzuz-sweep --runs "$RUNS" --jobs "$1" \
    --out "$OUT/jobs$1" 2>/dev/null; } 2>&1 )
  wall=$(echo "$timing" | awk '{ print $1 }')
  cpu=$(echo "$timing" | awk '{ print $2 + $3 }')
}
own() { awk -F'\t' 'NR > 1 { s += $NF } END { printf "%.3f", s }' "$OUT/jobs$1/manifest.tsv"; }

sweep 1; wall1=$wall; cpu1=$cpu
sweep 2; wall2=$wall; cpu2=$cpu
# The sweep's own work apart from the runs: the same sweep of runs that do
# nothing (each "fails" for want of files), then the tables made again from the
# real runs.
bare=$( { TIMEFORMAT='%R'; time build/roduzuz-sweep --runs "$RUNS" --jobs 1 --batch /bin/true \
  --out "$OUT/bare" 2>/dev/null || true; } 2>&1 )
tables=$( { TIMEFORMAT='%R'; time build/roduzuz-sweep --collect "$OUT/jobs1" 2>/dev/null; } 2>&1 )
runs1=$(own 1); runs2=$(own 2)
cmp -s "$OUT/jobs1/results.csv" "$OUT/jobs2/results.csv" && same=yes || same=no

printf '%d default runs (seeds 1-%d) on %d cores\n' "$RUNS" "$RUNS" "$(nproc)"
printf '%-6s %9s %9s %12s %14s\n' "jobs" "wall s" "runs/s" "cores used" "runs' own s"
printf '%-6s %9.3f %9.3f %12.2f %14s\n' 1 "$wall1" "$(calc "$RUNS / $wall1")" "$(calc "$cpu1 / $wall1")" "$runs1"
printf '%-6s %9.3f %9.3f %12.2f %14s\n' 2 "$wall2" "$(calc "$RUNS / $wall2")" "$(calc "$cpu2 / $wall2")" "$runs2"
printf 'throughput ratio (2 jobs / 1 job): %.2f\n' "$(calc "$wall1 / $wall2")"
printf "sweep's wall time beyond its runs' (1 job): %.3f s, %.1f %% of the runs' time\n" \
  "$(calc "$wall1 - $runs1")" "$(calc "($wall1 - $runs1) * 100 / $runs1")"
printf "sweep's own cost: %.3f s for %d empty runs (processes, status, manifest) + %.3f s for the tables = %.1f %% of the runs' time\n" \
  "$bare" "$RUNS" "$tables" "$(calc "($bare + $tables) * 100 / $runs1")"
printf 'tables of both identical: %s\n' "$same"
