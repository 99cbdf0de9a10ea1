#!/usr/bin/env bash
# The tests run the build's own stand-ins whatever a user put in build/bin:
# with a program of the user's own in every stand-in's place there (one that
# notes that it ran and fails, as a real model would on the tests' small
# inputs), suites that start the engine, the control-file writer, the
# weather generator, the analysis program and the estimation suite pass,
# and none of the user's programs runs.
#
# The user's build/bin is never written: the check runs in a mount
# namespace of its own, where build/bin is a folder of the check's own laid
# out as the real one (each file of the real one mounted read-only in its
# place, a program that fails in each stand-in's). Nobody else sees that
# folder, two checks at once each have their own, and whatever ends the
# check (a SIGKILL included) ends the suite it runs (whose guards end what
# it started) and leaves the real build/bin as it was, byte for byte, which
# the check compares at its end. (No process namespace: the suites' process
# numbers stay unique, which some take ports and names from.) Without a
# mount namespace (unprivileged user namespaces turned off) the check says
# so and is skipped (exit code 77).
#   tests/scripts/test_testsownstandins.sh <build folder> [<suite> <gtest filter>]...
set -uo pipefail
build="$(cd "${1:?the build folder}" && pwd)"
shift
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"

if [ "${NIVOR_OWN_BIN_INSIDE:-}" != 1 ]; then
  # The namespace: this process becomes its keeper, so a kill of it
  # (ctest's time-out, a cancelled job) kills the check's first process,
  # and that the suite it runs. A root that may not make one (in a
  # container) tries with a user namespace of its own.
  as_root=()
  if [ "$(id -u)" -ne 0 ] || ! unshare --mount true 2>/dev/null; then
    as_root=(--map-root-user)
    if ! unshare "${as_root[@]}" --mount true 2>/dev/null; then
      echo "SKIPPED: this system gives no mount namespace of one's own (unshare --map-root-user --mount):" \
        "the check never changes build/bin in place" >&2
      exit 77
    fi
  fi
  NIVOR_OWN_BIN_INSIDE=1 NIVOR_OWN_BIN_UID="$(id -u)" NIVOR_OWN_BIN_GID="$(id -g)" \
    exec unshare "${as_root[@]}" --mount --propagation private --fork --kill-child \
    bash "${BASH_SOURCE[0]}" "$build" "$@"
fi

. "$here/checks.sh"
bin="$build/bin"
own="$work/bin"
ran="$work/ran"
# What is mounted in the check's own folder goes before the scratch folder
# does: nothing is ever removed through a mount of a real file.
trap 'umount -R "$own" 2>/dev/null; rm -rf "$work"' EXIT

# Every entry of the folder: kind, mode, size, time, link target and the
# contents' digest.
listing() {
  (cd "$1" && find . -mindepth 1 -printf '%y %m %s %T@ %p -> %l\n' | LC_ALL=C sort &&
    find . -type f -print0 | LC_ALL=C sort -z | xargs -0 -r sha256sum)
}
before="$(listing "$bin")"

# The suites run as the user who started the check, never as the
# namespace's root (which a user's own files would not refuse), and are
# killed when the check's process is.
as_user=(setpriv --pdeathsig KILL --)
if [ "$NIVOR_OWN_BIN_UID" -ne 0 ]; then
  as_user=(unshare --map-user="$NIVOR_OWN_BIN_UID" --map-group="$NIVOR_OWN_BIN_GID" -- "${as_user[@]}")
fi
unset NIVOR_OWN_BIN_INSIDE NIVOR_OWN_BIN_UID NIVOR_OWN_BIN_GID

# The check's own folder, a memory file system that ends with the namespace.
mkdir "$own" && mount -t tmpfs -o "mode=$(stat -c %a "$bin")" nivor-tests-own-bin "$own" ||
  { fail "could not make the check's own program folder"; finish; }
standins=()
while IFS= read -r -d '' rel; do standins+=("${rel#./}"); done < <(cd "$build/standins/made" && find . -type f -print0)
[ "${#standins[@]}" -gt 0 ] || fail "no stand-ins in $build/standins/made"
is_standin() {
  local s
  for s in "${standins[@]}"; do [ "$s" = "$1" ] && return 0; done
  return 1
}
while IFS= read -r -d '' rel; do
  rel="${rel#./}"
  if [ -L "$bin/$rel" ]; then
    ln -s "$(readlink "$bin/$rel")" "$own/$rel"
  elif [ -d "$bin/$rel" ]; then
    mkdir -m "$(stat -c %a "$bin/$rel")" "$own/$rel"
  elif [ -f "$bin/$rel" ] && ! is_standin "$rel"; then
    # The real file in its place, read-only: the suites see the build's
    # programs where they are, and could not change them.
    : >"$own/$rel" && mount --bind "$bin/$rel" "$own/$rel" && mount -o remount,bind,ro "$own/$rel" ||
      fail "could not show $bin/$rel in the check's own folder"
  fi
done < <(cd "$bin" && find . -mindepth 1 -print0)
for rel in "${standins[@]}"; do
  mkdir -p "$own/$(dirname "$rel")"
  printf '#!/bin/sh\necho "%s" >>"%s"\nexit 1\n' "$rel" "$ran" >"$own/$rel" && chmod +x "$own/$rel" ||
    fail "could not write the user's program $rel"
done
# (A bind, then the first place let go: mount --move reports a failure in a
# user namespace even where it moved the folder.)
mount --rbind "$own" "$bin" && umount -R "$own" || { fail "could not put the check's own folder at $bin"; finish; }
cd "$work" || exit 1

while [ $# -ge 2 ]; do
  echo "running $1 --gtest_filter=$2"
  if ! QT_QPA_PLATFORM=offscreen "${as_user[@]}" "$build/tests/$1" --gtest_filter="$2" --gtest_brief=1 >"$work/out" 2>&1; then
    fail "$1 --gtest_filter=$2 failed with a program of the user's own in build/bin: $(tail -n 40 "$work/out")"
  elif ! grep -q '^\[  PASSED  \] [1-9]' "$work/out"; then
    fail "$1 --gtest_filter=$2 ran no test: $(tail -n 5 "$work/out")"
  fi
  shift 2
done
[ -e "$ran" ] && fail "the tests started the user's programs in build/bin: $(sort -u "$ran" | tr '\n' ' ')"

umount -R "$bin" || fail "could not take the check's own folder away from $bin"
expect_eq "$(listing "$bin")" "$before" "build/bin afterwards"
finish
