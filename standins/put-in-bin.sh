#!/bin/sh
# Puts stand-ins built in their own folder into the executable directory,
# each only where no file is or a stand-in is: one carrying the mark of
# shared/standinmark.h in its first 64 KiB, the one proof that the build
# made it. Anything else there (a real program, a user's wrapper script, a
# link) stays, whatever its time and whatever changed here, and is named.
#   put-in-bin.sh [-q] <mark> <made stand-in> <place in bin> [<made> <place>]...
# -q: keep quiet about what is kept (the build names each once, at its end).
set -u
quiet=false
if [ "${1:-}" = -q ]; then
  quiet=true
  shift
fi
mark=$1
shift
status=0
marked() { head -c 65536 "$1" | LC_ALL=C grep -qaF -e "$mark"; }
while [ $# -ge 2 ]; do
  made=$1
  place=$2
  shift 2
  if [ -e "$place" ] || [ -L "$place" ]; then
    # A link or anything but a regular file was put there by someone else.
    if [ -L "$place" ] || [ ! -f "$place" ] || ! marked "$place"; then
      $quiet || echo "$place is not a stand-in built here: kept (remove it to have the stand-in put back)"
      continue
    fi
    cmp -s "$made" "$place" && continue
  fi
  # Renamed into place: a program running from the old file keeps it.
  tmp="$(dirname "$place")/.standin-new.$$"
  if mkdir -p "$(dirname "$place")" && cp "$made" "$tmp" && mv -f "$tmp" "$place"; then
    :
  else
    rm -f "$tmp"
    echo "put-in-bin.sh: could not put $made at $place" >&2
    status=1
  fi
done
exit $status
