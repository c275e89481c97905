# Sourced by the scripts that drive the real 3-D view (tests/e2e/e2e_view.sh,
# tests/e2e/e2e_input.sh) with the build folder as $1: the view driver, a work
# folder removed at the exit, and the waits and failure of every such script.
set -euo pipefail
BUILD=$(cd "$1" && pwd)
DRIVER="$BUILD/gui_view"
WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT
cd "$WORK"

fail() { echo "FAIL: $*" >&2; exit 1; }

wait_for() {  # wait_for FILE TEXT SECONDS
    for _ in $(seq 1 $(($3 * 10))); do
        grep -q "$2" "$1" 2>/dev/null && return 0
        sleep 0.1
    done
    return 1
}
