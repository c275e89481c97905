#!/usr/bin/env bash
# roduzuz-sweep end to end, in a temporary folder: a 2 x 2 x 3-seed sweep (runs,
# manifest, results rows and columns, summary against a recomputation from the
# runs' own population files), refused arguments and combinations with nothing
# run, a failed run, an interrupted sweep resumed to the same tables, the job
# lines run by GNU parallel to the same tables, and the charts.
set -euo pipefail
BUILD_DIR=$(cd "$1" && pwd)
SWEEP="$BUILD_DIR/roduzuz-sweep"
[ -x "$SWEEP" ] || { echo "FAIL: $SWEEP not built" >&2; exit 1; }
WORK=$(mktemp -d)
trap '[ -n "${KEEP:-}" ] || rm -rf "$WORK"' EXIT
cd "$WORK"

fail() { echo "FAIL: $*" >&2; exit 1; }

# Short runs keep the test quick: 20 organisms for 20 time units.
cat >sweep.txt <<'EOF'
# two by two, short runs
fSimEnd = 20
nOutputStep = 10
nRoduzuz = 20, 40
fMutationRate = 0.1..0.3 step 0.2
EOF

# ---- the 2 x 2 x 3-seed sweep ----
"$SWEEP" sweep.txt --seeds 1-3 --jobs 2 --out full 2>full.err || fail "sweep: status $?: $(cat full.err)"
[ "$(ls full/runs | wc -l)" -eq 12 ] || fail "expected 12 run folders, got $(ls full/runs)"
for d in full/runs/*; do
  [ -f "$d/Sim1 Population Data.txt" ] || fail "$d has no population file"
  grep -q '^seed = [123]$' "$d/settings.txt" || fail "$d/settings.txt has no seed"
done
# Each run is the batch tool on the folder's settings file: run by hand, the
# same command gives the same population file.
grep -qx 'seed = 2' "full/runs/0005/Sim1 Settings.txt" || fail "run 5 did not run with seed 2"
mkdir replay && cp full/runs/0005/settings.txt replay/
(cd replay && "$BUILD_DIR/roduzuz-batch" --settings settings.txt 2>/dev/null) || fail "replaying run 5"
cmp "replay/Sim1 Population Data.txt" "full/runs/0005/Sim1 Population Data.txt" || fail "run 5 replayed differs"
head -1 full/manifest.tsv | grep -qx $'run\tnRoduzuz\tfMutationRate\tseed\tstatus\texit_status\twall_time' ||
  fail "manifest header: $(head -1 full/manifest.tsv)"
[ "$(wc -l <full/manifest.tsv)" -eq 13 ] || fail "manifest has $(wc -l <full/manifest.tsv) lines"
awk -F'\t' 'NR > 1 && ($5 != "done" || $6 != "0" || $7 !~ /^[0-9]+\.[0-9][0-9][0-9]$/) { bad = 1 } END { exit bad }' \
  full/manifest.tsv || fail "manifest rows not all done with exit 0 and a wall time"
sed -n 5p full/manifest.tsv | grep -qx $'0004\t20\t0.3\t1\tdone\t0\t[0-9.]*' ||
  fail "run 4 is not nRoduzuz 20, rate 0.3, seed 1: $(sed -n 5p full/manifest.tsv)"

# results.csv: CRLF lines, 12 runs x 1 replicate x 3 times x 32 measures.
head -1 full/results.csv | grep -qx $'run,nRoduzuz,fMutationRate,seed,replicate,time,measure,value\r' ||
  fail "results header: $(head -1 full/results.csv | od -c | head -2)"
[ "$(wc -l <full/results.csv)" -eq $((1 + 12 * 3 * 32)) ] || fail "results has $(wc -l <full/results.csv) lines"
tr -d '\r' <full/results.csv | awk -F, 'NR > 1 && NF != 8 { bad = 1 } END { exit bad }' ||
  fail "results rows without 8 fields"
grep -q '^0012,40,0.3,3,1,20,N,[0-9]*$' <(tr -d '\r' <full/results.csv) || fail "no N row of run 12 at time 20"
grep -q ',unused,' <(tr -d '\r' <full/results.csv) && fail "results lists the unused columns"
measures=$(tr -d '\r' <full/results.csv | awk -F, 'NR > 1 && $1 == "0001" && $6 == 0 { print $7 }' | paste -sd' ')
[ "$measures" = "Egg.Hatching Sensing.Range Adult.Size Speed Red.Color Green.Color Blue.Color Gender Egg.Inv.STR Egg.Inv.SHT Egg.Inv.LNG Fert.Timer R.Att.smLNG R.Att.mdLNG R.Att.lgLNG R.Att.smSHT R.Att.mdSHT R.Att.lgSHT R.Att.smSTR R.Att.mdSTR R.Att.lgSTR Behav.Turn Rep.Events N rR avSp avSR avSz pMale dR avFit r" ] ||
  fail "measures of run 1: $measures"
# A value is the population file's own cell: N of run 7 at time 10.
n7=$(awk -F'\t' '$1 == "N" { print $3 }' "full/runs/0007/Sim1 Population Data.txt")
grep -qx "0007,40,0.1,1,1,10,N,$n7" <(tr -d '\r' <full/results.csv) || fail "N of run 7 at time 10 is not $n7"

# summary.csv against a recomputation from the population files: per
# combination and measure, the values at the last time over the three seeds.
head -1 full/summary.csv | grep -qx $'nRoduzuz,fMutationRate,measure,n,mean,sd,min,max,time\r' ||
  fail "summary header: $(head -1 full/summary.csv)"
[ "$(wc -l <full/summary.csv)" -eq $((1 + 4 * 32)) ] || fail "summary has $(wc -l <full/summary.csv) lines"
awk -F'\t' 'NR > 1 { print $1 "\t" $2 "\t" $3 }' full/manifest.tsv | while IFS=$'\t' read -r run n rate; do
  awk -F'\t' -v key="$n,$rate" 'NR > 2 && $1 != "unused" { print key "," $1 "," $(NF - 1) }' \
    "full/runs/$run/Sim1 Population Data.txt"
done >lastvalues.csv
awk -F, '
  { k = $1 "," $2 "," $3; n[k]++; s[k] += $4; v[k, n[k]] = $4
    if (n[k] == 1 || $4 < lo[k]) lo[k] = $4; if (n[k] == 1 || $4 > hi[k]) hi[k] = $4 }
  END { for (k in n) { m = s[k] / n[k]; q = 0; for (i = 1; i <= n[k]; i++) q += (v[k, i] - m) ^ 2
                       printf "%s,%d,%.12g,%.12g,%.12g,%.12g\n", k, n[k], m, sqrt(q / (n[k] - 1)), lo[k], hi[k] } }' \
  lastvalues.csv | sort >expected.csv
tr -d '\r' <full/summary.csv | awk -F, 'NR > 1 { printf "%s,%s,%s,%d,%.12g,%.12g,%.12g,%.12g\n", $1, $2, $3, $4, $5, $6, $7, $8 }' |
  sort >actual.csv
[ "$(wc -l <expected.csv)" -eq 128 ] || fail "recomputation has $(wc -l <expected.csv) rows"
[ "$(tr -d '\r' <full/summary.csv | awk -F, 'NR > 1 { print $9 }' | sort -u)" = "20" ] ||
  fail "time column of the summary is not the last output time"
diff expected.csv actual.csv >summary.diff || fail "summary differs from the recomputation: $(head -5 summary.diff)"

# ---- replicates: a row per replicate, the summary over all of them ----
"$SWEEP" fSimEnd=10 nRoduzuz=20 nReplicates=3 sFilename=Reps --out reps 2>/dev/null || fail "sweep of replicates"
[ "$(wc -l <reps/results.csv)" -eq $((1 + 3 * 2 * 32)) ] || fail "results of 3 replicates: $(wc -l <reps/results.csv) lines"
[ "$(tr -d '\r' <reps/results.csv | awk -F, 'NR > 1 { print $3 }' | sort -u | paste -sd' ')" = "1 2 3" ] ||
  fail "replicate column of the 3-replicate run"
last=$(awk -F'\t' '$1 == "N" { print $(NF - 1) }' "reps/runs/0001/Reps Population Data.txt" | paste -sd' ')
grep -q '^N,3,' <(tr -d '\r' <reps/summary.csv) || fail "summary of N over 3 replicates: $(grep '^N,' reps/summary.csv)"
min=$(echo "$last" | tr ' ' '\n' | sort -n | head -1)
grep -q "^N,3,[^,]*,[^,]*,$min," <(tr -d '\r' <reps/summary.csv) || fail "minimum of N ($last) in $(grep '^N,' reps/summary.csv)"

# ---- on a terminal, a progress bar; in a pipe, none ----
if command -v script >/dev/null; then
  script -qec "'$SWEEP' fSimEnd=20 nRoduzuz=20,40 --jobs 2 --out onterminal" /dev/null >terminal.txt ||
    fail "sweep on a terminal"
  grep -q $'\r\[#*\] 2/2 runs done, 0 failed, 0:00 left' terminal.txt ||
    fail "no progress bar on the terminal: $(od -c terminal.txt | head -5)"
fi
grep -q 'runs done,' full.err && fail "a progress bar in a pipe"

# ---- refused: status 2, the reason, nothing made ----
while IFS='|' read -r args message; do
  # shellcheck disable=SC2086
  set +e; "$SWEEP" $args --out refused >out.txt 2>err.txt; status=$?; set -e
  [ "$status" -eq 2 ] || fail "'$args': status $status, expected 2"
  grep -qF -- "$message" err.txt || fail "'$args': no '$message' in: $(cat err.txt)"
  [ ! -e refused ] || fail "'$args' made the sweep folder"
done <<'EOF'
fSimEnd=20,25 nOutputStep=10|combination 2 of 2 (fSimEnd=25): Invalid Input: Invalid Simulation End parameter (Must be 1 or a multiple of 10 between 10-2000).
fSimEnd=20 nRoduzuz=20,600 fMutationRate=0,9|combination 2 of 4 (nRoduzuz=20, fMutationRate=9): Invalid Input: Invalid Mutation Rate parameter (0-5).
nRodzuz=20,40|unknown key 'nRodzuz'
nRoduzuz=50..10|runs backwards
nRoduzuz=20,40 --seeds 3-1|bad seeds '3-1'
nRoduzuz=20 --jobs 0|--jobs needs
nRoduzuz=20 --seeds 1 --runs 2|not both
nRoduzuz=20 bTrialPopData=on,off|combination 2 of 2 (bTrialPopData=off): the population data file is switched off
no-such-sweep.txt|no-such-sweep.txt: cannot be read
/dev/zero|/dev/zero: cannot be read: it is a device, not a regular file
nRoduzuz=20 --seeds 1,1,1|seed 1 given twice
nRoduzuz=20 --runs 3 --seed 4294967295|--runs 3 from seed 4294967295 passes the largest seed, 4294967295
nRoduzuz=20 nRoduzuz=40|key nRoduzuz given twice on the command line
sFilename=a#b|sFilename: value 'a#b' holds '#'
EOF
set +e; "$SWEEP" sweep.txt --out full >/dev/null 2>err.txt; status=$?; set -e
[ "$status" -eq 2 ] && grep -q "already holds a sweep" err.txt || fail "a second sweep into full: $status $(cat err.txt)"
[ "$(wc -l <full/manifest.tsv)" -eq 13 ] || fail "the refused sweep changed the manifest"
set +e; "$SWEEP" --resume full --seeds 4-5 >/dev/null 2>err.txt; status=$?; set -e
[ "$status" -eq 2 ] && grep -q "sweep.txt holds the plan" err.txt || fail "--resume with seeds: $status $(cat err.txt)"

# ---- a failed run: reported with its folder and error, the others go on ----
cat >failing-batch <<EOF
#!/bin/sh
if grep -q '^seed = 2\$' settings.txt; then echo "Invalid Input: made to fail" >&2; exit 2; fi
exec "$BUILD_DIR/roduzuz-batch" "\$@"
EOF
chmod +x failing-batch
set +e; "$SWEEP" fSimEnd=20 nRoduzuz=20 --seeds 1-3 --jobs 2 --batch "$PWD/failing-batch" --out failing \
  2>err.txt; status=$?; set -e
[ "$status" -eq 1 ] || fail "a failed run: sweep status $status, expected 1"
grep -q "run 0002 failed (exit status 2) in failing/runs/0002: Invalid Input: made to fail" err.txt ||
  fail "failure report: $(cat err.txt)"
cut -f3,4 failing/manifest.tsv | tail -3 | paste -sd' ' | grep -qx $'done\t0 failed\t2 done\t0' ||
  fail "manifest of the failing sweep: $(cat failing/manifest.tsv)"
[ "$(tr -d '\r' <failing/results.csv | cut -d, -f1 | sort -u | paste -sd' ')" = "0001 0003 run" ] ||
  fail "results of the failing sweep should hold runs 1 and 3"

# ---- interrupted, then resumed: the same tables as the uninterrupted sweep ----
# Runs of about a second, so that the stop lands inside the third run even on
# a busy machine.
cat >long.txt <<'EOF'
fSimEnd = 600
nRoduzuz = 100, 200
fMutationRate = 0.1, 0.3
EOF
"$SWEEP" long.txt --seeds 1-2 --jobs 2 --out straight 2>/dev/null || fail "uninterrupted long sweep"
"$SWEEP" long.txt --seeds 1-2 --jobs 1 --out cut 2>cut.err &
pid=$!
# Stop it while a run is under way: some done, and one started (its batch
# tool has printed its seed) but not ended.
under_way() {
  local s
  for s in cut/runs/*/status.tsv; do
    grep -qx $'status\trunning' "$s" 2>/dev/null && grep -q seed "${s%/*}/batch.log" 2>/dev/null && return 0
  done
  return 1
}
for _ in $(seq 1 1500); do
  done_runs=$(cat cut/runs/*/status.tsv 2>/dev/null | grep -c $'^status\tdone') || true
  [ "${done_runs:-0}" -ge 2 ] && under_way && break
  sleep 0.01
done
kill -INT "$pid" || fail "the sweep ended before it could be interrupted"
set +e; wait "$pid"; status=$?; set -e
[ "$status" -eq 130 ] || fail "interrupted sweep: status $status, expected 130: $(cat cut.err)"
grep -q -- "--resume cut" cut.err || fail "no hint to resume: $(cat cut.err)"
grep -q $'\trunning\t' cut/manifest.tsv && fail "manifest still lists a running run: $(cat cut/manifest.tsv)"
states=$(cut -f5 cut/manifest.tsv | tail -n +2 | sort | uniq -c | awk '{ print $2 }' | paste -sd' ')
case "$states" in *done*interrupted*pending*) ;; *) fail "states after the stop: $states" ;; esac
interrupted=$(awk -F'\t' '$5 == "interrupted" { print $1 }' cut/manifest.tsv)
awk -F'\t' '$5 == "interrupted" && $6 != "130" { bad = 1 } END { exit bad }' cut/manifest.tsv ||
  fail "an interrupted run without exit status 130"
# The stopped run completed its files, as the batch tool does on SIGINT.
for r in $interrupted; do
  [ -f "cut/runs/$r/Sim1 Population Data.txt" ] || fail "interrupted run $r left no population file"
done
"$SWEEP" --resume cut --jobs 2 2>resume.err || fail "resume: status $?: $(cat resume.err)"
awk -F'\t' 'NR > 1 && $5 != "done" { bad = 1 } END { exit bad }' cut/manifest.tsv || fail "resumed manifest"
cmp cut/results.csv straight/results.csv || fail "resumed results differ from the uninterrupted sweep"
cmp cut/summary.csv straight/summary.csv || fail "resumed summary differs from the uninterrupted sweep"
"$SWEEP" --resume cut 2>/dev/null || fail "resuming a finished sweep"

# ---- SIGTERM to one run of a job line (as SLURM cancels a task) ----
"$SWEEP" fSimEnd=1000 --print-jobs term >/dev/null 2>&1 || fail "planning the SIGTERM sweep"
"$SWEEP" --run term 1 2>/dev/null &
pid=$!
for _ in $(seq 1 500); do
  grep -q 'seed 1' term/runs/0001/batch.log 2>/dev/null && break
  sleep 0.01
done
kill -TERM "$pid" || fail "the run ended before SIGTERM"
set +e; wait "$pid"; status=$?; set -e
[ "$status" -eq 143 ] || fail "--run stopped by SIGTERM: status $status"
grep -qx $'status\tinterrupted' term/runs/0001/status.tsv || fail "status after SIGTERM: $(cat term/runs/0001/status.tsv)"
grep -qx $'exit\t143' term/runs/0001/status.tsv || fail "exit after SIGTERM: $(cat term/runs/0001/status.tsv)"
[ -f "term/runs/0001/Sim1 Population Data.txt" ] || fail "the run stopped by SIGTERM left no population file"

# ---- the job lines through GNU parallel, then --collect ----
"$SWEEP" sweep.txt --seeds 1-3 --print-jobs viaparallel >jobs.txt 2>/dev/null || fail "--print-jobs"
[ "$(wc -l <jobs.txt)" -eq 12 ] || fail "expected 12 job lines, got $(wc -l <jobs.txt)"
grep -q -- "--run '$WORK/viaparallel' 12\$" jobs.txt || fail "job line of run 12: $(tail -1 jobs.txt)"
parallel --will-cite -j2 <jobs.txt || fail "a job line failed under parallel"
"$SWEEP" --collect viaparallel 2>/dev/null || fail "--collect after parallel"
cmp viaparallel/results.csv full/results.csv || fail "results through parallel differ from the sweep's"
cmp viaparallel/summary.csv full/summary.csv || fail "summary through parallel differs from the sweep's"
diff <(cut -f1-6 viaparallel/manifest.tsv) <(cut -f1-6 full/manifest.tsv) || fail "manifest through parallel"
[ -z "$("$SWEEP" --print-jobs viaparallel 2>/dev/null)" ] || fail "job lines printed for a finished sweep"

# ---- collect a copy of the runs made elsewhere, with a run missing ----
cp -r full elsewhere && rm -f elsewhere/runs/*/status.tsv elsewhere/*.csv && rm -rf elsewhere/runs/0005/*.txt
cp full/runs/0005/settings.txt elsewhere/runs/0005/
set +e; "$SWEEP" --collect elsewhere 2>err.txt; status=$?; set -e
[ "$status" -eq 1 ] && grep -q "11 of 12 runs done" err.txt || fail "collect with a run missing: $status $(cat err.txt)"
[ "$(awk -F'\t' '$5 == "pending" { print $1 }' elsewhere/manifest.tsv)" = "0005" ] || fail "run 5 not pending"
[ "$(wc -l <elsewhere/results.csv)" -eq $((1 + 11 * 3 * 32)) ] || fail "collect counted a missing run"

# ---- a stopped run and an extinct replicate, collected: nothing past the ----
# ---- stop, undefined values empty and left out of the summary's n ----
cp -r full edges && rm -f edges/*.csv
echo "stopped = 1 10.00" >>"edges/runs/0001/Sim1 Settings.txt"
# Run 2 dies out at time 20: N is 0 there, and the file holds 0 for the rest.
awk -F'\t' 'BEGIN { OFS = "\t" } NR > 2 && ($1 == "N" || $1 == "Speed") { $4 = 0 } { print }' \
  "full/runs/0002/Sim1 Population Data.txt" >"edges/runs/0002/Sim1 Population Data.txt"
"$SWEEP" --collect edges --summary all 2>/dev/null || fail "collect of the edge cases"
times1=$(tr -d '\r' <edges/results.csv | awk -F, '$1 == "0001" { print $6 }' | sort -un | paste -sd' ')
[ "$times1" = "0 10" ] || fail "times of the run stopped at 10: $times1"
speed2=$(tr -d '\r' <edges/results.csv | awk -F, '$1 == "0002" && $6 == 20 && $7 == "Speed" { print "[" $8 "]" }')
[ "$speed2" = "[]" ] || fail "allele frequency without organisms is not empty: $speed2"
n2=$(tr -d '\r' <edges/results.csv | awk -F, '$1 == "0002" && $6 == 20 && $7 == "N" { print $8 }')
[ "$n2" = "0" ] || fail "N of the extinct run is not 0: $n2"
# Combination 1 (runs 1-3) at time 20: run 1 stopped, run 2 extinct: Speed rests on one value, N on two.
[ "$(tr -d '\r' <edges/summary.csv | awk -F, '$1 == 20 && $2 == 0.1 && $3 == "Speed" && $9 == 20 { print $4 }')" = "1" ] ||
  fail "n of Speed at 20: $(grep Speed edges/summary.csv)"
[ "$(tr -d '\r' <edges/summary.csv | awk -F, '$1 == 20 && $2 == 0.1 && $3 == "N" && $9 == 20 { print $4 }')" = "2" ] ||
  fail "n of N at 20: $(grep ',N,' edges/summary.csv)"
[ "$(wc -l <edges/summary.csv)" -eq $((1 + 4 * 32 * 3)) ] || fail "--summary all: $(wc -l <edges/summary.csv) lines"

# ---- charts ----
"$SWEEP" --collect full --plot 2>/dev/null || fail "--plot"
[ "$(ls full/plots/*.png | wc -l)" -eq 32 ] || fail "expected 32 charts, got $(ls full/plots)"
# PNG signature, then the IHDR chunk's width and height.
[ "$(head -c 24 full/plots/N.png | od -An -tx1 | tr -d ' \n')" = "89504e470d0a1a0a0000000d49484452000003e80000028a" ] ||
  fail "N.png is not a 1000 x 650 PNG"
echo "PASS"
