#!/usr/bin/env bash
# Checks the steps of scripts/start that need no build (scripts/start-steps)
# and the messages of scripts/install-deps where sudo is missing or refused, with stand-ins for
# the system tools they ask.
#   tests/scripts/test_start.sh <source folder>
set -uo pipefail
repo="$(cd "${1:-$(dirname "$0")/../..}" && pwd)"
. "$repo/scripts/start-steps"
. "$(dirname "${BASH_SOURCE[0]}")/checks.sh"

# --- Arguments are taken from the folder the command was run in -----------------
got="$(absolute_args /home/u 'Fields/Loam Maize/Scenario.qvp' /abs/Scenario.qvp -dde --x Scenario.qvp ../p/Scenario.qvp | tr '\0' '|')"
expect_eq "$got" "/home/u/Fields/Loam Maize/Scenario.qvp|/abs/Scenario.qvp|-dde|--x|/home/u/Scenario.qvp|/home/u/../p/Scenario.qvp|" "absolute_args"
expect_eq "$(absolute_args /home/u/ a | tr '\0' '|')" "/home/u/a|" "absolute_args with a trailing slash"
expect_eq "$(absolute_args /home/u | tr '\0' '|')" "" "absolute_args without arguments"
# A lone "-" is no flag: it is resolved like a name.
expect_eq "$(absolute_args /w - | tr '\0' '|')" "/w/-|" "absolute_args of -"

# --- The example goes into the folder itself, the user's files stay -------------
src="$work/src"
mkdir -p "$src/Loam Maize" "$src/Meteorology" "$src/Analysis"
echo project >"$src/Project.qvp"
echo store >"$src/Loam Maize/qvzzzz.000"
echo met >"$src/Meteorology/Example.met"
touch "$src/Analysis/.gitkeep"
dst="$work/home/NIVOR2-projects/Example"
mkdir -p "$dst/Meteorology"
echo mine >"$dst/Meteorology/Example.met"
echo notes >"$dst/notes.txt"
copy_missing "$src" "$dst"
[ -e "$dst/Example" ] && fail "the example was copied into Example/Example"
[ -e "$dst/src" ] && fail "the example was copied into a sub-folder"
expect_eq "$(cat "$dst/Project.qvp")" "project" "Project.qvp copied"
expect_eq "$(cat "$dst/Loam Maize/qvzzzz.000")" "store" "scenario copied"
expect_eq "$(cat "$dst/Meteorology/Example.met")" "mine" "the user's weather file kept"
expect_eq "$(cat "$dst/notes.txt")" "notes" "the user's other file kept"
[ -e "$dst/Analysis/.gitkeep" ] || fail "hidden files copied"
# A second start on the same folder changes nothing.
before="$(cd "$dst" && find . -type f | sort | xargs -d '\n' md5sum)"
copy_missing "$src" "$dst"
expect_eq "$(cd "$dst" && find . -type f | sort | xargs -d '\n' md5sum)" "$before" "second copy"
# A folder not there yet is made.
copy_missing "$src" "$work/fresh"
expect_eq "$(cat "$work/fresh/Loam Maize/qvzzzz.000")" "store" "copy into a new folder"

# --- The display is asked before the build ---------------------------------------
fakebin="$work/fakebin"
mkdir -p "$fakebin"
display_with() { # <xdpyinfo exit code or "none"> <DISPLAY> [QT_QPA_PLATFORM]
  rm -f "$fakebin/xdpyinfo"
  if [ "$1" != none ]; then printf '#!/bin/sh\nexit %s\n' "$1" >"$fakebin/xdpyinfo" && chmod +x "$fakebin/xdpyinfo"; fi
  (
    PATH="$fakebin"
    export DISPLAY="$2" QT_QPA_PLATFORM="${3:-}"
    unset WAYLAND_DISPLAY
    display_answers 2>&1
  )
}
display_with 0 :5 >/dev/null || fail "a display that answers is refused"
msg="$(display_with 1 :5)" && fail "a dead display is accepted"
[[ "$msg" == *'display ":5" does not answer'* ]] || fail "dead display message: $msg"
msg="$(display_with none :5)" && fail "a display that cannot be asked is accepted"
[[ "$msg" == *"x11-utils"* ]] || fail "missing xdpyinfo message: $msg"
display_with 1 :5 offscreen >/dev/null || fail "the offscreen platform needs no display"
msg="$(display_with 1 "" "")" && fail "no session at all is accepted"
[[ "$msg" == *"no graphical session"* ]] || fail "no session message: $msg"

