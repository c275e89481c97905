#!/usr/bin/env bash
# The SLURM path of roduzuz-sweep: the job-array scripts it writes, run task
# by task with SLURM_ARRAY_TASK_ID set, and submitted for real to a single-node
# SLURM (controller, node daemon and munge on this machine, with a small
# MaxArraySize) that the test starts and always stops: a few hundred tiny runs
# split over several arrays and packed several to a task. Both must end with
# the tables of the sweep run by itself. The real SLURM part needs root and the Debian slurm-wlm and munge
# daemons; without them it says so and only the task-by-task part runs.
set -euo pipefail
BUILD_DIR=$(cd "$1" && pwd)
SWEEP="$BUILD_DIR/roduzuz-sweep"
[ -x "$SWEEP" ] || { echo "FAIL: $SWEEP not built" >&2; exit 1; }
WORK=$(mktemp -d)

stop_daemons() {
  local f
  for f in "$WORK/d.pid" "$WORK/ctld.pid" "$WORK/munged.pid"; do
    [ -s "$f" ] && kill "$(cat "$f")" 2>/dev/null || true
  done
  # Give them a moment to go, so the folder they write into can be removed.
  for _ in $(seq 1 50); do
    local alive=0
    for f in "$WORK/d.pid" "$WORK/ctld.pid" "$WORK/munged.pid"; do
      [ -s "$f" ] && kill -0 "$(cat "$f")" 2>/dev/null && alive=1
    done
    [ "$alive" -eq 0 ] && break
    sleep 0.1
  done
}
trap 'stop_daemons; [ -n "${KEEP:-}" ] || rm -rf "$WORK"' EXIT
cd "$WORK"

