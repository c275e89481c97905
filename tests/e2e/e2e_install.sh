#!/usr/bin/env bash
# `cmake --install` into a temporary prefix, then the installed copy used from
# another folder: every program answers --version with the project version
# and has a manual page that man renders; the batch tool writes its files;
# the window program (under Xvfb) finds its textures in the prefix's share/
# folder, seen as the grass of the ground tiles on screen; the desktop entry
# and the metainfo pass their validators; the sweep tool finds the installed
# batch tool beside it.
# Usage: e2e_install.sh BUILD_DIR SRC_DIR (run under xvfb-run). With SHOTS=DIR
# set, the screenshot is kept there.
set -euo pipefail
BUILD=$(cd "$1" && pwd)
WORK=$(mktemp -d)
trap '[ -n "${KEEP:-}" ] || rm -rf "$WORK"' EXIT
PREFIX="$WORK/prefix"

fail() { echo "FAIL: $*" >&2; exit 1; }

cmake --install "$BUILD" --prefix "$PREFIX" >"$WORK/install.log" || fail "install: $(cat "$WORK/install.log")"
VERSION=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$BUILD/CMakeCache.txt")
[ -n "$VERSION" ] || fail "no project version in the build's cache"

# ---- what lands where ----
for f in bin/roduzuz bin/roduzuz-batch; do
    [ -x "$PREFIX/$f" ] || fail "$f not installed"
done
textures=$(ls "$PREFIX/share/roduzuz/Textures" | grep -c '^texture[0-9]*\.tga$' || true)
[ "$textures" -eq 13 ] || fail "$textures textures in share/roduzuz/Textures, expected 13"

# ---- menu entry, icon and metainfo ----
APP=org.roduzuz.Roduzuz
DESKTOP="$PREFIX/share/applications/$APP.desktop"
METAINFO="$PREFIX/share/metainfo/$APP.metainfo.xml"
desktop-file-validate "$DESKTOP" || fail "desktop-file-validate rejects the desktop entry"
grep -qx "Exec=roduzuz" "$DESKTOP" || fail "the desktop entry does not start roduzuz"
grep -qx "Icon=$APP" "$DESKTOP" || fail "the desktop entry does not name the icon $APP"
appstreamcli validate --no-net "$METAINFO" >"$WORK/appstream.log" 2>&1 \
    || fail "appstreamcli rejects the metainfo: $(cat "$WORK/appstream.log")"
grep -q "<release version=\"$VERSION\"" "$METAINFO" || fail "the metainfo's release is not $VERSION"
ICONS="$PREFIX/share/icons/hicolor"
grep -q '^<svg ' "$ICONS/scalable/apps/$APP.svg" 2>/dev/null || fail "no scalable SVG icon"
for size in 16 22 24 32 48 64 128 256; do
    png="$ICONS/${size}x$size/apps/$APP.png"
    [ "$(identify -format '%m %wx%h' "$png" 2>/dev/null)" = "PNG ${size}x$size" ] \
        || fail "the ${size}x$size icon is missing or not a ${size}x$size PNG"
done

