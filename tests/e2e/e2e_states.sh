#!/usr/bin/env bash
# Saved states with roduzuz-batch, without a display: runs killed (SIGKILL) at
# five moments with --checkpoint-every and then resumed, and runs stopped by
# SIGINT and SIGTERM, end with the files of the uninterrupted run; --from-state
# branches share the rows up to the state's time and differ after it; a
# refused key, a damaged state and a missing checkpoint are clear errors that
# write nothing.
# Needs no display.
source "$(dirname "$0")/BatchScript.sh"

expect_status() {
  [ "$status" -eq "$1" ] || fail "$2: exit status $status, expected $1; stderr: $(cat "$err")"
}

# same_files A B: both folders hold the same files, byte for byte, the dates of
# the information files aside.
same_files() {
  [ "$(cd "$1" && ls)" = "$(cd "$2" && ls)" ] || fail "$2 holds other files than $1: $(cd "$2" && ls | tr '\n' ' ')"
  local f
  for f in "$1"/*; do
    f=$(basename "$f")
    cmp -s <(grep -v "Date and Time" "$1/$f") <(grep -v "Date and Time" "$2/$f") || fail "$2/$f differs from $1/$f"
  done
}

# The population file's cells of replicate 1 for output rows FROM..TO of one
# column (N).
rows_of_n() { awk -F'\t' -v a="$2" -v b="$3" '$1 == "N" { for (i = a + 2; i <= b + 2; i++) printf "%s ", $i; print ""; exit }' "$1"; }

SETTINGS=(--seed 7 fSimEnd=200 nReplicates=2 bMigration=on fMigrantTime=120 bMateRed=on)

# ---- the uninterrupted run, and how long it takes ----
start=$(date +%s%N)
run whole "${SETTINGS[@]}"
expect_status 0 "the uninterrupted run"
took_ms=$(( ($(date +%s%N) - start) / 1000000 ))

# ---- SIGKILL at five moments, then --resume ----
# The moments are spread over the run after its first checkpoint.
for k in 1 2 3 4 5; do
  dir="$WORK/kill$k"
  rm -rf "$dir"; mkdir -p "$dir"
  (cd "$dir" && exec env -u DISPLAY "$BATCH" "${SETTINGS[@]}" --checkpoint-every 10 >/dev/null 2>"$dir.err") &
  pid=$!
  for _ in $(seq 1 1000); do [ -f "$dir/Sim1 Checkpoint.rzs" ] && break; sleep 0.01; done
  [ -f "$dir/Sim1 Checkpoint.rzs" ] || { kill -KILL "$pid"; fail "kill $k: no checkpoint was written"; }
  sleep "$(awk -v t="$took_ms" -v k="$k" -v r="$RANDOM" 'BEGIN { printf "%.3f", t / 1000 * (0.1 + 0.14 * k) * (0.8 + r / 32767 * 0.3) }')"
  kill -KILL "$pid" 2>/dev/null || fail "kill $k: the run ended before it was killed"
  wait "$pid" 2>/dev/null || true
  set +e
  (cd "$dir" && env -u DISPLAY "$BATCH" --resume >"$dir.out" 2>"$dir.err")
  status=$?
  set -e
  err="$dir.err"
  expect_status 0 "--resume after kill $k"
  grep -q "continuing from \"Sim1 Checkpoint.rzs\"" "$dir.err" || fail "kill $k: --resume did not say where it went on from"
  echo "kill $k: resumed from $(sed -n 's/.*continuing from .* at //p' "$dir.err")"
  same_files "$WORK/whole" "$dir"
done

# ---- SIGINT and SIGTERM write a last checkpoint; --resume goes on from it ----
for name in INT TERM; do
  dir="$WORK/sig$name"
  rm -rf "$dir"; mkdir -p "$dir"
  (cd "$dir" && exec env -u DISPLAY "$BATCH" "${SETTINGS[@]}" --checkpoint-every 10 >/dev/null 2>"$dir.err") &
  pid=$!
  for _ in $(seq 1 1000); do [ -f "$dir/Sim1 Checkpoint.rzs" ] && break; sleep 0.01; done
  sleep 0.2
  kill -"$name" "$pid"
  set +e; wait "$pid"; status=$?; set -e
  err="$dir.err"
  expected=$([ "$name" = INT ] && echo 130 || echo 143)
  expect_status "$expected" "SIG$name"
  stopped=$(sed -n 's/.*stopped by signal [0-9]* at time \([0-9.]*\) of replicate \([0-9]\).*/\2 \1/p' "$dir.err")
  [ -n "$stopped" ] || fail "SIG$name: no stop message"
  (cd "$dir" && env -u DISPLAY "$BATCH" --resume sFilename=Sim1 >/dev/null 2>"$dir.err2")
  read -r rep time <<<"$stopped"
  grep -q "at time $time of replicate $rep" "$dir.err2" ||
    fail "SIG$name: stopped at $time of replicate $rep, but $(cat "$dir.err2")"
  same_files "$WORK/whole" "$dir"
done

# ---- --save-state, then --from-state: the same files, or a branch ----
run saved "${SETTINGS[@]}" --save-state 100 --save-state 29.37
expect_status 0 "--save-state"
for f in "Sim1 State Rep 1 T100.rzs" "Sim1 State Rep 2 T100.rzs" "Sim1 State Rep 1 T29.37.rzs"; do
  [ -f "$WORK/saved/$f" ] || fail "--save-state wrote no \"$f\""
done
mkdir -p "$WORK/states"; mv "$WORK/saved/"*.rzs "$WORK/states/"
same_files "$WORK/whole" "$WORK/saved"
STATE="$WORK/states/Sim1 State Rep 1 T100.rzs"

run same --from-state "$STATE"
expect_status 0 "--from-state"
same_files "$WORK/whole" "$WORK/same"

run seeded --from-state "$STATE" --seed 8
expect_status 0 "--from-state --seed"
grep -qx "seed = 8" "$WORK/seeded/Sim1 Settings.txt" || fail "the branch's seed is not in its settings file"
grep -qx "from_state = $STATE" "$WORK/seeded/Sim1 Settings.txt" || fail "no from_state line in the branch's settings file"
[ "$(rows_of_n "$WORK/seeded/Sim1 Population Data.txt" 0 10)" = "$(rows_of_n "$WORK/whole/Sim1 Population Data.txt" 0 10)" ] ||
  fail "the branch differs before the state's time"
[ "$(rows_of_n "$WORK/seeded/Sim1 Population Data.txt" 11 20)" != "$(rows_of_n "$WORK/whole/Sim1 Population Data.txt" 11 20)" ] ||
  fail "a new seed did not change the future"

run changed --from-state "$STATE" fMutationRate=5 fEnergyMovement=0.2 sFilename=Branch
expect_status 0 "--from-state with allowed keys"
grep -qx "fEnergyMovement = 0.2" "$WORK/changed/Branch Settings.txt" || fail "the changed key is not in the settings file"
[ "$(rows_of_n "$WORK/changed/Branch Population Data.txt" 0 10)" = "$(rows_of_n "$WORK/whole/Sim1 Population Data.txt" 0 10)" ] ||
  fail "a change took effect before the state's time"
[ "$(rows_of_n "$WORK/changed/Branch Population Data.txt" 11 20)" != "$(rows_of_n "$WORK/whole/Sim1 Population Data.txt" 11 20)" ] ||
  fail "the changes had no effect after the state's time"
# The branch's settings file repeats the branch.
(cd "$WORK/changed" && mkdir again && cd again && env -u DISPLAY "$BATCH" --settings "../Branch Settings.txt" >/dev/null 2>&1) ||
  fail "the branch's settings file does not run"
for f in "$WORK/changed/again"/*; do
  cmp -s <(grep -v "Date and Time" "$f") <(grep -v "Date and Time" "$WORK/changed/$(basename "$f")") || fail "the branch repeated differs in $(basename "$f")"
done

# ---- refusals: exit 2, one message naming what is wrong, no file ----
refused() {
  local name=$1 says=$2; shift 2
  run "$name" "$@"
  expect_status 2 "$name"
  grep -q -- "$says" "$err" || fail "$name: the message does not say \"$says\": $(cat "$err")"
  [ -z "$(ls -A "$WORK/$name")" ] || fail "$name: files were written"
}
refused key "nRoduzuz cannot change in the middle of a run" --from-state "$STATE" nRoduzuz=50
refused stop "fSimEnd cannot change once a replicate has ended" --from-state "$WORK/states/Sim1 State Rep 2 T100.rzs" fSimEnd=300
refused migration "fMigrantTime must lie after the state's time 100" --from-state "$STATE" fMigrantTime=50
refused ownseed "is the run's own seed" --from-state "$STATE" --seed 7
head -c 5000 "$STATE" >"$WORK/cut.rzs"
refused cut "cannot continue from \"$WORK/cut.rzs\": cut short" --from-state "$WORK/cut.rzs"
refused beyond "--save-state 300 lies beyond the stop time 200" "${SETTINGS[@]}" --save-state 300
refused between "--save-state needs a time after 0 in steps of 0.01" --save-state 10.005
refused nocheckpoint "no \"\\* Checkpoint.rzs\" in this folder" --resume
refused resumekeys "--resume takes no settings besides sFilename=" --resume nRoduzuz=20
mkdir -p "$WORK/two" && touch "$WORK/two/A Checkpoint.rzs" "$WORK/two/B Checkpoint.rzs"
set +e; (cd "$WORK/two" && env -u DISPLAY "$BATCH" --resume >/dev/null 2>"$WORK/two.err"); status=$?; set -e
err="$WORK/two.err"
expect_status 2 "--resume with two checkpoints"
grep -q "2 checkpoints in this folder; name the run's base with sFilename=" "$err" || fail "two checkpoints: $(cat "$err")"
echo "PASS"
