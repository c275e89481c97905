#!/usr/bin/env bash
# The real program under Xvfb, driven from the keyboard as a user would:
# without a display; leaving the settings window (no files); a headless run
# with graphics unchecked completing its files; Escape held on the progress
# window stopping a long run, the files still completed; a run refused while
# another one writes files of the same name.
# Usage: e2e_program.sh BUILD_DIR SRC_DIR (run under xvfb-run).
set -u
BUILD=$(cd "$1" && pwd)
PROGRAM="$BUILD/roduzuz"
WORK=$(mktemp -d)
[ -n "${KEEP_WORK:-}" ] && echo "work: $WORK" || trap 'rm -rf "$WORK"' EXIT
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

# Waits up to $2 seconds for process $1; sets rc to its exit status (or
# "timeout", after ending it).
wait_for() {
    local pid=$1 limit=$2 i
    for ((i = 0; i < limit * 10; i++)); do
        if ! kill -0 "$pid" 2>/dev/null; then wait "$pid"; rc=$?; return; fi
        sleep 0.1
    done
    kill "$pid" 2>/dev/null; wait "$pid" 2>/dev/null; rc=timeout
}

# Focus starts in Filename, the first field of the window; Tab goes down each
# section, then on to the next one.
# Finds the visible window titled $1 (a regular expression) within 15 s and
# gives it the keyboard focus; prints its id, or fails.
focus_window() {
    local wid
    wid=$(timeout 15 xdotool search --sync --onlyvisible --name "$1" 2>/dev/null | head -1)
    [ -n "$wid" ] || { fail "no window \"$1\" appeared"; return 1; }
    timeout 5 xdotool windowfocus --sync "$wid" 2>/dev/null
    sleep 0.3
}
settings_window() { focus_window "^Roduzuz! Settings$"; }
keys() { timeout 10 xdotool key --delay 30 "$@" 2>/dev/null; }
type_text() { timeout 10 xdotool type --delay 30 "$1" 2>/dev/null; }
# From Filename, Shift+Tab goes to "Graphics Enabled", wraps to " Exit
# Program ", then goes back to "Run Simulation".
to_exit_from_first() { keys shift+Tab shift+Tab; }
to_run_from_first() { keys shift+Tab shift+Tab shift+Tab; }

# Unchecks the graphics, names the files, and sets a run of $2 replicates of
# stop time $1 with 20 organisms; leaves the focus in Number of Replicates,
# where Enter runs the simulation.
set_up_headless_run() {
    settings_window
    keys shift+Tab space Tab                    # Graphics Enabled off
    type_text "E2E"                             # Filename (its text is selected)
    keys Tab; type_text "20"                    # Number of Roduzuz
    keys Tab; type_text "$1"                    # Simulation End
    keys Tab Tab; type_text "$2"                # Number of Replicates
}

# Pixels of the line colour of the charts (31, 119, 180) in PNG $1.
blue_pixels() {
    /usr/bin/convert "$1" -fx '(b > 0.6 && b - r > 0.23) ? 1 : 0' -format '%[fx:round(mean * w * h)]' info:
}

# The Results window after a run: it shows a chart, Save image... writes the
# PNG named in the file chooser, and Close ends the program.
check_results_window() {
    local wid x y
    wid=$(timeout 60 xdotool search --sync --onlyvisible --name "^Roduzuz! Results$" 2>/dev/null | head -1)
    [ -n "$wid" ] || { fail "no Results window after the run"; return; }
    sleep 1
    import -window "$wid" results.png
    [ "$(blue_pixels results.png)" -gt 2000 ] || fail "the Results window shows no chart"
    eval "$(xdotool getwindowgeometry --shell "$wid")"   # X, Y, WIDTH
    # The two buttons at the right end of the top row: Save image..., Close.
    xdotool mousemove $((X + WIDTH - 120)) $((Y + 22)) click 1
    focus_window "^Save image$" || return
    keys ctrl+a; type_text "Saved Chart.png"; keys Return
    for ((i = 0; i < 50; i++)); do [ -s "Saved Chart.png" ] && break; sleep 0.1; done
    file "Saved Chart.png" 2>/dev/null | grep -q "PNG image data" || fail "Save image... wrote no PNG"
    xdotool mousemove $((X + WIDTH - 33)) $((Y + 22)) click 1
    rm -f results.png "Saved Chart.png"
}