# ---- every program: --version, --help and a manual page ----
mkdir "$WORK/elsewhere" && cd "$WORK/elsewhere"
for program in "$PREFIX"/bin/*; do
    name=$(basename "$program")
    [ "$(env -u DISPLAY "$program" --version)" = "$name (Roduzuz) $VERSION" ] \
        || fail "$name --version: $(env -u DISPLAY "$program" --version 2>&1)"
    usage=$(env -u DISPLAY "$program" --help) || fail "$name --help failed"
    [[ "$usage" == "Usage: $name "* ]] || fail "$name --help gives no usage"
    page="$PREFIX/share/man/man1/$name.1.gz"
    [ -f "$page" ] || fail "no manual page for $name"
    text=$(MANWIDTH=80 man -l "$page" 2>"$WORK/man.err") || fail "man -l $name: $(cat "$WORK/man.err")"
    [ ! -s "$WORK/man.err" ] || fail "man -l $name warns: $(cat "$WORK/man.err")"
    grep -q "^NAME" <<<"$text" || fail "$name's manual page has no NAME section"
    grep -q "^ *$name - " <<<"$text" || fail "$name's manual page does not name it"
    grep -q "Roduzuz $VERSION" <<<"$text" || fail "$name's manual page lacks the version"
    grep -q "<binary>$name</binary>" "$METAINFO" || fail "the metainfo does not list $name"
done
[ -z "$(ls -A)" ] || fail "--version or --help made files: $(ls)"
env -u DISPLAY "$PREFIX/bin/roduzuz" --frobnicate 2>/dev/null && fail "an unknown argument was accepted"

# ---- the batch tool, run from another folder ----
mkdir "$WORK/batch" && cd "$WORK/batch"
env -u DISPLAY "$PREFIX/bin/roduzuz-batch" --seed 5 sFilename=Inst fSimEnd=10 nRoduzuz=20 \
    2>"$WORK/batch.err" || fail "installed batch run: $(cat "$WORK/batch.err")"
for f in "Inst Info.txt" "Inst Population Data.txt" "Inst Population Data (CV).txt" \
         "Inst Individuals Rep 1.txt"; do
    [ -s "$f" ] || fail "installed batch run: \"$f\" missing or empty"
done
grep -q "^Stop Date and Time: " "Inst Info.txt" || fail "installed batch run: information file not completed"

# ---- the sweep tool runs the installed batch tool beside it ----
mkdir "$WORK/sweep" && cd "$WORK/sweep"
env -u DISPLAY PATH=/usr/bin:/bin "$PREFIX/bin/roduzuz-sweep" nRoduzuz=20,30 fSimEnd=10 \
    nOutputStep=10 --seeds 1 --jobs 1 --out sw 2>"$WORK/sweep.err" \
    || fail "installed sweep: $(cat "$WORK/sweep.err")"
[ "$(ls sw/runs | wc -l)" -eq 2 ] || fail "installed sweep: not 2 runs: $(ls sw/runs)"
[ -s sw/results.csv ] || fail "installed sweep: no results table"

# ---- the window program: settings window, Run Simulation, the 3-D view ----
mkdir "$WORK/window" && cd "$WORK/window"
# --no-results: the program ends with the run, without its Results window.
"$PREFIX/bin/roduzuz" --no-results 2>"$WORK/window.err" &
pid=$!
wid=$(timeout 20 xdotool search --sync --onlyvisible --name '^Roduzuz! Settings$' 2>/dev/null | head -1) || true
[ -n "$wid" ] || { kill "$pid"; fail "no settings window"; }
timeout 5 xdotool windowfocus --sync "$wid" 2>/dev/null
sleep 0.3
# Focus starts in the first field, Filename; Enter runs from there.
timeout 10 xdotool key --delay 30 Return 2>/dev/null
# The ground tiles are drawn with the grass image: green pixels over the lower
# half of the screen. Without the image they come out white.
grass_share() {
    /usr/bin/convert "$1" -crop 1280x512+0+512 +repage -sample 320x128 \
        -fx '(g > r + 0.08 && g > b + 0.15) ? 1 : 0' -format '%[fx:mean]' info:
}
grass=0
for _ in $(seq 30); do
    sleep 1
    import -window root "$WORK/view.png"
    grass=$(grass_share "$WORK/view.png")
    awk "BEGIN { exit !($grass > 0.4) }" && break
done
if [ -n "${SHOTS:-}" ]; then mkdir -p "$SHOTS" && cp "$WORK/view.png" "$SHOTS/install_view.png"; fi
if ! awk "BEGIN { exit !($grass > 0.4) }"; then
    kill "$pid"
    fail "no grass texture on screen (green share $grass; SHOTS=DIR keeps the screenshot)"
fi
timeout 5 xdotool keydown Escape 2>/dev/null; sleep 0.3; timeout 5 xdotool keyup Escape 2>/dev/null
for _ in $(seq 300); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
kill -0 "$pid" 2>/dev/null && { kill "$pid"; fail "the window program did not end on Escape"; }
wait "$pid" && status=0 || status=$?
[ "$status" -eq 0 ] || fail "window program: exit status $status: $(cat "$WORK/window.err")"
grep -qx "Graphics: On" "Sim1 Info.txt" || fail "the run was not shown in the 3-D view"
echo "e2e_install: ok (green share $grass)"
