#!/bin/sh
# Runs one compile, then rewrites the dependency file it wrote (-MF) so that
# paths inside the build and source folders are relative to the build folder.
# Ninja's depfile reader cuts a path at characters such as ' & ; ? | *, so a
# checkout under such a folder would have every header look missing and every
# later build recompile everything. A relative path leaves out the folders
# above the checkout, where those characters are. The compiler runs in the build
# folder (the Ninja generator starts every compile there).
#   relative-depfile.sh <build folder> <source folder> <source folder relative
#                       to the build folder> <compiler or launcher> <args...>
build=$1 source=$2 up=$3
shift 3
depfile=
prev=
for a in "$@"; do
  [ "$prev" = "-MF" ] && depfile=$a
  prev=$a
done
"$@" || exit $?
[ -n "$depfile" ] && [ -f "$depfile" ] || exit 0
NIVOR_BUILD=$build NIVOR_SOURCE=$source NIVOR_UP=$up awk '
  # The compiler escapes a blank as "\ ", "#" as "\#" and "$" as "$$".
  function escaped(path,   out, i, c) {
    out = ""
    for (i = 1; i <= length(path); i++) {
      c = substr(path, i, 1)
      if (c == " " || c == "#") out = out "\\" c
      else if (c == "$") out = out "$$"
      else out = out c
    }
    return out
  }
  function replace_all(line, from, to,   out, at) {
    out = ""
    while ((at = index(line, from)) > 0) {
      out = out substr(line, 1, at - 1) to
      line = substr(line, at + length(from))
    }
    return out line
  }
  BEGIN {
    build = escaped(ENVIRON["NIVOR_BUILD"] "/")
    source = escaped(ENVIRON["NIVOR_SOURCE"] "/")
    up = escaped(ENVIRON["NIVOR_UP"])
  }
  # The build folder may lie inside the source folder: it goes first.
  { print replace_all(replace_all($0, build, ""), source, up) }
' "$depfile" >"$depfile.relative" && mv -f "$depfile.relative" "$depfile"
