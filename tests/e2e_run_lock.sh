#!/usr/bin/env bash
# The settings window when another run writes the same files: a batch run holds
# the base "Sim1" in a folder; the program started there refuses its run in
# the error dialog, writes nothing, and comes back to the settings window.
# Usage: e2e_run_lock.sh BUILD_DIR SRC_DIR (run under xvfb-run).
# SHOT=file.png keeps a screenshot of the dialog.
set -u
BUILD=$(cd "$1" && pwd)
PROGRAM="$BUILD/roduzuz"
BATCH="$BUILD/roduzuz-batch"
WORK=$(mktemp -d)
batch=""
cleanup() {
    [ -n "$batch" ] && kill -KILL "$batch" 2>/dev/null
    rm -rf "$WORK"
}
trap cleanup EXIT
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

wait_for() {
    local pid=$1 limit=$2 i
    for ((i = 0; i < limit * 10; i++)); do
        if ! kill -0 "$pid" 2>/dev/null; then wait "$pid"; rc=$?; return; fi
        sleep 0.1
    done
    kill "$pid" 2>/dev/null; wait "$pid" 2>/dev/null; rc=timeout
}
# Finds the visible window titled $1 within 15 s and gives it the focus.
focus_window() {
    local wid
    wid=$(timeout 15 xdotool search --sync --onlyvisible --name "$1" 2>/dev/null | head -1)
    [ -n "$wid" ] || { fail "no window \"$1\" appeared"; return 1; }
    timeout 5 xdotool windowfocus --sync "$wid" 2>/dev/null
    sleep 0.3
}
keys() { timeout 10 xdotool key --delay 30 "$@" 2>/dev/null; }

mkdir "$WORK/run" && cd "$WORK/run"
env -u DISPLAY "$BATCH" --seed 4 fSimEnd=2000 nReplicates=8 2>../batch.err & batch=$!
for _ in $(seq 300); do [ -e "Sim1 Individuals Rep 8.txt" ] && break; sleep 0.05; done
before=$(ls -A | sort)

"$PROGRAM" 2>../program.err & pid=$!
# With the defaults (base "Sim1"): from "Graphics Enabled", Shift+Tab four
# times reaches "Run Simulation".
focus_window "^Roduzuz! Settings$" && keys shift+Tab shift+Tab shift+Tab shift+Tab space
focus_window "^Cannot Run$" || true
[ -n "${SHOT:-}" ] && import -window root "$SHOT"
grep -qF 'Roduzuz: another run is writing "Sim1 …" files in this folder' ../program.err \
    || fail "the refusal is not on standard error: $(cat ../program.err)"
[ "$(ls -A | sort)" = "$before" ] || fail "the refused run wrote files: $(ls -A)"
kill -0 "$batch" 2>/dev/null || fail "the batch run ended before the test did; make it longer"

# Ok closes the dialog; the settings window comes back, and Exit ends the program.
keys space
focus_window "^Roduzuz! Settings$" && keys shift+Tab space
wait_for $pid 10
[ "$rc" = 0 ] || fail "after the refusal: exit status $rc"
[ "$(ls -A | sort)" = "$before" ] || fail "files were written: $(ls -A)"

kill -INT "$batch"; wait "$batch"; status=$?; batch=""
[ "$status" -eq 130 ] || fail "the batch run: exit status $status"
[ "$(grep -c '^Stop Date and Time: ' "Sim1 Info.txt")" -eq 1 ] || fail "the batch run's information file"

if [ $failures -ne 0 ]; then echo "$failures failure(s)"; exit 1; fi
echo "run lock checks passed"