fail() { echo "FAIL: $*" >&2; [ -d log ] && tail -5 log/*.log >&2; exit 1; }

PLAN=(fSimEnd=20 nRoduzuz=20,40 fMutationRate=0.1 --seeds 1-2)
"$SWEEP" "${PLAN[@]}" --jobs 2 --out reference 2>/dev/null || fail "reference sweep"

# ---- the scripts, their tasks run one by one ----
# 4 runs, 3 to a task, at most 1 task per array: 2 arrays of one task each.
scripts=$("$SWEEP" "${PLAN[@]}" --slurm bytask --array-max 1 --runs-per-task 3 --array-throttle 5 \
  --slurm-option --time=0:10:00 --slurm-option --mem=100M 2>&1) || fail "--slurm: $scripts"
[ "$scripts" = "$(printf 'bytask/sweep-1.sbatch\nbytask/sweep-2.sbatch\nbytask/submit.sh')" ] ||
  fail "--slurm printed '$scripts'"
for part in 1 2; do
  grep -qx '#SBATCH --array=0-0%5' "bytask/sweep-$part.sbatch" || fail "array line: $(grep array "bytask/sweep-$part.sbatch")"
  grep -qx '#SBATCH --time=0:10:00' "bytask/sweep-$part.sbatch" || fail "--slurm-option --time not passed"
  grep -qx '#SBATCH --mem=100M' "bytask/sweep-$part.sbatch" || fail "--slurm-option --mem not passed"
done
[ "$(cat bytask/slurm-tasks.txt)" = "$(printf '1 2 3\n4')" ] || fail "tasks: $(cat bytask/slurm-tasks.txt)"
[ "$(grep -c '^sbatch "\$@" .*sweep-[12].sbatch' bytask/submit.sh)" -eq 2 ] || fail "submit.sh: $(cat bytask/submit.sh)"
for part in 2 1; do
  SLURM_ARRAY_TASK_ID=0 sh "bytask/sweep-$part.sbatch" 2>/dev/null || fail "task 0 of array $part"
done
"$SWEEP" --collect bytask 2>/dev/null || fail "--collect after the tasks"
cmp bytask/results.csv reference/results.csv || fail "results of the tasks differ"
cmp bytask/summary.csv reference/summary.csv || fail "summary of the tasks differs"
# A finished sweep has nothing left for an array; a half-done one only the rest.
[ "$("$SWEEP" --slurm bytask)" = "every run is done: nothing to submit" ] || fail "--slurm of a done sweep"
for missing in "2|2" "1 3|1 3" "1 2 4|1 2 4"; do
  cp -r bytask partly
  for r in ${missing%|*}; do rm -f partly/runs/000$r/status.tsv partly/runs/000$r/*Population*; done
  "$SWEEP" --slurm partly >/dev/null && [ "$(paste -sd' ' partly/slurm-tasks.txt)" = "${missing#*|}" ] &&
    grep -qx "#SBATCH --array=0-$(( $(echo ${missing#*|} | wc -w) - 1 ))" partly/sweep-1.sbatch ||
    fail "tasks of the runs missing ($missing): $(cat partly/slurm-tasks.txt)"
  [ ! -e partly/sweep-2.sbatch ] || fail "an array of the earlier plan was left in partly"
  rm -rf partly
done
# Refused: an option that is not one, one that would end the #SBATCH line, no tasks.
refuse() {
  set +e; "$SWEEP" "${PLAN[@]}" --slurm refused "$@" >/dev/null 2>&1; local status=$?; set -e
  [ "$status" -eq 2 ] && [ ! -e refused ] || fail "'$*': status $status"
}
refuse --slurm-option time=1
refuse --slurm-option $'--time=1\nrm -rf /'
refuse --array-max 0

# ---- a real single-node SLURM ----
missing=""
[ "$(id -u)" -eq 0 ] || missing="root (the daemons run as root here)"
for program in /usr/sbin/munged /usr/sbin/slurmctld /usr/sbin/slurmd sbatch squeue munge; do
  command -v "$program" >/dev/null || missing="$missing $program"
done
if [ -n "$missing" ]; then
  echo "SKIP real SLURM: missing $missing"
  echo "PASS (tasks only)"
  exit 0
fi

mkdir -p log spool/ctld spool/d
# munge on a socket of its own, so a munged already running is left alone.
/usr/sbin/munged --force -S "$WORK/munge.sock" --pid-file="$WORK/munged.pid" \
  --log-file="$WORK/log/munged.log" --seed-file="$WORK/munged.seed" 2>/dev/null || fail "munged"
# Ports unlikely to be taken; a second test on the machine picks others.
base=$((20000 + RANDOM % 20000))
host=$(hostname -s)
cat >slurm.conf <<EOF
ClusterName=local
SlurmctldHost=$host
SlurmUser=root
SlurmdUser=root
AuthType=auth/munge
AuthInfo=socket=$WORK/munge.sock
ProctrackType=proctrack/linuxproc
TaskPlugin=task/none
JobAcctGatherType=jobacct_gather/none
SwitchType=switch/none
MpiDefault=none
SchedulerType=sched/backfill
SelectType=select/cons_tres
SelectTypeParameters=CR_CPU
StateSaveLocation=$WORK/spool/ctld
SlurmdSpoolDir=$WORK/spool/d
SlurmctldPidFile=$WORK/ctld.pid
SlurmdPidFile=$WORK/d.pid
SlurmctldLogFile=$WORK/log/ctld.log
SlurmdLogFile=$WORK/log/d.log
SlurmctldPort=$base
SlurmdPort=$((base + 1))
ReturnToService=2
MaxArraySize=51
NodeName=$host CPUs=$(nproc) State=UNKNOWN
PartitionName=main Nodes=$host Default=YES MaxTime=INFINITE State=UP
EOF
export SLURM_CONF="$WORK/slurm.conf"
/usr/sbin/slurmctld -f "$SLURM_CONF" || fail "slurmctld"
/usr/sbin/slurmd -f "$SLURM_CONF" || fail "slurmd"
for _ in $(seq 1 100); do
  sinfo -h -o %t 2>/dev/null | grep -q idle && break
  sleep 0.2
done
sinfo -h -o %t | grep -q idle || fail "the node did not come up: $(sinfo 2>&1)"

# A few hundred tiny runs: split into arrays of at most 51 tasks (indices
# 0-50) and packed 2 runs to a task, with the MaxArraySize read from scontrol.
BIG=(fSimEnd=1 nOutputStep=1 nRoduzuz=10,11,12,13,14,15 fMutationRate=0.1,1 --seeds 1-25)
"$SWEEP" "${BIG[@]}" --jobs 2 --out bigref 2>/dev/null || fail "reference sweep of 300 runs"
"$SWEEP" "${BIG[@]}" --slurm viaslurm --runs-per-task 2 >scripts.txt || fail "--slurm"
[ "$(grep -c 'sweep-[0-9]*.sbatch' scripts.txt)" -eq 3 ] || fail "expected 3 arrays (150 tasks / 51): $(cat scripts.txt)"
grep -qx '#SBATCH --array=0-50' viaslurm/sweep-1.sbatch || fail "array 1: $(grep array viaslurm/sweep-1.sbatch)"
grep -qx '#SBATCH --array=0-47' viaslurm/sweep-3.sbatch || fail "array 3: $(grep array viaslurm/sweep-3.sbatch)"
timeout 600 sh viaslurm/submit.sh --wait >sbatch.out 2>&1 || fail "submit.sh: $(cat sbatch.out)"
"$SWEEP" --collect viaslurm 2>/dev/null || fail "--collect after SLURM: $(grep -v done viaslurm/manifest.tsv | head)"
[ "$(ls viaslurm/runs/slurm-*.out | wc -l)" -eq 150 ] || fail "expected the output of 150 array tasks"
cmp viaslurm/results.csv bigref/results.csv || fail "results through SLURM differ"
cmp viaslurm/summary.csv bigref/summary.csv || fail "summary through SLURM differs"
echo "PASS (tasks and a real SLURM)"