# --- install-deps says what is needed when it cannot use sudo --------------------
tools="$work/tools"
mkdir -p "$tools"
for t in bash grep; do ln -s "$(command -v "$t")" "$tools/$t"; done
printf '#!%s\necho 1000\n' "$(command -v bash)" >"$tools/id"
printf '#!%s\nexit 1\n' "$(command -v bash)" >"$tools/dpkg-query" # nothing installed
chmod +x "$tools/id" "$tools/dpkg-query"
msg="$(PATH="$tools" "$(command -v bash)" "$repo/scripts/install-deps" 2>&1)"
rc=$?
expect_eq "$rc" "1" "install-deps without sudo exits"
[[ "$msg" == *"run scripts/install-deps as root"* ]] || fail "no-sudo message: $msg"
[[ "$msg" == *"qt6-base-dev"* && "$msg" == *"x11-utils"* ]] || fail "no-sudo message lists no packages: $msg"
[[ "$msg" == *"command not found"* ]] && fail "install-deps still calls sudo: $msg"

# A sudo this user may not use without a password, and no terminal to type
# one in (setsid: no controlling terminal): said before sudo is asked for
# anything more, and never a prompt.
sudo_as() { # <exit code of sudo -n true> <its message>
  printf '#!%s\nif [ "$1" = -n ]; then echo "%s" >&2; exit %s; fi\necho "$*" >>"%s"\n' \
    "$(command -v bash)" "$2" "$1" "$work/sudo-asked" >"$tools/sudo"
  chmod +x "$tools/sudo"
  rm -f "$work/sudo-asked"
}
install_deps() { PATH="$tools" "$(command -v setsid)" -w "$(command -v bash)" "$repo/scripts/install-deps" </dev/null 2>&1; }
for refusal in "sudo: a password is required|no terminal" "Sorry, user u may not run sudo on h.|Sorry, user u may not run sudo on h."; do
  sudo_as 1 "${refusal%%|*}"
  msg="$(install_deps)"
  expect_eq "$?" "1" "install-deps with a refused sudo exits"
  [[ "$msg" == *"run scripts/install-deps as root"* && "$msg" == *"${refusal#*|}"* ]] || fail "refused-sudo message: $msg"
  [[ "$msg" == *"qt6-base-dev"* ]] || fail "refused-sudo message lists no packages: $msg"
  [ -e "$work/sudo-asked" ] && fail "install-deps went on with a refused sudo: $(cat "$work/sudo-asked")"
done
# A sudo this user may use installs the missing packages through it.
sudo_as 0 ""
install_deps >/dev/null || fail "install-deps with a usable sudo failed"
grep -q "apt-get install .*qt6-base-dev" "$work/sudo-asked" 2>/dev/null || fail "no install through sudo"

# --- fuzz names the packages it needs before it builds anything ------------------
fuzzrepo="$work/fuzzrepo"
mkdir -p "$fuzzrepo/scripts" "$work/fuzztools"
cp "$repo/scripts/fuzz" "$fuzzrepo/scripts/fuzz"
for t in bash dirname mktemp rm; do ln -s "$(command -v "$t")" "$work/fuzztools/$t"; done
msg="$(PATH="$work/fuzztools" "$(command -v bash)" "$fuzzrepo/scripts/fuzz" grid 1 2>&1)"
expect_eq "$?" "1" "fuzz without clang exits"
[[ "$msg" == *"Debian package clang"* ]] || fail "no-clang message: $msg"
# A minimal Debian has no sudo: the command for root comes first.
[[ "$msg" == *"apt-get install clang as root"* ]] || fail "no-clang message without the root command: $msg"
# A clang that cannot link libFuzzer: its runtime package is named.
printf '#!%s\nexit 1\n' "$(command -v bash)" >"$work/fuzztools/clang++"
chmod +x "$work/fuzztools/clang++"
msg="$(PATH="$work/fuzztools" "$(command -v bash)" "$fuzzrepo/scripts/fuzz" grid 1 2>&1)"
expect_eq "$?" "1" "fuzz without libFuzzer exits"
[[ "$msg" == *"libclang-rt-14-dev"* ]] || fail "no-libFuzzer message: $msg"
[ -e "$fuzzrepo/build-fuzz" ] && fail "fuzz made build-fuzz/ though it could not build"

finish
