#!/usr/bin/env bash
# The real 3-D view under Xvfb, driven by keys sent to the X server:
#  1. mode keys, an arrow key, Escape: the
#     interruption banner shows and the program ends with status 0;
#  2. a short run to its end: the completion banner shows, then the output
#     files are completed, status 0.
# Usage: e2e_view.sh BUILD_DIR SRC_DIR (run under xvfb-run). With SHOTS=DIR
# set, the screenshots are kept there.
source "$(dirname "$0")/ViewScript.sh"

shot() {  # shot NAME: screenshot of the whole screen
    import -window root "$WORK/$1.png"
    if [ -n "${SHOTS:-}" ]; then mkdir -p "$SHOTS" && cp "$WORK/$1.png" "$SHOTS/"; fi
}

# Share of white pixels in a region WxH+X+Y of a screenshot.
white_share() {
    /usr/bin/convert "$1" -crop "$2" -threshold 90% -format '%[fx:mean]' info:
}

pixel() { /usr/bin/convert "$1" -format "%[pixel:p{$2}]" info:; }

# Screenshot NAME until the share of white in REGION meets CONDITION (awk, on
# s), for up to 10 s: a busy machine may draw the frame that shows it late.
# The last share stays in $share.
shot_when() {  # shot_when NAME REGION CONDITION
    for _ in $(seq 1 40); do
        shot "$1"
        share=$(white_share "$WORK/$1.png" "$2")
        awk -v s="$share" "BEGIN { exit !($3) }" && return 0
        sleep 0.25
    done
    return 1
}

# A mode key acts in the first frame after its press: a short tap.
toggle() { xdotool keydown "$1"; sleep 0.1; xdotool keyup "$1"; sleep 0.2; }

press() { xdotool keydown "$1"; sleep "$2"; xdotool keyup "$1"; }

# ---- 1. keys, target mode and Escape ----
"$DRIVER" --drive stop=100 step=10 > keys.out 2> keys.err &
PID=$!
wait_for keys.out "view starting" 20 || fail "the view did not start"
# Without a window manager the full-screen window covers the corner too
# (once its first frame is drawn).
black_corner() {
    for at in 0,0 0,500 700,0; do
        [ "$(pixel "$WORK/view_field.png" $at)" != "srgb(0,0,0)" ] || { echo "$at"; return 0; }
    done
    return 1
}
sleep 1.5
for _ in $(seq 1 40); do
    shot view_field
    at=$(black_corner) || break
    sleep 0.25
done
[ -z "${at:-}" ] || fail "black edge at $at: the window does not sit at the corner"
toggle i          # information view: target mode on, Roduzuz as target
toggle a          # allele panel
toggle v          # live chart panel
# The chart panel: a white page in the bottom right corner while it is on.
shot_when view_target_info_alleles 400x280+850+720 "s > 0.6" \
    || fail "V showed no chart panel ($share white)"
press Left 0.5
toggle p          # pause
toggle v          # live chart panel off again
toggle w          # wireframe
shot_when view_wireframe 400x280+850+720 "s < 0.2" \
    || fail "V did not hide the chart panel ($share white)"
toggle w
press Escape 0.3
sleep 1
shot_when view_terminated 1100x60+160+470 "s > 0.02" || fail "no interruption banner ($share white)"
wait "$PID" && status=0 || status=$?
[ "$status" -eq 0 ] || fail "Escape: exit status $status"
state=$(grep '^view fps' keys.out) || fail "no state line: $(cat keys.out keys.err)"
echo "$state"
for want in pause=1 target=1 info=1 alleles=1 wire=0 chart=0; do
    [[ " $state " == *" $want "* ]] || fail "after the keys expected $want: $state"
done
[[ "$state" != *" angle=135.5 "* ]] || fail "Left did not turn the camera: $state"

[ "$(pixel "$WORK/view_terminated.png" 640,100)" = "srgb(102,102,230)" ] \
    || fail "the banner frame is not on the cleared background"
grep -q "Stop Date and Time" "Sim1 Info.txt" || fail "Escape: the information file was not completed"
rm -f Sim1*

# ---- 2. a run to its end ----
start=$(date +%s)
"$DRIVER" --drive stop=1 step=1 > end.out 2> end.err &
PID=$!
wait_for end.out "view starting" 20 || fail "the view did not start"
# 100 frames on a busy machine may take a while: wait for the banner.
for _ in $(seq 1 60); do
    sleep 0.5
    shot view_complete
    share=$(white_share "$WORK/view_complete.png" 1100x60+160+470)
    awk "BEGIN { exit !($share > 0.02) }" && break
done
! grep -q "Stop Date and Time" "Sim1 Info.txt" || fail "files closed before the banner was done"
wait "$PID" && status=0 || status=$?
elapsed=$(( $(date +%s) - start ))
[ "$status" -eq 0 ] || fail "completion: exit status $status"
[ "$elapsed" -ge 6 ] || fail "the completion banner was held only ${elapsed}s"
share=$(white_share "$WORK/view_complete.png" 1100x60+160+470)
awk "BEGIN { exit !($share > 0.02) }" || fail "no completion banner ($share white)"
grep -q 'clock=1 rep=1' end.out || fail "the run did not reach its stop time: $(cat end.out)"
grep -q "Stop Date and Time" "Sim1 Info.txt" || fail "completion: the information file was not completed"
[ -s "Sim1 Population Data.txt" ] || fail "completion: no population data file"
echo "e2e_view: ok"
