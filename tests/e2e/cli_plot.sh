#!/usr/bin/env bash
# roduzuz-plot and roduzuz-batch --plot as a user runs them: the images of one
# run and of two runs overlaid, each format, and the messages and exit status 2
# of bad arguments and bad files.
# Usage: cli_plot.sh BUILD_DIR
set -u
BUILD=$(cd "$1" && pwd)
PLOT="$BUILD/roduzuz-plot"
WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT
cd "$WORK"
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

# Expects status $1 and standard error matching $2 from the command after them.
expect() {
    local status=$1 pattern=$2
    shift 2
    "$@" >out.txt 2>err.txt
    local rc=$?
    [ "$rc" = "$status" ] || fail "$* gave status $rc, not $status ($(cat err.txt))"
    grep -q -- "$pattern" err.txt || fail "$*: no \"$pattern\" in: $(cat err.txt)"
}
png_size() { file "$1" | grep -o '[0-9]* x [0-9]*'; }

# ---- batch --plot: charts beside the files, after they are complete ----
"$BUILD/roduzuz-batch" --plot --seed 5 sFilename=Low nRoduzuz=40 nReplicates=2 fSimEnd=30 2>/dev/null ||
    fail "roduzuz-batch --plot failed"
for kind in Alleles N Rates; do
    [ -s "Low Plot $kind.png" ] || fail "batch --plot wrote no \"Low Plot $kind.png\""
done
[ "$(png_size "Low Plot N.png")" = "1200 x 800" ] || fail "batch chart size $(png_size "Low Plot N.png")"
"$BUILD/roduzuz-batch" --plot --seed 5 sFilename=Off bTrialPopData=off fSimEnd=10 2>/dev/null ||
    fail "batch --plot without a population file failed"
ls Off\ Plot* >/dev/null 2>&1 && fail "charts drawn without a population data file"

# ---- roduzuz-plot ----
"$BUILD/roduzuz-batch" --seed 6 sFilename=High nRoduzuz=80 nReplicates=2 fSimEnd=30 2>/dev/null
mkdir -p out
"$PLOT" "Low Population Data.txt" "High Population Data.txt" --out out --size 800x600 >out.txt ||
    fail "roduzuz-plot of two files failed"
for kind in Alleles N Rates; do
    grep -qx "out/Low+High Plot $kind.png" out.txt || fail "not listed: out/Low+High Plot $kind.png"
    [ "$(png_size "out/Low+High Plot $kind.png")" = "800 x 600" ] || fail "size of $kind"
done
"$PLOT" "Low Population Data.txt" --format svg --traits Speed,Gender --out out >/dev/null || fail "svg"
grep -q "<svg" "out/Low Plot Alleles.svg" || fail "no svg written"
"$PLOT" "Low Population Data.txt" --format=pdf --out=out >/dev/null || fail "pdf"
head -c 5 "out/Low Plot N.pdf" | grep -q "%PDF-" || fail "no pdf written"
"$PLOT" --help | grep -q "Usage: roduzuz-plot FILE..." || fail "--help"

printf 'Rep\tClock\t\n1\t2\t\n' >"Bad Population Data.txt"
expect 2 "no population data file given" "$PLOT"
expect 2 "unknown option '--colour'" "$PLOT" "Low Population Data.txt" --colour red
expect 2 "--format takes png, svg or pdf" "$PLOT" "Low Population Data.txt" --format gif
expect 2 "--size takes WIDTHxHEIGHT" "$PLOT" "Low Population Data.txt" --size 100
expect 2 "--size takes WIDTHxHEIGHT" "$PLOT" "Low Population Data.txt" --size 10x10
# Below the size the charts are laid out for, they would be drawn broken.
expect 2 "640x480 to 8000x8000" "$PLOT" "Low Population Data.txt" --size 200x150
expect 2 "640x480 to 8000x8000" "$PLOT" "Low Population Data.txt" --size 639x480
"$PLOT" "Low Population Data.txt" --out smallest --size 640x480 >/dev/null 2>&1 || fail "--size 640x480 refused"
[ "$(png_size "smallest/Low Plot N.png")" = "640 x 480" ] || fail "smallest size: $(png_size "smallest/Low Plot N.png")"
expect 2 "--out needs a folder" "$PLOT" "Low Population Data.txt" --out
expect 2 'no trait "Spead" in Low Population Data.txt' "$PLOT" "Low Population Data.txt" --traits Spead
expect 2 "Missing.txt: cannot be opened: No such file or directory" "$PLOT" Missing.txt
# No regular file: refused at once, never read (a device never ends, a pipe
# without a writer would wait forever).
mkfifo Pipe.txt
expect 2 "/dev/zero: cannot be opened: it is a device, not a regular file" timeout 10 "$PLOT" /dev/zero
expect 2 "Pipe.txt: cannot be opened: it is a named pipe, not a regular file" timeout 10 "$PLOT" Pipe.txt
rm Pipe.txt
expect 2 'Bad Population Data.txt:1: expected the label "Time", found "Rep"' "$PLOT" "Bad Population Data.txt"
expect 2 "coefficient-of-variation" "$PLOT" "Low Population Data (CV).txt"
expect 1 "cannot make the folder Low Population Data.txt/sub" "$PLOT" "Low Population Data.txt" \
    --out "Low Population Data.txt/sub"
# Values no axis can span are left out with a warning, the rest drawn.
sed '3s/\t[^\t]*\t/\t1e308\t/; 4s/\t[^\t]*\t/\t-inf\t/' "Low Population Data.txt" >"Huge Population Data.txt"
expect 0 "warning: Huge Population Data.txt: 2 value(s) cannot be drawn (such as 1e+308) and are left out" \
  "$PLOT" "Huge Population Data.txt" --out huge
[ -s "huge/Huge Plot Alleles.png" ] || fail "no chart of a file with undrawable values"
# With standard error closed, nothing the chart library says lands in an image.
( exec 2>&-; "$PLOT" "Low Population Data.txt" --format svg --out closed >/dev/null ) || fail "plot with 2>&-: status $?"
for f in closed/*.svg; do
  head -c 5 "$f" | grep -q '<?xml' || fail "$f does not start as an SVG"
  grep -q -i -e plplot -e "roduzuz-plot:" "$f" && fail "a message landed in $f"
done
"$PLOT" "Low Population Data.txt" --out new/folder >/dev/null || fail "--out with a missing folder"
[ -s "new/folder/Low Plot N.png" ] || fail "the missing --out folder was not made"

[ "$failures" -eq 0 ] && echo "all passed"
exit $((failures > 0))
