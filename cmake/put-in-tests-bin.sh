#!/bin/sh
# Assembles the tests' own executable folder (<build>/testbin) from what the
# build made, never from what a user put in build/bin in a stand-in's place.
#   put-in-tests-bin.sh links <list>            a symbolic link at each place
#     <list>: lines in pairs, the file the build makes, then its place
#   put-in-tests-bin.sh copies <made> <place>... a file of the place's own
# A program that finds the stand-ins it starts by its own path (a link
# would lead it back to build/bin) needs a copy: a hard link where it can.
# Each entry is renamed into place, so a test running meanwhile sees the old
# or the new one, never none.
set -u
mode=$1
shift
status=0
put() { # <how: ln -s | ln | cp> <made> <place>
  dir=$(dirname "$3")
  tmp="$dir/.tests-bin-new.$$"
  rm -f "$tmp"
  if mkdir -p "$dir" && $1 "$2" "$tmp" 2>/dev/null && mv -fT "$tmp" "$3"; then
    return 0
  fi
  rm -f "$tmp"
  return 1
}
case $mode in
links)
  while IFS= read -r made && IFS= read -r place; do
    [ -L "$place" ] && [ "$(readlink "$place")" = "$made" ] && continue
    put "ln -s" "$made" "$place" || { echo "put-in-tests-bin.sh: could not link $place to $made" >&2; status=1; }
  done <"$1"
  ;;
copies)
  while [ $# -ge 2 ]; do
    { [ ! -L "$2" ] && [ "$1" -ef "$2" ]; } || put ln "$1" "$2" || put cp "$1" "$2" ||
      { echo "put-in-tests-bin.sh: could not put $1 at $2" >&2; status=1; }
    shift 2
  done
  ;;
*)
  echo "put-in-tests-bin.sh: links <list> | copies <made> <place>..." >&2
  exit 2
  ;;
esac
exit $status
