#!/usr/bin/env bash
# The tests run the build's own stand-ins whatever a user put in build/bin:
# with a program of the user's own in every stand-in's place there (one that
# notes that it ran and fails, as a real model would on the tests' small
# inputs), suites that start the engine, the control-file writer, the
# weather generator, the analysis program and the estimation suite pass,
# and none of the user's programs runs. build/bin is put back as it was.
#   tests/scripts/test_testsownstandins.sh <build folder> [<suite> <gtest filter>]...
set -uo pipefail
build="$(cd "${1:?the build folder}" && pwd)"
shift
. "$(dirname "${BASH_SOURCE[0]}")/checks.sh"
bin="$build/bin"
aside="$build/.stand-ins-aside.$$" # beside bin: put back by a rename
ran="$work/ran"
placed=()

put_back() {
  local rel
  for rel in "${placed[@]}"; do
    rm -f "$bin/$rel"
    if [ -e "$aside/$rel" ] || [ -L "$aside/$rel" ]; then
      mv -f "$aside/$rel" "$bin/$rel"
    fi
  done
  placed=()
  rm -rf "$aside"
}
trap 'put_back; rm -rf "$work"' EXIT
trap 'exit 1' INT TERM HUP

listing() { (cd "$bin" && find . -mindepth 1 ! -type d ! -name '.*' -print0 | sort -z | xargs -0 ls -ld --time-style=+%s.%N); }
before="$(listing)"

cd "$build/standins/made" || exit 1
while IFS= read -r -d '' rel; do
  rel="${rel#./}"
  mkdir -p "$aside/$(dirname "$rel")"
  placed+=("$rel")
  if [ -e "$bin/$rel" ] || [ -L "$bin/$rel" ]; then
    mv "$bin/$rel" "$aside/$rel" || fail "could not set $bin/$rel aside"
  fi
  printf '#!/bin/sh\necho "%s" >>"%s"\nexit 1\n' "$rel" "$ran" >"$bin/$rel"
  chmod +x "$bin/$rel"
done < <(find . -type f -print0)
cd "$work" || exit 1
[ "${#placed[@]}" -gt 0 ] || fail "no stand-ins in $build/standins/made"

while [ $# -ge 2 ]; do
  if ! QT_QPA_PLATFORM=offscreen "$build/tests/$1" --gtest_filter="$2" --gtest_brief=1 >"$work/out" 2>&1; then
    fail "$1 --gtest_filter=$2 failed with a program of the user's own in build/bin: $(tail -n 40 "$work/out")"
  elif ! grep -q '^\[  PASSED  \] [1-9]' "$work/out"; then
    fail "$1 --gtest_filter=$2 ran no test: $(tail -n 5 "$work/out")"
  fi
  shift 2
done
[ -e "$ran" ] && fail "the tests started the user's programs in build/bin: $(sort -u "$ran" | tr '\n' ' ')"

put_back
expect_eq "$(listing)" "$before" "build/bin afterwards"
finish
