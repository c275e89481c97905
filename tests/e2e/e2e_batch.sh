#!/usr/bin/env bash
# roduzuz-batch end to end, without a display, in a temporary folder: usage and
# its errors, the files of a run and their shape, the same seed giving the same
# files, SIGINT/SIGTERM completing the files, and a file that cannot be created.
# Needs no display.
source "$(dirname "$0")/BatchScript.sh"

expect_status() {
  [ "$status" -eq "$1" ] || fail "$2: exit status $status, expected $1; stderr: $(cat "$err")"
}

# check_shape FILE LINES CELLS: LINES lines, each of CELLS cells followed by a tab.
check_shape() {
  [ -f "$1" ] || fail "missing file $1"
  [ "$(wc -l <"$1")" -eq "$2" ] || fail "$1 has $(wc -l <"$1") lines, expected $2"
  awk -F'\t' -v n="$3" '$NF != "" || NF - 1 != n { print FILENAME ": line " NR " has " NF - 1 " cells"; bad = 1 }
                        END { exit bad }' "$1" || fail "$1: lines of other than $3 cells"
}

# check_individuals FILE REP: the header, then records of replicate REP, all of
# 41 cells, each ending in a cause word.
check_individuals() {
  [ -f "$1" ] || fail "missing file $1"
  check_shape "$1" "$(wc -l <"$1")" 41
  head -1 "$1" | grep -q "^Rep	Clock	Age	PosX	PosY	Color1	" || fail "$1: bad header"
  awk -F'\t' -v rep="$2" 'NR > 1 && ($1 != rep || $41 !~ /^(End_of_Sim|Starved_To_Death|Mated_Max_Times|Old_Age|Killed_By_Predator|Bottleneck_Event|Unknown)$/) { bad = 1 }
                          END { exit bad }' "$1" || fail "$1: a record of another replicate or without a cause"
}

# ---- usage ----
run help --help
expect_status 0 "--help"
for key in sFilename nRoduzuz bBlocksEven fSimEnd nOutputStep nLNGSmall nSTRLarge bMigration \
           fBottleneckPercent nBlocksNumber; do
  grep -q "^  $key " "$out" || fail "--help does not list $key"
done
grep -Eq '^  nRoduzuz +200 +10-500$' "$out" || fail "--help does not show nRoduzuz's default and range"
[ -z "$(ls -A "$WORK/help")" ] || fail "--help made files"

# ---- bad arguments and settings: status 2, a clear message, no file ----
while IFS='|' read -r args message; do
  # shellcheck disable=SC2086
  run bad $args
  expect_status 2 "$args"
  grep -qF -- "$message" "$err" || fail "$args: stderr lacks '$message': $(cat "$err")"
  [ -z "$(ls -A "$WORK/bad")" ] || fail "$args: files were made"
done <<'EOF'
nRoduzuz=5|Invalid Input: Bad number of vobbles given (10-500).
sFilename=out/Sim1|Invalid Input: Invalid filename - it may not contain '/'.
fSimEnd=30 nOutputStep=20|Invalid Input: Invalid Output Step parameter (Simulation End must be a multiple of the Output Step).
nLength=1000 nWidth=1000 nBlocksNumber=71|Invalid Input: Bad number of blocks given.
nNoSuchKey=1|unknown key 'nNoSuchKey'
bBlocksRandom=on|unknown key 'bBlocksRandom'
nRoduzuz|malformed argument 'nRoduzuz'
=5|malformed argument '=5'
--frobnicate|malformed argument '--frobnicate'
bGraphics=on|bGraphics cannot be set
bMigration=maybe|bad switch value 'maybe' for bMigration
--seed|--seed needs a number
--seed -1|bad seed '-1'
--seed 4294967296|bad seed '4294967296'
--seed 1 --seed 2|--seed given twice
nRoduzuz=40 nRoduzuz=50|key nRoduzuz given twice
sFilename=a#b|Invalid Input: Invalid filename - it may not contain '#', a tab or a line end.
--settings /dev/zero|/dev/zero: cannot read: it is a device, not a regular file
EOF

# ---- the default settings ----
run default --seed 7
expect_status 0 "default run"
grep -q "seed 7" "$err" || fail "the seed is not reported: $(cat "$err")"
grep -q "replicate 1/1" "$err" && fail "progress written although stderr is not a terminal"
cd "$WORK/default"
check_shape "Sim1 Population Data.txt" 36 12
[ "$(sed -n 2p "Sim1 Population Data.txt")" = "$(printf 'Time\t0\t10\t20\t30\t40\t50\t60\t70\t80\t90\t100\t')" ] \
  || fail "second line of the population file: $(sed -n 2p "Sim1 Population Data.txt")"
