# Sourced by the scripts that drive roduzuz-batch without a display
# (tests/e2e/e2e_batch.sh, tests/e2e/e2e_settings_file.sh) with the build folder as $1:
# the tool, a work folder removed at the exit (kept with KEEP=1), and the
# failure and run helpers of every such script.
set -euo pipefail
BUILD_DIR=$(cd "$1" && pwd)
BATCH="$BUILD_DIR/roduzuz-batch"
[ -x "$BATCH" ] || { echo "FAIL: $BATCH not built" >&2; exit 1; }
WORK=$(mktemp -d)
trap '[ -n "${KEEP:-}" ] || rm -rf "$WORK"' EXIT

fail() { echo "FAIL: $*" >&2; exit 1; }

# run NAME ARGS...: runs the tool in $WORK/NAME (made empty) with no display;
# sets $status, $out and $err.
run() {
  local name=$1; shift
  rm -rf "${WORK:?}/$name"; mkdir -p "$WORK/$name"
  out="$WORK/$name.out"; err="$WORK/$name.err"
  set +e
  (cd "$WORK/$name" && env -u DISPLAY "$BATCH" "$@" >"$out" 2>"$err")
  status=$?
  set -e
}
