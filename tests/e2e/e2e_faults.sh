#!/usr/bin/env bash
# roduzuz-batch under faults a script or a sweep runs into: two runs on one
# file-name base, runs started together without a seed, an output name that is
# a named pipe, closed standard streams, and a run killed between replicates.
# Needs no display.
# Usage: e2e_faults.sh BUILD_DIR
set -euo pipefail
BUILD_DIR=$(cd "$1" && pwd)
BATCH="$BUILD_DIR/roduzuz-batch"
[ -x "$BATCH" ] || { echo "FAIL: $BATCH not built" >&2; exit 1; }
WORK=$(mktemp -d)
pids=()
cleanup() {
  for p in "${pids[@]}"; do kill -KILL "$p" 2>/dev/null || true; done
  [ -n "${KEEP:-}" ] || rm -rf "$WORK"
}
trap cleanup EXIT
export -n DISPLAY

fail() { echo "FAIL: $*" >&2; exit 1; }

# A folder of its own for each case.
fresh() { rm -rf "${WORK:?}/$1"; mkdir -p "$WORK/$1"; cd "$WORK/$1"; }

# wait_line FILE TEXT: waits up to 30 s for TEXT to appear in FILE.
wait_line() {
  for _ in $(seq 600); do grep -qF "$2" "$1" 2>/dev/null && return 0; sleep 0.05; done
  fail "\"$2\" never appeared in $1"
}

# records_whole FILE REP: the header and records of replicate REP, every line
# 41 cells each followed by a tab, every record ending in a cause word.
records_whole() {
  [ -f "$1" ] || fail "missing file $1"
  awk -F'\t' -v rep="$2" '
    NF - 1 != 41 || $NF != "" { print FILENAME ": line " NR " has " NF - 1 " cells"; bad = 1 }
    NR == 1 && $1 != "Rep" { print FILENAME ": no header"; bad = 1 }
    NR > 1 && ($1 != rep || $41 !~ /^(End_of_Sim|Starved_To_Death|Mated_Max_Times|Old_Age|Killed_By_Predator|Bottleneck_Event)$/) {
      print FILENAME ": line " NR " is no record of replicate " rep; bad = 1 }
    END { exit bad }' "$1" || fail "$1 is not whole"
}

# ---- 1. two runs on one base: the second is refused, the first unharmed ----
fresh twice
"$BATCH" --seed 11 fSimEnd=600 nOutputStep=10 2>first.err & first=$!; pids+=("$first")
wait_line first.err "seed 11"
set +e; "$BATCH" --seed 12 fSimEnd=600 2>second.err; status=$?; set -e
[ "$status" -eq 1 ] || fail "second run on the base: exit status $status, expected 1"
[ "$(cat second.err)" = 'Roduzuz: another run is writing "Sim1 …" files in this folder' ] \
  || fail "second run on the base said: $(cat second.err)"
kill -0 "$first" 2>/dev/null || fail "the first run ended before the second was refused; make it longer"
# Another base in the same folder is not held up.
"$BATCH" --seed 13 sFilename=Other fSimEnd=10 2>/dev/null || fail "a run on another base was refused"
set +e; wait "$first"; status=$?; set -e
[ "$status" -eq 0 ] || fail "first run: exit status $status"
records_whole "Sim1 Individuals Rep 1.txt" 1
[ "$(grep -c '^Start Date and Time: ' "Sim1 Info.txt")" -eq 1 ] || fail "not one start line"
[ "$(grep -c '^Stop Date and Time: ' "Sim1 Info.txt")" -eq 1 ] || fail "not one stop line"
grep -qx "Time to end simulations: 600" "Sim1 Info.txt" || fail "the information file is not the first run's"
awk -F'\t' 'NF - 1 != 62 { bad = 1 } END { exit bad || NR != 36 }' "Sim1 Population Data.txt" \
  || fail "the first run's population file is not 36 lines of 62 cells"
[ ! -e "Sim1 Run.lock" ] || fail "the lock file stayed after the run"
echo "ok  two runs on one base: second refused (status 1), first whole"

# ---- 2. twenty runs started together without --seed: twenty seeds ----
fresh together
for i in $(seq 20); do
  "$BATCH" sFilename="P$i" fSimEnd=1 nOutputStep=1 nRoduzuz=10 2>"P$i.err" & pids+=($!)
done
wait
seeds=$(cat P*.err | sed -n 's/^roduzuz-batch: seed //p' | sort -u | wc -l)
[ "$seeds" -eq 20 ] || fail "twenty runs started together printed $seeds different seeds"
echo "ok  twenty runs started together: twenty different seeds"

# ---- 3. named pipes ----
# One named like an output file is refused at once; nothing is written.
fresh pipe
mkfifo "Sim1 Info.txt"
set +e; timeout 10 "$BATCH" --seed 5 2>pipe.err; status=$?; set -e
[ "$status" -eq 1 ] || fail "a pipe named like an output file: exit status $status, expected 1"
grep -qF 'Roduzuz: "Sim1 Info.txt" is a named pipe, not a regular file' pipe.err \
  || fail "a pipe: $(cat pipe.err)"
