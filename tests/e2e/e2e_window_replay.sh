#!/usr/bin/env bash
# A run started from the real settings window repeats exactly from what it
# wrote: the window opened with --settings and --seed runs headless (and then
# in the 3-D view), and the "<name> Settings.txt" it wrote, replayed by
# roduzuz-batch in another folder, gives the same files. Also the window
# program's bad arguments and files.
# Usage: e2e_window_replay.sh BUILD_DIR SRC_DIR (run under xvfb-run).
set -euo pipefail
BUILD=$(cd "$1" && pwd)
PROGRAM="$BUILD/roduzuz"
BATCH="$BUILD/roduzuz-batch"
WORK=$(mktemp -d)
trap '[ -n "${KEEP:-}" ] || rm -rf "$WORK"' EXIT

fail() { echo "FAIL: $*" >&2; exit 1; }
keys() { timeout 10 xdotool key --delay 30 "$@" 2>/dev/null; }

# Runs the window program in $WORK/$1 with the rest as arguments (and without
# the Results window at the end), presses Tab (from Filename) and Enter once its
# window shows, and waits for the end.
run_window() {
  local dir="$WORK/$1"; shift
  mkdir -p "$dir"
  (cd "$dir" && "$PROGRAM" --no-results "$@" 2>"$dir.err") &
  local pid=$! wid
  wid=$(timeout 15 xdotool search --sync --onlyvisible --name "^Roduzuz! Settings$" 2>/dev/null | head -1)
  [ -n "$wid" ] || { kill "$pid"; fail "no settings window: $(cat "$dir.err")"; }
  timeout 5 xdotool windowfocus --sync "$wid" 2>/dev/null || true
  sleep 0.3
  keys Tab Return
  for _ in $(seq 600); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
  kill -0 "$pid" 2>/dev/null && { kill "$pid"; fail "the window's run did not end"; }
  wait "$pid" || fail "the window program failed: $(cat "$dir.err")"
}

cat >"$WORK/trial.txt" <<'TXT'
# a short headless run of two replicates
bGraphics = off
sFilename = Win
nRoduzuz = 30
fSimEnd = 10
nReplicates = 2
fMutationRate = 0.5
bMigration = on
nMigrantNumber = 7
fMigrantTime = 5
seed = 1
TXT

run_window window --settings "$WORK/trial.txt" --seed 4242
grep -qx "roduzuz: seed 4242" "$WORK/window.err" || fail "the seed is not on stderr: $(cat "$WORK/window.err")"
written="$WORK/window/Win Settings.txt"
[ -f "$written" ] || fail "the window's run wrote no settings file: $(ls "$WORK/window")"
grep -qx "seed = 4242" "$written" || fail "--seed did not override the file's seed"
grep -qx "nMigrantNumber = 7" "$written" || fail "the window was not filled from the file"
grep -qx "Graphics: Off" "$WORK/window/Win Info.txt" || fail "not a headless run"

mkdir -p "$WORK/replay"
(cd "$WORK/replay" && env -u DISPLAY "$BATCH" --settings "$written" 2>/dev/null) || fail "the replay failed"
[ "$(cd "$WORK/window" && ls)" = "$(cd "$WORK/replay" && ls)" ] || fail "the replay made other files"
for f in "$WORK/window"/*; do
  cmp -s <(grep -v "Date and Time" "$f") <(grep -v "Date and Time" "$WORK/replay/${f##*/}") \
    || fail "${f##*/} differs between the window's run and its replay"
done

# A run in the 3-D view (no kills in target mode) replays too: only the view
# switch differs, "Graphics: On" and "bGraphics = on" where the batch tool
# writes off.
printf 'sFilename = View\nnRoduzuz = 20\nfSimEnd = 1\nnOutputStep = 1\n' >"$WORK/view.txt"
run_window view --settings "$WORK/view.txt" --seed 99
grep -qx "Graphics: On" "$WORK/view/View Info.txt" || fail "the view's run did not run in the view"
mkdir -p "$WORK/viewreplay"
(cd "$WORK/viewreplay" && env -u DISPLAY "$BATCH" --settings "$WORK/view/View Settings.txt" 2>/dev/null) \
  || fail "the replay of the view's run failed"
[ "$(cd "$WORK/view" && ls)" = "$(cd "$WORK/viewreplay" && ls)" ] || fail "the view's replay made other files"
for f in "$WORK/view"/*; do
  cmp -s <(grep -v "Date and Time\|^Graphics: \|^bGraphics = " "$f") \
         <(grep -v "Date and Time\|^Graphics: \|^bGraphics = " "$WORK/viewreplay/${f##*/}") \
    || fail "${f##*/} differs between the view's run and its replay"
done

# The file's own seed when --seed is not given.
run_window fileseed --settings "$WORK/trial.txt"
grep -qx "seed = 1" "$WORK/fileseed/Win Settings.txt" || fail "the file's seed was not used"
cmp -s "$WORK/fileseed/Win Population Data.txt" "$WORK/window/Win Population Data.txt" \
  && fail "two seeds gave the same population data"

# Bad arguments and a bad file: status 2, a message, no window, no file.
mkdir -p "$WORK/bad"; cd "$WORK/bad"
printf 'nRoduzuz = 30\nnRodzuz = 5\n' >"$WORK/bad.txt"
while IFS='|' read -r args message; do
  set +e
  # shellcheck disable=SC2086
  timeout 10 "$PROGRAM" $args >/dev/null 2>"$WORK/bad.err"
  status=$?
  set -e
  [ "$status" -eq 2 ] || fail "$args: status $status, expected 2"
  grep -qF -- "$message" "$WORK/bad.err" || fail "$args: stderr lacks '$message': $(cat "$WORK/bad.err")"
done <<CASES
--settings $WORK/bad.txt|$WORK/bad.txt:2: unknown key "nRodzuz"
--settings $WORK/none.txt|$WORK/none.txt: cannot read: No such file or directory
--seed x|bad seed 'x'
--seed|--seed needs a value
--frobnicate|unknown argument '--frobnicate'
--settings $WORK/bad.txt --settings $WORK/bad.txt|--settings given twice
--seed 1 --seed 2|--seed given twice
--settings /dev/zero|/dev/zero: cannot read: it is a device, not a regular file
CASES
set +e; timeout 10 "$PROGRAM" --settings "" >/dev/null 2>"$WORK/bad.err"; status=$?; set -e
[ "$status" -eq 2 ] && grep -qF -- "--settings needs a file name" "$WORK/bad.err" ||
  fail "--settings \"\": status $status: $(cat "$WORK/bad.err")"
[ -z "$(ls -A "$WORK/bad")" ] || fail "a bad argument made files"
"$PROGRAM" --help | grep -q -- "--settings FILE" || fail "--help does not explain --settings"

echo "e2e_window_replay: all checks passed"
