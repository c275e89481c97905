#!/usr/bin/env bash
# roduzuz-sweep's folder is the sweep's alone: a folder of someone else's files
# refused, one sweep (or --resume) at a time with the holder named, runs that
# die with a killed sweep, a sweep killed while planning or running resumed to
# the same tables, damaged runs found by --collect and run again by --resume,
# each run's own settings.txt the truth for its labels, and run folders that
# are links or whose run lock is held left alone.
set -euo pipefail
BUILD_DIR=$(cd "$1" && pwd)
SWEEP="$BUILD_DIR/roduzuz-sweep"
WORK=$(mktemp -d)
pids=()
cleanup() {
  for p in "${pids[@]}"; do kill -KILL "$p" 2>/dev/null || true; done
  [ -n "${KEEP:-}" ] || rm -rf "$WORK"
}
trap cleanup EXIT
cd "$WORK"
fail() { echo "FAIL: $*" >&2; exit 1; }
# expect STATUS PATTERN COMMAND...: the status and a line of standard error.
expect() {
  local status=$1 pattern=$2; shift 2
  set +e; "$@" 2>err.txt; local rc=$?; set -e
  [ "$rc" -eq "$status" ] || fail "$*: exit status $rc, expected $status: $(cat err.txt)"
  grep -qF -- "$pattern" err.txt || fail "$*: no \"$pattern\" in: $(cat err.txt)"
}
# Runs of the batch tool still going in a folder.
runs_in() {
  local dir; dir=$(cd "$1" && pwd)
  for p in $(pgrep -x roduzuz-batch || true); do readlink "/proc/$p/cwd" 2>/dev/null || true; done |
    grep -c "^$dir/runs/" || true
}
PLAN=(fSimEnd=20 nOutputStep=10 "nRoduzuz=20,40" --seeds 1-2 --jobs 2)
LONG=(fSimEnd=1000 nOutputStep=100 "nRoduzuz=100,150" --seeds 1-2 --jobs 2)

# ---- a folder of the user's files, or an earlier sweep, is refused untouched ----
mkdir -p mine/runs/0001 && echo keep >mine/runs/0001/mydata.txt && echo keep >mine/results.csv
expect 2 "holds files that are not a sweep's" "$SWEEP" "${PLAN[@]}" --out mine
[ "$(cat mine/runs/0001/mydata.txt mine/results.csv)" = "$(printf 'keep\nkeep')" ] || fail "the user's files were touched"
[ "$(ls -A mine)" = "$(printf 'results.csv\nruns')" ] || fail "the sweep left files in the user's folder: $(ls -A mine)"
"$SWEEP" "${PLAN[@]}" --out ref 2>/dev/null || fail "the reference sweep failed"
expect 2 "already holds a sweep" "$SWEEP" "${PLAN[@]}" --out ref
mkdir empty && "$SWEEP" "${PLAN[@]}" --out empty 2>/dev/null || fail "an empty folder was refused"
echo "ok  --out: a folder of other files or another sweep refused untouched; new and empty taken"

# ---- one sweep at a time: the second, and --resume, refused naming the first ----
"$SWEEP" "${LONG[@]}" --out live 2>live.err & sweep=$!; pids+=("$sweep")
for _ in $(seq 100); do [ -s live/runs/0001/batch.log ] && break; sleep 0.05; done
expect 2 "is in use by process $sweep" "$SWEEP" "${LONG[@]}" --out live
expect 2 "is in use by process $sweep" "$SWEEP" --resume live
expect 2 "is in use by process $sweep" "$SWEEP" --collect live
echo "ok  a second sweep, --resume and --collect on a live sweep refused, naming process $sweep"