[ "$(ls -A | wc -l)" -eq 2 ] || fail "files were written: $(ls -A)"
echo "ok  a named pipe at an output name: refused at start (status 1), nothing written"

# One put in place of the information file during the run is replaced by the
# whole file at the end (written under a temporary name and renamed), so the
# run neither blocks on it nor writes into it.
fresh blocked
"$BATCH" --seed 6 sFilename=Pipe fSimEnd=2000 2>run.err & run=$!; pids+=("$run")
wait_line "Pipe Info.txt" "Blue Mate Choice: "
rm "Pipe Info.txt"; mkfifo "Pipe Info.txt"
kill -INT "$run"
start=$(date +%s%N)
while kill -0 "$run" 2>/dev/null && [ $(($(date +%s%N) - start)) -lt 10000000000 ]; do sleep 0.02; done
set +e
if kill -0 "$run" 2>/dev/null; then kill -KILL "$run"; wait "$run"; fail "a pipe at the information file's name held the run up"; fi
wait "$run"; status=$?
set -e
[ "$status" -eq 130 ] || fail "a run stopped with a pipe at its information file: exit status $status, expected 130"
[ -f "Pipe Info.txt" ] && [ ! -p "Pipe Info.txt" ] || fail "the pipe was not replaced by the information file"
[ "$(grep -c '^Stop Date and Time: ' "Pipe Info.txt")" -eq 1 ] || fail "the information file has no stop line"
[ -s "Pipe Population Data.txt" ] || fail "the stopped run wrote no population file"
echo "ok  a pipe put at the information file's name mid-run: replaced whole at the end, status 130"

# ---- 4. closed standard streams: messages never land in data files ----
# Replicate 2's file cannot be created (a link into a missing folder), which is
# reported while replicate 1's file is open.
fresh closed
ln -s "missing/Sim1 Individuals Rep 2.txt" "Sim1 Individuals Rep 2.txt"
set +e; "$BATCH" --seed 8 nReplicates=2 fSimEnd=10 2>open.err; status=$?; set -e
[ "$status" -eq 1 ] || fail "open streams: exit status $status, expected 1"
grep -qF '"Sim1 Individuals Rep 2.txt"' open.err || fail "open streams: the failure is not reported"
# Which descriptor a file takes depends on which are closed: each way round.
for closing in "2>&-" ">&- 2>&-" "<&- >&- 2>&-"; do
  fresh closed-streams
  ln -s "missing/Sim1 Individuals Rep 2.txt" "Sim1 Individuals Rep 2.txt"
  set +e; eval "\"\$BATCH\" --seed 8 nReplicates=2 fSimEnd=10 $closing"; status=$?; set -e
  [ "$status" -eq 1 ] || fail "$closing: exit status $status, expected 1"
  found=$(grep -l -s -e "Roduzuz: cannot" -e "roduzuz-batch: " ./*.txt || true)
  [ -z "$found" ] || fail "$closing: a message landed in $found"
  records_whole "Sim1 Individuals Rep 1.txt" 1
  cmp -s "Sim1 Individuals Rep 1.txt" "../closed/Sim1 Individuals Rep 1.txt" \
    || fail "$closing changed replicate 1's file"
done
echo "ok  2>&- (also with 0 and 1 closed): data files free of messages, as with the streams open"

# ---- 5. SIGKILL after replicate 1 of 2 ----
# Replicate 1's file is whole; the population files are absent, not cut (also
# those of an earlier run on the base); the lock dies with the process.
fresh killed
echo "an earlier run's data" >"Sim1 Population Data.txt"
"$BATCH" --seed 9 nReplicates=2 fSimEnd=1000 2>kill.err & run=$!; pids+=("$run")
# The survivors reach the file when replicate 1 ends; a moment later
# replicate 2, as long again, is well under way.
wait_line "Sim1 Individuals Rep 1.txt" "End_of_Sim"
sleep 0.2
kill -KILL "$run"
set +e; wait "$run" 2>/dev/null; set -e
records_whole "Sim1 Individuals Rep 1.txt" 1
[ "$(tail -1 "Sim1 Individuals Rep 1.txt" | cut -f41)" = End_of_Sim ] || fail "replicate 1 ends without its survivors"
records=$(($(wc -l <"Sim1 Individuals Rep 1.txt") - 1))
[ ! -e "Sim1 Population Data.txt" ] || fail "a population file after the kill"
[ ! -e "Sim1 Population Data (CV).txt" ] || fail "a CV file after the kill"
"$BATCH" --seed 10 fSimEnd=10 2>/dev/null || fail "the lock of the killed run holds up the next one"
echo "ok  SIGKILL in replicate 2: replicate 1's $records records whole, no population file"

echo "e2e_faults: all checks passed"