check_shape "Sim1 Population Data (CV).txt" 36 12
[ "$(wc -l <"Sim1 Info.txt")" -eq 29 ] || fail "Sim1 Info.txt has $(wc -l <"Sim1 Info.txt") lines"
grep -qx "Graphics: Off" "Sim1 Info.txt" || fail "the information file does not say Graphics: Off"
grep -q "^Stop Date and Time: " "Sim1 Info.txt" || fail "no stop line"
check_individuals "Sim1 Individuals Rep 1.txt" 1
[ ! -e "Sim1 Individuals Rep 2.txt" ] || fail "an individual file beyond the replicates"
cd "$WORK"

# ---- several replicates; the same seed gives the same files ----
SMALL=(--seed 42 sFilename=Small nReplicates=3 fSimEnd=10 nOutputStep=1 nRoduzuz=30
       bMigration=yes nMigrantNumber=10 fMigrantTime=5 bBlocksEven=off nBlocksNumber=12)
run small1 "${SMALL[@]}"
expect_status 0 "small run"
run small2 "${SMALL[@]}"
expect_status 0 "small run again"
cd "$WORK/small1"
check_shape "Small Population Data.txt" $((2 + 34 * 3)) 12
[ "$(cut -f1 "Small Population Data.txt" | sed -n 3,5p | sort -u)" = "Egg.Hatching" ] \
  || fail "the first label is not repeated for each replicate"
check_shape "Small Population Data (CV).txt" 36 12
[ "$(wc -l <"Small Info.txt")" -eq 32 ] || fail "Small Info.txt has $(wc -l <"Small Info.txt") lines"
grep -qx "Number Blocks: 12" "Small Info.txt" || fail "no block count in the information file"
grep -qx "Introduced at Time: 5" "Small Info.txt" || fail "no migration time in the information file"
for k in 1 2 3; do check_individuals "Small Individuals Rep $k.txt" "$k"; done
[ ! -e "Small Individuals Rep 4.txt" ] || fail "an individual file beyond the replicates"
for f in *; do
  if [ "$f" = "Small Info.txt" ]; then
    diff <(grep -v "Date and Time" "$f") <(grep -v "Date and Time" "../small2/$f") >/dev/null \
      || fail "same seed, different $f"
  else
    cmp -s "$f" "../small2/$f" || fail "same seed, different $f"
  fi
done
[ "$(ls "$WORK/small1" | wc -l)" -eq "$(ls "$WORK/small2" | wc -l)" ] || fail "different file sets"
cd "$WORK"

