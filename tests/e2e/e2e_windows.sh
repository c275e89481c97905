#!/usr/bin/env bash
# The program's windows one after the other, as a class meets them, with and
# without a window manager (openbox): the settings window starts in its first
# field; Enter runs; a bad value names its field in the error dialog and the
# focus goes back to that field; the 3-D view's end banner goes at a key; the
# view window is gone before the Results window opens, which is on top, has
# the keyboard and takes a click; a second run of the same name asks before
# it replaces the first one's files.
# Usage: e2e_windows.sh BUILD_DIR SRC_DIR (run under xvfb-run). SHOTS=DIR keeps
# the screenshots.
set -u
BUILD=$(cd "$1" && pwd)
PROGRAM="$BUILD/roduzuz"
WORK=$(mktemp -d)
trap 'kill ${WM:-} 2>/dev/null; rm -rf "$WORK"' EXIT
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }
keys() { timeout 10 xdotool key --delay 30 "$@" 2>/dev/null; }
type_text() { timeout 10 xdotool type --delay 30 "$1" 2>/dev/null; }
visible() { timeout "$2" xdotool search --sync --onlyvisible --name "$1" 2>/dev/null | head -1; }
shot() {
    import -window root "$WORK/$1.png"
    if [ -n "${SHOTS:-}" ]; then mkdir -p "$SHOTS" && cp "$WORK/$1.png" "$SHOTS/"; fi
}
white_share() { /usr/bin/convert "$1" -crop "$2" -threshold 90% -format '%[fx:mean]' info:; }

# One run from the settings window to the end of the Results window; $1 names
# the case (and its folder).
window_run() {
    local case=$1 dir="$WORK/$1" pid wid rid focus start
    mkdir -p "$dir" && cd "$dir"
    printf 'fSimEnd = 1\nnOutputStep = 1\nseed = 11\n' >start.txt
    "$PROGRAM" --settings start.txt 2>err.txt & pid=$!
    wid=$(visible "^Roduzuz! Settings$" 15)
    [ -n "$wid" ] || { fail "$case: no settings window"; kill $pid; return; }
    timeout 5 xdotool windowfocus --sync "$wid" 2>/dev/null
    sleep 0.5
    # The first field has the focus, its text selected: typing replaces it.
    type_text "Win"
    keys Tab; type_text "5"; keys Return          # Number of Roduzuz out of range
    [ -n "$(visible "^Invalid Input$" 10)" ] || fail "$case: Enter in a field did not check the values"
    shot "$case-error"
    keys Return                                   # Ok
    sleep 0.5
    type_text "40"; keys Return                   # back in Number of Roduzuz
    [ -n "$(visible "^Roduzuz!$" 20)" ] || { fail "$case: the 3-D view did not open"; kill $pid; return; }
    # The run of one time unit ends within seconds; a key takes the banner away.
    for _ in $(seq 1 80); do
        sleep 0.25
        shot "$case-banner"
        awk "BEGIN { exit !($(white_share "$WORK/$case-banner.png" 1100x60+160+470) > 0.02) }" && break
    done
    start=$(date +%s)
    keys space
    rid=$(visible "^Roduzuz! Results$" 20)
    [ -n "$rid" ] || { fail "$case: no Results window"; kill $pid; return; }
    [ $(( $(date +%s) - start )) -le 4 ] || fail "$case: a key did not skip the end banner"
    sleep 1
    shot "$case-results"
    [ -z "$(xdotool search --onlyvisible --name "^Roduzuz!$" 2>/dev/null)" ] \
        || fail "$case: the view window is still there"
    focus=$(xdotool getwindowfocus getwindowname 2>/dev/null | tail -1)
    [ "$focus" = "Roduzuz! Results" ] || fail "$case: the keyboard is with \"$focus\", not the Results window"
    # The top right button: Close. A click there ends the program.
    eval "$(xdotool getwindowgeometry --shell "$rid")"
    xdotool mousemove --window "$rid" $((WIDTH - 33)) 22 click 1
    for _ in $(seq 1 50); do kill -0 $pid 2>/dev/null || break; sleep 0.1; done
    if kill -0 $pid 2>/dev/null; then
        fail "$case: the click on Close did not reach the Results window"
        kill $pid
    fi
    wait $pid || fail "$case: exit status $?"
    grep -q "Start Number Of Roduzuz: 40" "Win Info.txt" 2>/dev/null \
        || fail "$case: the run did not take the corrected field: $(cat err.txt)"
    grep -q "Graphics: On" "Win Info.txt" 2>/dev/null || fail "$case: not a run in the 3-D view"
}

# A second run of the same name in the same folder: the Replace / Cancel
# dialog names the earlier run's files, and Cancel keeps them.
replace_cancelled() {
    local pid wid before
    cd "$WORK/$1"
    before=$(md5sum Win*)
    "$PROGRAM" --settings start.txt 2>err2.txt & pid=$!
    wid=$(visible "^Roduzuz! Settings$" 15)
    [ -n "$wid" ] || { fail "replace: no settings window"; kill $pid; return; }
    timeout 5 xdotool windowfocus --sync "$wid" 2>/dev/null
    sleep 0.5
    type_text "Win"; keys Return
    wid=$(visible "^Replace Files$" 10)
    [ -n "$wid" ] || { fail "replace: no Replace / Cancel dialog"; kill $pid; return; }
    sleep 0.5
    shot "$1-replace"
    keys Return                                   # Cancel is the default
    wid=$(visible "^Roduzuz! Settings$" 10)
    [ -n "$wid" ] || { fail "replace: Cancel did not bring the settings window back"; kill $pid; return; }
    [ "$(md5sum Win*)" = "$before" ] || fail "replace: Cancel did not keep the earlier files"
    timeout 5 xdotool windowfocus --sync "$wid" 2>/dev/null
    sleep 0.3
    keys shift+Tab shift+Tab space                # Exit Program
    for _ in $(seq 1 50); do kill -0 $pid 2>/dev/null || break; sleep 0.1; done
    kill -0 $pid 2>/dev/null && { fail "replace: Exit Program did not end the program"; kill $pid; }
    [ "$(md5sum Win*)" = "$before" ] || fail "replace: the earlier files changed"
}

window_run nowm
replace_cancelled nowm
openbox >/dev/null 2>&1 & WM=$!
sleep 1
kill -0 $WM 2>/dev/null || fail "openbox did not start"
window_run openbox
replace_cancelled openbox

if [ $failures -ne 0 ]; then echo "$failures failure(s)"; exit 1; fi
echo "all window checks passed"