# ---- SIGKILL to the sweep: its runs die with it; --resume completes it ----
kill -KILL "$sweep"; wait "$sweep" 2>/dev/null || true
for _ in $(seq 100); do [ "$(runs_in live)" -eq 0 ] && break; sleep 0.05; done
[ "$(runs_in live)" -eq 0 ] || fail "runs of a killed sweep go on"
"$SWEEP" --resume live 2>resume.err || fail "--resume after SIGKILL: $(cat resume.err)"
[ "$(grep -c $'\tdone\t' live/manifest.tsv)" -eq 4 ] || fail "not every run done after --resume"
echo "ok  SIGKILL to a sweep: its runs died within 5 s; --resume completed it"

# ---- a kill during planning: run folders left out are made by --resume ----
"$SWEEP" "${PLAN[@]}" --print-jobs planned >/dev/null 2>&1 || fail "--print-jobs did not plan"
rm -rf planned/runs/0003 planned/runs/0004 planned/manifest.tsv
"$SWEEP" --resume planned 2>resume.err || fail "--resume of a cut plan: $(cat resume.err)"
cmp -s ref/results.csv planned/results.csv || fail "a resumed cut plan differs from the reference"
echo "ok  a plan cut after sweep.txt: --resume made the missing runs, same tables"

# ---- damaged runs: --collect names them, status 1; --resume runs them again ----
cp -r ref damaged
rm "damaged/runs/0001/Sim1 Population Data.txt"
head -n -1 "ref/runs/0002/Sim1 Population Data.txt" >"damaged/runs/0002/Sim1 Population Data.txt"
cut -f1-2 "ref/runs/0003/Sim1 Population Data (CV).txt" >"damaged/runs/0003/Sim1 Population Data (CV).txt"
expect 1 "run 0001 is damaged" "$SWEEP" --collect damaged
grep -qF "run 0002 is damaged" err.txt || fail "--collect did not name run 0002: $(cat err.txt)"
grep -qF "run 0003 is damaged" err.txt || fail "--collect did not name run 0003: $(cat err.txt)"
grep -qF "run 0004" err.txt && fail "--collect named a whole run: $(cat err.txt)"
"$SWEEP" --resume damaged 2>resume.err || fail "--resume of damaged runs: $(cat resume.err)"
cmp -s ref/results.csv damaged/results.csv || fail "damaged runs rerun differ from the reference"
echo "ok  runs damaged after they were done: --collect names each (status 1), --resume reruns them"

# ---- the runs' own settings label them, whatever sweep.txt says now ----
cp -r ref edited
sed -i 's/^nRoduzuz = 20, 40$/nRoduzuz = 25, 40/' edited/sweep.txt
grep -q '^nRoduzuz = 25, 40$' edited/sweep.txt || fail "the edit of sweep.txt did not take"
"$SWEEP" --collect edited 2>/dev/null || fail "--collect of an edited plan failed"
cmp -s ref/results.csv edited/results.csv || fail "an edited sweep.txt relabelled the runs"
echo "ok  an edited sweep.txt: the runs keep the labels of their own settings.txt"

# ---- a run folder that is a link, or whose run lock is held, is left alone ----
"$SWEEP" "${PLAN[@]}" --print-jobs guarded >/dev/null 2>&1
mkdir elsewhere && echo theirs >elsewhere/keep.txt
rm -rf guarded/runs/0001 && ln -s ../../elsewhere guarded/runs/0001
exec 9>"guarded/runs/0002/Sim1 Run.lock"; flock 9; echo theirs >guarded/runs/0002/keep.txt
expect 1 "run 0001 failed" "$SWEEP" --resume guarded
grep -qF "is a symbolic link, not a folder of this sweep" err.txt || fail "link: $(cat err.txt)"
grep -qF "run 0002 is being written by a live process" err.txt || fail "lock: $(cat err.txt)"
exec 9>&-
[ "$(cat elsewhere/keep.txt)" = theirs ] && [ "$(ls elsewhere)" = keep.txt ] || fail "the linked folder was touched"
[ -e guarded/runs/0002/keep.txt ] || fail "a run folder whose lock was held was emptied"
echo "ok  a run folder that is a link, or held by a live run's lock, left alone (status 1)"

echo "cli_sweep_folder: all checks passed"
