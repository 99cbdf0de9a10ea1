#!/usr/bin/env bash
# The check that the tests run their own stand-ins leaves build/bin as it
# was, byte for byte, however it is run: two at once, and a third ended by
# SIGKILL while its suite runs (ctest's time-out, a cancelled job), whose
# processes all end with it (the programs its suite started, at their
# guards' end). The two that ran to their end pass.
#   tests/scripts/test_testsownstandinstogether.sh <build folder> <suite> <gtest filter>
set -uo pipefail
build="$(cd "${1:?the build folder}" && pwd)"
suite="${2:?a suite}"
filter="${3:?a filter}"
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
. "$here/checks.sh"
bin="$build/bin"
check="$here/test_testsownstandins.sh"

if ! unshare --user --map-root-user --mount true 2>/dev/null && ! unshare --mount true 2>/dev/null; then
  echo "SKIPPED: this system gives no mount namespace of one's own" >&2
  exit 77
fi

listing() {
  (cd "$1" && find . -mindepth 1 -printf '%y %m %s %T@ %p -> %l\n' | LC_ALL=C sort &&
    find . -type f -print0 | LC_ALL=C sort -z | xargs -0 -r sha256sum)
}
before="$(listing "$bin")"
# Every process below `pid`, itself included.
tree() {
  local p
  echo "$1"
  for p in $(cat /proc/"$1"/task/*/children 2>/dev/null); do tree "$p"; done
}

# Each check and its suite keep their temporary files in a folder of this
# check's own: what the killed one leaves goes with this check's scratch
# folder, and the two that end must leave theirs empty.
mkdir "$work/tmp-one" "$work/tmp-two" "$work/tmp-killed"
TMPDIR="$work/tmp-one" bash "$check" "$build" "$suite" "$filter" >"$work/one" 2>&1 &
one=$!
TMPDIR="$work/tmp-two" bash "$check" "$build" "$suite" "$filter" >"$work/two" 2>&1 &
two=$!
TMPDIR="$work/tmp-killed" bash "$check" "$build" "$suite" "$filter" >"$work/killed" 2>&1 &
killed=$!
for _ in $(seq 600); do
  grep -q '^running ' "$work/killed" && break
  sleep 0.05
done
grep -q '^running ' "$work/killed" || fail "the third check did not reach its suite: $(cat "$work/killed")"
started="$(tree "$killed")"
kill -KILL "$killed"
wait "$killed" 2>/dev/null
for _ in $(seq 200); do
  left=""
  for p in $started; do [ -d "/proc/$p" ] && left="$left $p"; done
  [ -z "$left" ] && break
  sleep 0.05
done
[ -z "$left" ] || fail "processes of the killed check still run:$left"

wait "$one"; expect_eq "$?" 0 "the first check's exit status ($(tail -n 20 "$work/one"))"
wait "$two"; expect_eq "$?" 0 "the second check's exit status ($(tail -n 20 "$work/two"))"
expect_eq "$(find "$work/tmp-one" "$work/tmp-two" -mindepth 1 -maxdepth 1)" "" \
  "temporary files the two checks that ended left"
expect_eq "$(listing "$bin")" "$before" "build/bin after two checks at once and a killed one"
finish