# ---- no display ----
cd "$WORK"
err=$(env -u DISPLAY "$PROGRAM" 2>&1 >/dev/null); rc=$?
[ "$rc" -eq 1 ] || fail "without a display the exit status is $rc, not 1"
[ "$(printf '%s\n' "$err" | wc -l)" -eq 1 ] || fail "without a display: not one line: $err"
echo "$err" | grep -q "X display" || fail "the message does not name the X display: $err"
echo "$err" | grep -q "roduzuz-batch" || fail "the message does not name roduzuz-batch: $err"

# ---- Exit Program: nothing is created ----
mkdir "$WORK/exit" && cd "$WORK/exit"
"$PROGRAM" & pid=$!
settings_window
to_exit_from_first
keys space
wait_for $pid 10
[ "$rc" = 0 ] || fail "Exit Program: exit status $rc"
[ -z "$(ls -A)" ] || fail "Exit Program created files: $(ls)"

# ---- a headless run to its end, then its Results window ----
mkdir "$WORK/run" && cd "$WORK/run"
"$PROGRAM" & pid=$!
set_up_headless_run 10 2
keys Return
check_results_window
wait_for $pid 120
[ "$rc" = 0 ] || fail "headless run: exit status $rc"
for f in "E2E Info.txt" "E2E Population Data.txt" "E2E Population Data (CV).txt" \
         "E2E Individuals Rep 1.txt" "E2E Individuals Rep 2.txt"; do
    [ -s "$f" ] || fail "headless run: \"$f\" missing or empty"
done
[ ! -e "E2E Individuals Rep 3.txt" ] || fail "headless run: a third replicate's file"
for line in "Graphics: Off" "Start Number Of Roduzuz: 20" "Time to end simulations: 10" \
            "Number Replicates: 2" "Stop Date and Time: "; do
    grep -qF "$line" "E2E Info.txt" 2>/dev/null || fail "headless run: no \"$line\" in the information file"
done

# ---- Escape held on the progress window (no Results window) ----
mkdir "$WORK/escape" && cd "$WORK/escape"
"$PROGRAM" --no-results & pid=$!
set_up_headless_run 2000 8
keys Return
focus_window "^Roduzuz!$"
# 8 replicates of 200000 steps take minutes; held Escape ends it at once.
timeout 5 xdotool keydown Escape 2>/dev/null
wait_for $pid 10
timeout 5 xdotool keyup Escape 2>/dev/null
[ "$rc" = 0 ] || fail "Escape: exit status $rc"
grep -qF "Graphics: Off" "E2E Info.txt" 2>/dev/null || fail "Escape: not a headless run"
grep -qF "Stop Date and Time: " "E2E Info.txt" 2>/dev/null || fail "Escape: the information file was not completed"
[ -s "E2E Population Data.txt" ] || fail "Escape: no population data file"

# ---- another run writes the same files: refused in the dialog, nothing written ----
# A batch run holds the base "Sim1"; Run Simulation with the defaults is
# refused, Ok brings the settings window back, and Exit ends the program.
# SHOT=file.png keeps a screenshot of the dialog.
mkdir "$WORK/locked" && cd "$WORK/locked"
env -u DISPLAY "$BUILD/roduzuz-batch" --seed 4 fSimEnd=2000 nReplicates=8 2>../batch.err & batch=$!
for _ in $(seq 300); do [ -e "Sim1 Individuals Rep 8.txt" ] && break; sleep 0.05; done
before=$(ls -A | sort)
"$PROGRAM" 2>../program.err & pid=$!
settings_window && to_run_from_first && keys space
focus_window "^Cannot Run$"
[ -n "${SHOT:-}" ] && import -window root "$SHOT"
grep -qF 'Roduzuz: another run is writing "Sim1 …" files in this folder' ../program.err \
    || fail "lock: the refusal is not on standard error: $(cat ../program.err)"
keys space
settings_window && to_exit_from_first && keys space
wait_for $pid 10
[ "$rc" = 0 ] || fail "lock: exit status $rc after the refusal"
[ "$(ls -A | sort)" = "$before" ] || fail "lock: the refused run wrote files: $(ls -A)"
kill -0 "$batch" 2>/dev/null || fail "lock: the batch run ended before the check did; make it longer"
kill -INT "$batch"; wait "$batch"; status=$?
[ "$status" -eq 130 ] || fail "lock: the batch run's exit status $status"
[ "$(grep -c '^Stop Date and Time: ' "Sim1 Info.txt")" -eq 1 ] || fail "lock: the batch run's information file"

if [ $failures -ne 0 ]; then echo "$failures failure(s)"; exit 1; fi
echo "all program checks passed"
