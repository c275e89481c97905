#!/usr/bin/env bash
# Settings files with roduzuz-batch, without a display: a run from a file with
# comments and overrides, the "<name> Settings.txt" it writes replayed in
# another folder to the same bytes, the order in which file, keys and --seed
# override each other, and a table of bad files (message with file and line,
# status 2, nothing made).
# Needs no display.
source "$(dirname "$0")/BatchScript.sh"

# same_files A B: the same file names, the same bytes (the date lines aside).
same_files() {
  [ "$(cd "$1" && ls)" = "$(cd "$2" && ls)" ] || fail "$1 and $2 hold different files"
  local f
  for f in "$1"/*; do
    cmp -s <(grep -v "Date and Time" "$f") <(grep -v "Date and Time" "$2/${f##*/}") \
      || fail "${f##*/} differs between $1 and $2"
  done
}

setting() { grep "^$2 = " "$1" | sed "s/^$2 = //"; }

# ---- a run from a settings file, then its written settings replayed ----
cat >"$WORK/trial.txt" <<'TXT'
# two replicates, short, with migration
sFilename = Trial
nRoduzuz = 40

fSimEnd = 20
nReplicates = 2
   bMigration = yes
nMigrantNumber = 5
fMigrantTime = 10
fMutationRate = 0.30000000000000004
seed = 11
TXT
run first --settings "$WORK/trial.txt" nRoduzuz=35
[ "$status" -eq 0 ] || fail "run from a file: status $status: $(cat "$err")"
grep -q "seed 11" "$err" || fail "the file's seed was not used: $(cat "$err")"
written="$WORK/first/Trial Settings.txt"
[ -f "$written" ] || fail "no settings file written"
[ "$(setting "$written" nRoduzuz)" = 35 ] || fail "the command line does not override the file"
[ "$(setting "$written" nMigrantNumber)" = 5 ] || fail "the file's value was not used"
[ "$(setting "$written" fMutationRate)" = 0.30000000000000004 ] || fail "a real number lost digits"
[ "$(setting "$written" seed)" = 11 ] || fail "the seed is not recorded"
grep -q "^Number Of Migrants: 5$" "$WORK/first/Trial Info.txt" || fail "migration not in the run"

# --help lists every key that a settings file holds (bGraphics aside: the tool
# always runs without the view).
(env -u DISPLAY "$BATCH" --help) >"$WORK/help.txt"
grep -q -- "--settings FILE" "$WORK/help.txt" || fail "--help does not explain --settings"
for key in $(sed -n 's/^\([a-zA-Z]*\) = .*/\1/p' "$written"); do
  case $key in bGraphics|seed) continue ;; esac
  grep -q "^  $key " "$WORK/help.txt" || fail "--help does not list $key"
done
[ "$(grep -c '^[a-zA-Z]* = ' "$written")" -eq 43 ] || fail "the settings file does not hold every setting and the seed"

mkdir -p "$WORK/elsewhere"; cp "$written" "$WORK/elsewhere.txt"
run replay --settings "$WORK/elsewhere.txt"
[ "$status" -eq 0 ] || fail "replay: status $status: $(cat "$err")"
same_files "$WORK/first" "$WORK/replay"

# ---- --seed over the file's seed; a file without a seed takes the clock ----
run seeded --settings "$WORK/trial.txt" --seed 12
[ "$(setting "$WORK/seeded/Trial Settings.txt" seed)" = 12 ] || fail "--seed does not override the file"
printf 'fSimEnd = 10\nbIndividualData = off\n' >"$WORK/noseed.txt"
run noseed --settings "$WORK/noseed.txt"
[ "$status" -eq 0 ] || fail "a file without a seed: status $status"
seed=$(setting "$WORK/noseed/Sim1 Settings.txt" seed)
grep -q "seed $seed\$" "$err" || fail "the clock's seed $seed is not the one printed: $(cat "$err")"
[ ! -e "$WORK/noseed/Sim1 Individuals Rep 1.txt" ] || fail "the file's switch was not used"

# ---- without the information file, no settings file either ----
run noinfo --seed 1 fSimEnd=10 bInfoFile=off
ls "$WORK/noinfo" | grep -q "Settings.txt" && fail "a settings file without the information file"

# ---- bad files: status 2, the message with file and line, nothing made ----
cd "$WORK"
while IFS='|' read -r content message; do
  printf "$content" >bad.txt
  run bad --settings ../bad.txt
  [ "$status" -eq 2 ] || fail "'$content': status $status, expected 2"
  grep -qF -- "$message" "$err" || fail "'$content': stderr lacks '$message': $(cat "$err")"
  [ -z "$(ls -A "$WORK/bad")" ] || fail "'$content': files were made"