# ---- SIGINT and SIGTERM: the step in progress ends, the files are completed ----
# A run far longer than the wait for its first line, stopped early in replicate 1.
for sig in INT:130 TERM:143; do
  name=${sig%%:*}; code=${sig##*:}
  dir="$WORK/sig$name"
  rm -rf "$dir"; mkdir -p "$dir"; cd "$dir"
  env -u DISPLAY "$BATCH" --seed 1 sFilename=Stop nReplicates=2 fSimEnd=2000 2>"$dir.err" &
  pid=$!
  for _ in $(seq 200); do grep -q "seed 1" "$dir.err" && break; sleep 0.05; done
  grep -q "seed 1" "$dir.err" || { kill -KILL "$pid"; fail "SIG$name: the run did not start"; }
  kill -"$name" "$pid"
  set +e; wait "$pid"; status=$?; set -e
  [ "$status" -eq "$code" ] || fail "SIG$name: exit status $status, expected $code"
  [ "$(wc -l <"Stop Info.txt")" -eq 29 ] || fail "SIG$name: information file of $(wc -l <"Stop Info.txt") lines"
  tail -1 "Stop Info.txt" | grep -q "^Stop Date and Time: " || fail "SIG$name: no stop line"
  # Every line covers the rows reached, fewer than the 201 of a whole replicate.
  cells=$(head -1 "Stop Population Data.txt" | awk -F'\t' '{ print NF - 1 }')
  [ "$cells" -ge 2 ] && [ "$cells" -lt 202 ] || fail "SIG$name: population lines of $cells cells"
  check_shape "Stop Population Data.txt" $((2 + 34 * 2)) "$cells"
  check_shape "Stop Population Data (CV).txt" 36 "$cells"
  check_individuals "Stop Individuals Rep 1.txt" 1
  # Replicate 2 never started: no file of it. The settings file says where the run stopped.
  [ ! -e "Stop Individuals Rep 2.txt" ] || fail "SIG$name: a file of replicate 2, which never started"
  grep -qE '^stopped = 1 [0-9]+\.[0-9]{2}$' "Stop Settings.txt" ||
    fail "SIG$name: no stop in the settings file: $(tail -1 "Stop Settings.txt")"
  cd "$WORK"
done

# ---- a file that cannot be created: reported, the rest of the run completes ----
# A folder at the information file's temporary name is no output name, so the
# run starts and fails there (a link at the name itself would be replaced).
rm -rf "$WORK/blocked"; mkdir -p "$WORK/blocked/Sim1 Info.txt.tmp"
set +e
(cd "$WORK/blocked" && env -u DISPLAY "$BATCH" --seed 3 fSimEnd=10 nRoduzuz=20 2>"$WORK/blocked.err")
status=$?
set -e
[ "$status" -eq 1 ] || fail "a failed file: exit status $status, expected 1"
[ "$(grep -c '"Sim1 Info.txt"' "$WORK/blocked.err")" -eq 1 ] || fail "the failed file is not reported once: $(cat "$WORK/blocked.err")"
grep -q "File exists" "$WORK/blocked.err" || fail "no reason given: $(cat "$WORK/blocked.err")"
check_shape "$WORK/blocked/Sim1 Population Data.txt" 36 3
check_individuals "$WORK/blocked/Sim1 Individuals Rep 1.txt" 1

# ---- an output name taken by a folder: refused before the run, nothing written ----
rm -rf "$WORK/folder"; mkdir -p "$WORK/folder/Sim1 Info.txt"
set +e
(cd "$WORK/folder" && env -u DISPLAY "$BATCH" --seed 3 fSimEnd=10 nRoduzuz=20 2>"$WORK/folder.err")
status=$?
set -e
[ "$status" -eq 1 ] || fail "a folder named like an output file: exit status $status, expected 1"
grep -qF 'Roduzuz: "Sim1 Info.txt" is a folder, not a regular file' "$WORK/folder.err" \
  || fail "folder: $(cat "$WORK/folder.err")"
[ "$(ls -A "$WORK/folder")" = "Sim1 Info.txt" ] || fail "folder: files were written: $(ls "$WORK/folder")"

# Without write permission (root writes anyway, so only as another user).
if [ "$(id -u)" -ne 0 ]; then
  rm -rf "$WORK/readonly"; mkdir -p "$WORK/readonly"; chmod a-w "$WORK/readonly"
  set +e
  (cd "$WORK/readonly" && env -u DISPLAY "$BATCH" --seed 3 fSimEnd=10 nRoduzuz=20 2>"$WORK/readonly.err")
  status=$?
  set -e
  chmod u+w "$WORK/readonly"
  # Nothing could be written: the run is refused at its lock file, at once.
  [ "$status" -eq 1 ] || fail "read-only folder: exit status $status, expected 1"
  [ "$(cat "$WORK/readonly.err")" = 'Roduzuz: cannot create "Sim1 Run.lock": Permission denied' ] \
    || fail "read-only folder: $(cat "$WORK/readonly.err")"
  [ -z "$(ls -A "$WORK/readonly")" ] || fail "read-only folder: files were made"
fi

# ---- files of an earlier run: replaced, or with --no-clobber refused ----
run clobber --seed 5 fSimEnd=10 nRoduzuz=20 sFilename=Old
expect_status 0 "first run of the base"
dir="$WORK/clobber"
: >"$dir/Old Plot N.png"   # a chart of that run, as --plot writes one
: >"$dir/Older Info.txt"   # another base that begins alike: not in the way
before=$(cd "$dir" && md5sum Old*)
set +e
(cd "$dir" && env -u DISPLAY "$BATCH" --no-clobber --seed 6 fSimEnd=10 nRoduzuz=20 sFilename=Old 2>"$WORK/nc.err")
status=$?
set -e
[ "$status" -eq 1 ] || fail "--no-clobber over an earlier run: exit status $status, expected 1"
for f in "Old Info.txt" "Old Plot N.png" "Old Individuals Rep 1.txt"; do
  grep -qF "  $f" "$WORK/nc.err" || fail "--no-clobber does not name \"$f\": $(cat "$WORK/nc.err")"
done
! grep -q "Older" "$WORK/nc.err" || fail "--no-clobber names another base's file"
[ "$(cd "$dir" && md5sum Old*)" = "$before" ] || fail "--no-clobber changed the earlier run's files"
(cd "$dir" && env -u DISPLAY "$BATCH" --no-clobber --seed 6 fSimEnd=10 nRoduzuz=20 sFilename=New 2>/dev/null) \
  || fail "--no-clobber refused a new name"
(cd "$dir" && env -u DISPLAY "$BATCH" --seed 6 fSimEnd=10 nRoduzuz=20 sFilename=Old 2>/dev/null) \
  || fail "without --no-clobber the earlier run's files are not replaced"
grep -q "^seed = 6$" "$dir/Old Settings.txt" || fail "the replacing run did not write its settings"

echo "e2e_batch: all checks passed"
