#!/usr/bin/env bash
# The README's examples of the batch tool, settings files and saved states,
# run verbatim.
# Each section's examples start in a fresh folder with build/ in it, as in the
# README, and each example runs in the folder the one before it left. A block
# of output after an example is what it must print; after an example that
# prints nothing, it is the list of the files in the folder it leaves.
# Usage: e2e_readme.sh BUILD_DIR SRC_DIR
set -euo pipefail
BUILD=$(cd "$1" && pwd)
README="$(cd "$2" && pwd)/README.md"
WORK=$(mktemp -d)
trap '[ -n "${KEEP:-}" ] || rm -rf "$WORK"' EXIT
export LC_ALL=C
unset DISPLAY

fail() { echo "FAIL: $*" >&2; exit 1; }

# Splits the sections into blocks/S-NNN.sh (an example of section S) and
# S-NNN.out (the first output block after it, before the next example).
mkdir -p "$WORK/blocks"
awk -v dir="$WORK/blocks" '
  /^## / { inside = ($0 ~ /^## (Batch runs|Settings files, replay and seeds|Saved states)/); if (inside) s++ }
  !inside { next }
  /^```sh$/ { n++; file = sprintf("%s/%d-%03d.sh", dir, s, n); printf "" > file; fence = 1; waiting = 1; next }
  /^```$/ && !fence && !other && waiting { file = sprintf("%s/%d-%03d.out", dir, s, n); printf "" > file; fence = 1; waiting = 0; next }
  /^```/ && fence { fence = 0; close(file); next }
  /^```/ { other = !other; next }
  fence { print > file }
' "$README"
count=$(find "$WORK/blocks" -name '*.sh' | wc -l)
[ "$count" -ge 5 ] || fail "only $count examples found in the README"

section=""
for example in $(find "$WORK/blocks" -name '*.sh' | sort); do
  name=$(basename "$example" .sh)
  if [ "${name%%-*}" != "$section" ]; then
    section=${name%%-*}
    cwd="$WORK/section$section"
    mkdir -p "$cwd"
    ln -s "$BUILD" "$cwd/build"
  fi
  (cd "$cwd" && bash -c 'set -e; source "$1"; pwd >"$2"' _ "$example" "$WORK/where") \
    >"$WORK/printed" 2>"$WORK/stderr" \
    || fail "example $name failed: $(cat "$WORK/stderr")$(printf '\n'; cat "$example")"
  cwd=$(cat "$WORK/where")
  expected="${example%.sh}.out"
  [ -f "$expected" ] || continue
  if [ -s "$WORK/printed" ]; then
    diff -u "$expected" "$WORK/printed" || fail "example $name printed something else"
  else
    diff -u "$expected" <(cd "$cwd" && ls) || fail "example $name left other files"
  fi
done
echo "e2e_readme: $count examples ran as the README shows them"