done <<'EOF_CASES'
# fine\nnRoduzuz = 40\n\nfSimEnd = 20\n\n\nnRodzuz = 30\n|../bad.txt:7: unknown key "nRodzuz"
nRoduzuz 40\n|../bad.txt:1: expected "key = value", found "nRoduzuz 40"
= 40\n|../bad.txt:1: expected "key = value"
nRoduzuz = 40\nnRoduzuz = 50\n|../bad.txt:2: key "nRoduzuz" given twice (first on line 1)
bMigration = maybe\n|../bad.txt:1: bad switch value "maybe" for bMigration
nRoduzuz = 4o\n|../bad.txt:1: "4o" is not a whole number, for nRoduzuz
fSimEnd = \n|../bad.txt:1: "" is not a number, for fSimEnd
seed = -3\n|../bad.txt:1: bad seed "-3"
seed = 1\nseed = 2\n|../bad.txt:2: seed given twice (first on line 1)
\n# checks\nnRoduzuz = 5\n|../bad.txt:3: Bad number of vobbles given (10-500).
fSimEnd = 30\nnOutputStep = 20\n|../bad.txt:2: Invalid Output Step parameter (Simulation End must be a multiple of the Output Step).
fSimEnd = 1\n|../bad.txt:1: Invalid Output Step parameter (Simulation End must be a multiple of the Output Step).
nLNGSmall = 900\nnSTRMedium = 200\n|../bad.txt:2: Invalid Resource parameter
nRoduzuz = 40\nfSimEnd = 2\0000\n|../bad.txt:2: a NUL byte: not a text file
nRoduzuz\000x = 40\n|../bad.txt:1: a NUL byte: not a text file
fMutationRate = 1e-400\n|../bad.txt:1: "1e-400" is out of range (it does not fit the number), for fMutationRate
fMutationRate = -1e400\n|../bad.txt:1: "-1e400" is out of range (it does not fit the number), for fMutationRate
nRoduzuz = 99999999999\n|../bad.txt:1: "99999999999" is out of range (it does not fit the number), for nRoduzuz
\xEF\xBB\xBFnRoduzuz = 5\n|../bad.txt:1: Bad number of vobbles given (10-500).
nRoduzuz = 40\rfSimEnd = 20\rnRodzuz = 30\r|../bad.txt:3: unknown key "nRodzuz"
nRoduzuz = 40\r\nfSimEnd = 20\r\nnRodzuz = 30\r\n|../bad.txt:3: unknown key "nRodzuz"
bMigration = on\nfMigrantTime = 500\n|../bad.txt:2: Invalid Migrant Time parameter (1-Simulation Stop Time).
nLength = 1000\nnWidth = 1000\nnBlocksNumber = 71\n|../bad.txt:3: Bad number of blocks given.
EOF_CASES

# A missing file, a folder, and a failing value that the command line gave.
run bad --settings "$WORK/missing.txt"
[ "$status" -eq 2 ] && grep -qF "$WORK/missing.txt: cannot read: No such file or directory" "$err" \
  || fail "a missing file: status $status: $(cat "$err")"
run bad --settings "$WORK"
[ "$status" -eq 2 ] && grep -qF "$WORK: cannot read: it is a folder, not a regular file" "$err" \
  || fail "a folder: status $status: $(cat "$err")"
# Files that are no regular files are refused at once, never read (a named
# pipe without a writer would block, a device never ends); a file past the
# limits is refused; a long offending line is echoed cut to 80 characters.
mkfifo "$WORK/pipe.txt"
printf 'nRoduzuz = 40\n' >"$WORK/big.txt"; head -c 1100000 /dev/zero | tr '\0' '#' >>"$WORK/big.txt"
{ printf 'nRoduzuz = '; head -c 5000 /dev/zero | tr '\0' 7; echo; } >"$WORK/longline.txt"
{ printf 'nRodzuz'; head -c 5000 /dev/zero | tr '\0' x; echo ' = 4'; } >"$WORK/longkey.txt"
long_echo="unknown key \"nRodzuz$(head -c 73 /dev/zero | tr '\0' x)…\""
while IFS='|' read -r file message; do
  start=$(date +%s)
  set +e; (cd "$WORK" && timeout 10 "$BATCH" --settings "$file" 2>"$err" >/dev/null); status=$?; set -e
  [ "$status" -eq 2 ] && grep -qF -- "$message" "$err" || fail "$file: status $status: $(cat "$err")"
  [ "$(wc -c <"$err")" -lt 300 ] || fail "$file: the message is $(wc -c <"$err") bytes long"
done <<EOF_FILES
pipe.txt|pipe.txt: cannot read: it is a named pipe, not a regular file
/dev/zero|/dev/zero: cannot read: it is a device, not a regular file
big.txt|big.txt: cannot read: it is larger than 1 MB
longline.txt|longline.txt:1: line longer than 4096 characters
longkey.txt|longkey.txt:1: line longer than 4096 characters
EOF_FILES
{ printf 'nRodzuz'; head -c 200 /dev/zero | tr '\0' x; echo ' = 4'; } >"$WORK/echo.txt"
run bad --settings "$WORK/echo.txt"
[ "$status" -eq 2 ] && grep -qF -- "$long_echo" "$err" || fail "a long key is not echoed cut: $(cat "$err")"
printf 'nRoduzuz = 40\n' >"$WORK/good.txt"
run bad --settings "$WORK/good.txt" nRoduzuz=5
[ "$status" -eq 2 ] && grep -qx "Invalid Input: Bad number of vobbles given (10-500)." "$err" \
  || fail "a bad command-line key was blamed on the file: $(cat "$err")"
run bad --settings "$WORK/good.txt" --settings "$WORK/good.txt"
[ "$status" -eq 2 ] && grep -q -- "--settings given twice" "$err" || fail "two --settings"
[ -z "$(ls -A "$WORK/bad")" ] || fail "files were made"

echo "e2e_settings_file: all checks passed"
