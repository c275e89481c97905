#!/usr/bin/env bash
# Files written whole or not at all, never through a planted link, by each
# program: roduzuz-batch, roduzuz-plot and roduzuz-sweep. A link at an output
# name is replaced (or, for a file written piece by piece and the lock,
# refused) and its target stays as it was; a short write (a full disk, stood
# in for by a file-size limit) leaves the old file whole and exit status 1.
# Needs no display.
# Usage: e2e_whole_files.sh BUILD_DIR
set -euo pipefail
BUILD_DIR=$(cd "$1" && pwd)
BATCH="$BUILD_DIR/roduzuz-batch" PLOT="$BUILD_DIR/roduzuz-plot" SWEEP="$BUILD_DIR/roduzuz-sweep"
WORK=$(mktemp -d)
trap '[ -n "${KEEP:-}" ] || rm -rf "$WORK"' EXIT
export -n DISPLAY
fail() { echo "FAIL: $*" >&2; exit 1; }
fresh() { rm -rf "${WORK:?}/$1"; mkdir -p "$WORK/$1/outside"; cd "$WORK/$1"; }

# plant NAME: a link at NAME to outside/NAME, a file that must stay "theirs".
plant() { echo theirs >"outside/$1"; ln -s "outside/$1" "$1"; }
untouched() {
  [ "$(cat "outside/$1")" = theirs ] || fail "$2 wrote through the link to outside/$1"
  [ -f "$1" ] && [ ! -L "$1" ] || fail "$2 left no file of its own at \"$1\""
}
# small_disk KB COMMAND...: runs COMMAND with files limited to KB kilobytes.
small_disk() { (ulimit -f "$1"; trap '' XFSZ; shift; exec "$@"); }

# ---- links at the names of whole files: replaced, their targets untouched ----
fresh batch-links
for name in "Sim1 Info.txt" "Sim1 Settings.txt" "Sim1 Population Data.txt"; do plant "$name"; done
ln -s "outside/nothing" "Sim1 Population Data (CV).txt"
"$BATCH" --seed 3 fSimEnd=20 2>run.err || fail "batch with links at its names: $(cat run.err)"
for name in "Sim1 Info.txt" "Sim1 Settings.txt" "Sim1 Population Data.txt"; do untouched "$name" batch; done
[ ! -e "outside/nothing" ] || fail "a dangling link made the batch tool create its target"
grep -q '^Stop Date and Time: ' "Sim1 Info.txt" || fail "the information file is not whole"
echo "ok  batch: links at the information, settings and population files replaced"

# The individual file (written record by record) and the lock refuse a link.
for name in "Sim1 Individuals Rep 1.txt" "Sim1 Run.lock"; do
  fresh batch-refused
  ln -s "outside/target" "$name"
  set +e; "$BATCH" --seed 3 fSimEnd=20 2>run.err; status=$?; set -e
  [ "$status" -eq 1 ] || fail "a link at \"$name\": exit status $status, expected 1"
  grep -qF "\"$name\": it is a symbolic link, which is not followed" run.err ||
    fail "a link at \"$name\": $(cat run.err)"
  [ ! -e outside/target ] || fail "a link at \"$name\": its target was created"
done
echo "ok  batch: a link at an individual file or the lock refused, status 1, nothing made"

# ---- roduzuz-plot: a link at an image is replaced; a short write keeps the old ----
fresh plot
"$BATCH" --seed 4 nReplicates=2 fSimEnd=30 2>/dev/null
plant "Sim1 Plot N.png"
"$PLOT" "Sim1 Population Data.txt" 2>plot.err || fail "plot with a link at an image: $(cat plot.err)"
untouched "Sim1 Plot N.png" roduzuz-plot
cp "Sim1 Plot N.png" good.png
set +e; small_disk 16 "$PLOT" "Sim1 Population Data.txt" 2>full.err; status=$?; set -e
[ "$status" -eq 1 ] || fail "plot on a full disk: exit status $status, expected 1"
grep -qF "File too large" full.err || fail "plot on a full disk said: $(cat full.err)"
cmp -s good.png "Sim1 Plot N.png" || fail "plot on a full disk changed the old image"
ls ./*.tmp 2>/dev/null && fail "plot on a full disk left a temporary file"
echo "ok  plot: a link at an image replaced; a full disk keeps the old images, status 1"

# ---- roduzuz-sweep: its tables alike ----
fresh sweep
"$SWEEP" fSimEnd=20 nOutputStep=10 nRoduzuz=20,40 --seeds 1-2 --jobs 2 --out s 2>sweep.err ||
  fail "sweep: $(cat sweep.err)"
mv s/results.csv s/results.good
echo theirs >outside/results.csv
ln -s ../outside/results.csv s/results.csv
"$SWEEP" --collect s 2>collect.err || fail "collect with a link at results.csv: $(cat collect.err)"
[ "$(cat outside/results.csv)" = theirs ] || fail "--collect wrote through the link at results.csv"
[ -f s/results.csv ] && [ ! -L s/results.csv ] || fail "--collect left no results.csv of its own"
cmp -s s/results.good s/results.csv || fail "results.csv differs after --collect"
cp s/manifest.tsv manifest.good
set +e; small_disk 8 "$SWEEP" --collect s 2>full.err; status=$?; set -e
[ "$status" -eq 1 ] || fail "--collect on a full disk: exit status $status, expected 1"
grep -qF "cannot write s/results.csv: File too large" full.err || fail "--collect on a full disk: $(cat full.err)"
cmp -s s/results.good s/results.csv || fail "--collect on a full disk cut results.csv"
cmp -s manifest.good s/manifest.tsv || fail "--collect on a full disk changed the manifest"
[ -z "$(find s -name '*.tmp' -o -name '*.new')" ] || fail "temporary files left: $(find s -name '*.tmp' -o -name '*.new')"
echo "ok  sweep: a link at results.csv replaced; a full disk keeps the old table, status 1"

echo "e2e_whole_files: all checks passed"
