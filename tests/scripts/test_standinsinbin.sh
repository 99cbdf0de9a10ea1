#!/usr/bin/env bash
# A real program put in the executable directory under a stand-in's name
# stays there through every build: a small project builds two stand-ins the
# way standins/CMakeLists.txt does, in a folder whose path holds a blank and
# a quote, and the program put in one's place (older than its sources, as
# mv, cp -p, tar and unzip leave it) survives a build and a change of that
# stand-in's source, while a removed stand-in comes back and one still in
# place is brought up to date. The build names each program it kept once,
# and the tests' executable folder holds the stand-ins whatever bin holds.
#   tests/scripts/test_standinsinbin.sh <source folder>
set -uo pipefail
repo="$(cd "${1:-$(dirname "$0")/../..}" && pwd)"
. "$(dirname "${BASH_SOURCE[0]}")/checks.sh"

src="$work/src"
bld="$work/my work/it's/build"
mkdir -p "$src"
cat >"$src/CMakeLists.txt" <<'PROJECT'
cmake_minimum_required(VERSION 3.21)
project(standins_in_bin CXX)
set(CMAKE_CXX_STANDARD 20)
set(CMAKE_RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bin)
include(${NIVOR_SOURCE}/cmake/NivorHelpers.cmake)
include(${NIVOR_SOURCE}/standins/StandIns.cmake)
add_executable(engine engine.cpp)
nivor_standin(engine)
add_executable(tool tool.cpp)
nivor_standin(tool pest)
nivor_standins_in_bin()
nivor_tests_bin()
PROJECT
echo 'int main() { return 1; }' >"$src/engine.cpp"
echo 'int main() { return 2; }' >"$src/tool.cpp"
mark="$(sed -n 's/.*kStandInMark\[\] = "\([^"]*\)".*/\1/p' "$repo/shared/standinmark.h")"
[ -n "$mark" ] || fail "no mark in shared/standinmark.h"

build() {
  cmake --build "$bld" >"$work/out" 2>&1 || fail "build failed: $(cat "$work/out")"
}
# Whole input read: grep -q would end head early, and pipefail would count that.
is_standin() { head -c 65536 "$1" | LC_ALL=C grep -caF -e "$mark" >/dev/null; }

cmake -S "$src" -B "$bld" -G Ninja "-DNIVOR_SOURCE=$repo" >"$work/out" 2>&1 || fail "configure: $(cat "$work/out")"
build
engine="$bld/bin/engine"
tool="$bld/bin/pest/tool"
for f in "$engine" "$tool"; do
  [ -x "$f" ] || fail "no stand-in at $f"
  is_standin "$f" || fail "$f carries no mark in its first 64 KiB"
done
"$engine"; expect_eq "$?" 1 "the stand-in engine's exit code"

# The real program, unpacked with a time older than every source.
printf '#!/bin/sh\nexit 7\n' >"$work/real"
chmod +x "$work/real"
touch -d '2001-02-03 04:05' "$work/real"
mv "$work/real" "$engine"
build
"$engine"; expect_eq "$?" 7 "the real program after a build"
kept_once() { # <place>
  expect_eq "$(grep -cF "$1 is not a stand-in built here: kept" "$work/out")" 1 "how often the build says it kept $1"
}
kept_once "$engine"
testengine="$bld/testbin/engine"
"$testengine"; expect_eq "$?" 1 "the tests' engine beside a real program in bin"

# Both stand-ins' sources change: the real program stays, the stand-in
# still in place is replaced by the new one.
echo 'int main() { return 3; }' >"$src/engine.cpp"
echo 'int main() { return 4; }' >"$src/tool.cpp"
build
"$engine"; expect_eq "$?" 7 "the real program after its stand-in's source changed"
kept_once "$engine"
"$tool"; expect_eq "$?" 4 "the stand-in brought up to date"
"$testengine"; expect_eq "$?" 3 "the tests' engine after its source changed"
"$bld/testbin/pest/tool"; expect_eq "$?" 4 "the tests' tool"

# A link put in a stand-in's place is the user's too.
ln -sf "$engine" "$tool"
build
[ -L "$tool" ] || fail "a link at the stand-in's place was replaced"

# Only the mark proves a stand-in: a user's wrapper whose text names a
# folder "standins" stays, and the build says so.
rm -f "$tool"
printf '#!/bin/sh\nexec /home/u/models/standins/tool-2.3 "$@"\n' >"$tool"
chmod +x "$tool"
build
grep -qF "models/standins/tool-2.3" "$tool" || fail "a user's wrapper naming /standins/ was replaced"
kept_once "$tool"

# Removed, each stand-in is put back by the next build.
rm -f "$engine" "$tool"
build
"$engine"; expect_eq "$?" 3 "the engine stand-in put back"
"$tool"; expect_eq "$?" 4 "the tool stand-in put back"
finish
