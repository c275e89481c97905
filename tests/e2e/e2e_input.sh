#!/usr/bin/env bash
# Real X input into the 3-D view under Xvfb:
#  1. a 100 ms tap of O flips the overlay once; a 3 s hold flips it three times
#     (at once, then once a second after the first whole second);
#  2. a drag with the left button turns and tilts the camera; the wheel moves
#     its reference point.
# Usage: e2e_input.sh BUILD_DIR SRC_DIR (run under xvfb-run).
source "$(dirname "$0")/ViewScript.sh"

flips() { grep -c '^overlay flip' out.txt || true; }

# Waits until the wall clock is 0.3 to 0.5 s into its second: a 3 s hold then
# spans the change of second at 0.5 to 0.7 s (held less than a second: no
# repeat), the next two (repeats), and ends 0.3 s or more after the last, time
# for a slow frame to see it.
early_in_second() {
    while :; do
        frac=$(date +%N)
        [ "${frac:0:1}" -ge 3 ] && [ "${frac:0:1}" -le 4 ] && break
        sleep 0.02
    done
}

"$DRIVER" --drive stop=1000 step=10 > out.txt 2> err.txt &
PID=$!
wait_for out.txt "view starting" 20 || fail "the view did not start"
sleep 2

# ---- 1. keys ----
xdotool keydown o; sleep 0.1; xdotool keyup o
sleep 1.5
[ "$(flips)" -eq 1 ] || fail "a 100 ms tap of O: $(flips) flips, want 1"

early_in_second
xdotool keydown o; sleep 3; xdotool keyup o
sleep 1.5
[ "$(flips)" -eq 4 ] || fail "a 3 s hold of O: $(( $(flips) - 1 )) flips, want 3: $(cat out.txt)"

# ---- 2. mouse ----
xdotool mousemove 600 500
sleep 0.3
xdotool mousedown 1
for x in 620 640 660 680 700; do xdotool mousemove "$x" 540; sleep 0.05; done
xdotool mouseup 1
sleep 0.3
for _ in 1 2 3 4; do xdotool click 4; sleep 0.05; done   # wheel towards the user: back
sleep 0.5
xdotool key Escape
wait "$PID" && status=0 || status=$?
[ "$status" -eq 0 ] || fail "exit status $status: $(cat err.txt)"
state=$(grep '^view fps' out.txt) || fail "no state line: $(cat out.txt err.txt)"
echo "$state"
# 100 pixels right: 50 degrees as the Right arrow turns, from 135.5.
[[ " $state " == *" angle=85 "* ]] || fail "the drag did not turn the camera by 50 degrees: $state"
# 40 pixels down: the tilt up by 20 from 45.
[[ " $state " == *" tilt=65 "* ]] || fail "the drag did not tilt the camera: $state"
x=$(sed -E 's/.* x=([-0-9.e]+) .*/\1/' <<<"$state")
y=$(sed -E 's/.* y=([-0-9.e]+) .*/\1/' <<<"$state")
awk "BEGIN { d = sqrt(($x - 100)^2 + ($y - 100)^2); exit !(d > 99 && d < 101) }" \
    || fail "four notches of the wheel did not move the camera by 100: x=$x y=$y"
echo "e2e_input: ok"
