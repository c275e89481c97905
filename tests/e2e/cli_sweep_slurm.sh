#!/usr/bin/env bash
# The SLURM path of roduzuz-sweep: the job-array script it writes, run task by
# task with SLURM_ARRAY_TASK_ID set, and submitted for real to a single-node
# SLURM (controller, node daemon and munge on this machine) that the test
# starts and always stops; both must end with the tables of the sweep run by
# itself. The real SLURM part needs root and the Debian slurm-wlm and munge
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

# ---- the script, its tasks run one by one ----
script=$("$SWEEP" "${PLAN[@]}" --slurm bytask) || fail "--slurm"
[ "$script" = "bytask/sweep.sbatch" ] || fail "--slurm printed '$script'"
grep -qx '#SBATCH --array=1-4' "$script" || fail "array line: $(grep array "$script")"
grep -q 'SLURM_ARRAY_TASK_ID' "$script" || fail "the script does not use SLURM_ARRAY_TASK_ID"
for i in 4 2 1 3; do
  SLURM_ARRAY_TASK_ID=$i sh "$script" 2>/dev/null || fail "task $i"
done
"$SWEEP" --collect bytask 2>/dev/null || fail "--collect after the tasks"
cmp bytask/results.csv reference/results.csv || fail "results of the tasks differ"
cmp bytask/summary.csv reference/summary.csv || fail "summary of the tasks differs"
# A finished sweep has nothing left for an array; a half-done one only the rest.
[ "$("$SWEEP" --slurm bytask)" = "every run is done: nothing to submit" ] || fail "--slurm of a done sweep"
for missing in "2|2" "1 3|1,3" "1 2 4|1-2,4"; do
  cp -r bytask partly
  for r in ${missing%|*}; do rm -f partly/runs/000$r/status.tsv partly/runs/000$r/*Population*; done
  "$SWEEP" --slurm partly >/dev/null && grep -qx "#SBATCH --array=${missing#*|}" partly/sweep.sbatch ||
    fail "array of the runs missing ($missing): $(grep array partly/sweep.sbatch)"
  rm -rf partly
done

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

script=$("$SWEEP" "${PLAN[@]}" --slurm viaslurm) || fail "--slurm"
timeout 120 sbatch --wait "$script" >sbatch.out || fail "sbatch: $(cat sbatch.out)"
"$SWEEP" --collect viaslurm 2>/dev/null || fail "--collect after SLURM: $(cat viaslurm/manifest.tsv)"
[ "$(ls viaslurm/runs/slurm-*.out | wc -l)" -eq 4 ] || fail "expected the output of 4 array tasks"
cmp viaslurm/results.csv reference/results.csv || fail "results through SLURM differ"
cmp viaslurm/summary.csv reference/summary.csv || fail "summary through SLURM differs"
echo "PASS (tasks and a real SLURM)"
