#!/usr/bin/env bash
# The kill tables (a scenario run, a calibration, the run's folder itself,
# and Generate Sets / Run Sets, each killed at every step) once more with
# their fixtures on a tmpfs, where a rename, a link and a sync behave as
# memory does and not as a disk does. The tests take their folders from
# TMPDIR; each table names the file system its fixture lay on beside its
# counts, and the check holds every table to "on tmpfs", so a fixture that
# landed elsewhere fails it. Skipped (exit code 77) when no tmpfs can be
# written (/dev/shm, else XDG_RUNTIME_DIR).
#   tests/scripts/test_killtablesontmpfs.sh <build folder>
set -uo pipefail
build="$(cd "${1:?the build folder}" && pwd)"

root=""
for candidate in /dev/shm "${XDG_RUNTIME_DIR:-}"; do
  if [ -n "$candidate" ] && [ -d "$candidate" ] && [ -w "$candidate" ] &&
     [ "$(stat -f -c %T "$candidate" 2>/dev/null)" = tmpfs ]; then
    root="$candidate"
    break
  fi
done
if [ -z "$root" ]; then
  echo "No tmpfs can be written here (/dev/shm, XDG_RUNTIME_DIR): skipped."
  exit 77
fi
if ! dir="$(mktemp -d "$root/nivor-killtables.XXXXXX")"; then
  echo "No folder can be made in $root: skipped."
  exit 77
fi
trap 'rm -rf -- "$dir"' EXIT

failed=0
# <suite> <gtest filter> <how many tables it prints>
table() {
  local suite="$1" filter="$2" tables="$3" out rc onTmpfs elsewhere
  out="$(cd "$dir" && TMPDIR="$dir" QT_QPA_PLATFORM=offscreen "$build/tests/$suite" --gtest_filter="$filter" 2>&1)"
  rc=$?
  onTmpfs="$(grep -c 'cut at [0-9].*(on tmpfs)$' <<<"$out")"
  elsewhere="$(grep 'cut at [0-9]' <<<"$out" | grep -vc '(on tmpfs)$')"
  if [ "$rc" -ne 0 ] || ! grep -q '^\[  PASSED  \] 1 test' <<<"$out" || [ "$onTmpfs" -ne "$tables" ] ||
     [ "$elsewhere" -ne 0 ]; then
    echo "FAILED on tmpfs: $suite $filter (exit $rc, $onTmpfs of $tables tables on tmpfs, $elsewhere elsewhere)"
    echo "$out" | tail -n 60
    failed=1
  else
    grep 'cut at [0-9]' <<<"$out"
  fi
}

table test_shared 'RunFolder.AKillAtAnyStepLeavesTheLastOrTheNewCompleteRun' 2
table test_runs 'EngineRun.AKillAtAnyStepLeavesTheLastOrTheNewCompleteRun' 1
table test_estimation_run 'PestRunnerTest.ACalibrationKilledAtAnyStepLeavesTheLastOrTheNewCompleteRun' 1
table test_estimation 'CalibrationRunEnds.GenerateOrRunSetsKilledAtAnyStepLeaveTheLastOrTheNewCompleteRun' 2

# Nothing of the tables is left behind on the tmpfs (but the runtime folder
# Qt makes in TMPDIR when XDG_RUNTIME_DIR is not set).
left="$(ls -A "$dir" | grep -v '^runtime-')"
if [ -n "$left" ]; then
  echo "FAILED: the tables left entries in $dir:"
  echo "$left"
  failed=1
fi
exit "$failed"
