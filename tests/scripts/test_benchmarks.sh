#!/usr/bin/env bash
# Every benchmark program runs to its end: each one given, with a short
# least time per benchmark, on Qt's offscreen platform and within a time
# limit; one that fails or outlasts its limit is named with the end of what
# it printed. Speed is not judged here (each program prints its figures
# beside a plain reference for a person to read).
#   tests/scripts/test_benchmarks.sh <seconds per program> <program>...
set -uo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
. "$here/checks.sh"
limit="${1:?seconds per program}"
shift
[ $# -gt 0 ] || { fail "no benchmark program given"; finish; }
for program in "$@"; do
  case "$program" in /*) ;; *) program="$PWD/$program" ;; esac
  name="${program##*/}"
  mkdir "$work/$name"
  started=$SECONDS
  (cd "$work/$name" && TMPDIR="$work/$name" QT_QPA_PLATFORM=offscreen \
    exec timeout -k 10 "$limit" "$program" --benchmark_min_time=0.01) >"$work/$name.out" 2>&1
  status=$?
  if [ "$status" -eq 124 ] || [ "$status" -eq 137 ]; then
    fail "$name did not end within $limit s: $(tail -n 5 "$work/$name.out")"
  elif [ "$status" -ne 0 ]; then
    fail "$name exited with status $status: $(tail -n 20 "$work/$name.out")"
  else
    echo "$name ran to its end in $((SECONDS - started)) s"
  fi
done
finish
