#!/usr/bin/env bash
# Checks cmake/relative-depfile.sh with a stand-in compiler that writes the
# dependency file a compile in a checkout under "my work/Ñ'x #$" would write.
#   tests/scripts/test_relativedepfile.sh <source folder>
set -uo pipefail
repo="$(cd "${1:-$(dirname "$0")/../..}" && pwd)"
. "$(dirname "${BASH_SOURCE[0]}")/checks.sh"

src="/home/u/my work/Ñ'x #\$/NIVOR2"
bld="$src/build"
# The compiler escapes a blank as "\ ", "#" as "\#" and "$" as "$$".
esc="/home/u/my\\ work/Ñ'x\\ \\#\$\$/NIVOR2"
printf '%s\n' "shared/CMakeFiles/s.dir/a.cpp.o: $esc/shared/a.cpp \\" \
  "  /usr/include/stdio.h $esc/shared/a.h \\" \
  "  $esc/build/app/app_autogen/include/ui_a.h" >"$work/written.d"
cc="$work/cc"
cat >"$cc" <<'STANDIN'
#!/bin/sh
while [ $# -gt 0 ]; do [ "$1" = -MF ] && dep=$2; shift; done
cp "$(dirname "$0")/written.d" "$dep"
exit ${CC_EXIT:-0}
STANDIN
chmod +x "$cc"

# Paths of the checkout lose the folders above it; others stay absolute.
(cd "$work" && sh "$repo/cmake/relative-depfile.sh" "$bld" "$src" ../ "$cc" -c a.cpp -MF a.d)
expect="shared/CMakeFiles/s.dir/a.cpp.o: ../shared/a.cpp \\
  /usr/include/stdio.h ../shared/a.h \\
  app/app_autogen/include/ui_a.h"
[ "$(cat "$work/a.d")" = "$expect" ] || fail "rewritten depfile: $(cat "$work/a.d")"

# A failed compile keeps its exit status and its depfile is left alone.
rm -f "$work/a.d"
(cd "$work" && CC_EXIT=3 sh "$repo/cmake/relative-depfile.sh" "$bld" "$src" ../ "$cc" -MF a.d)
rc=$?
[ "$rc" = 3 ] || fail "exit status of a failed compile: $rc"
grep -qF "$esc/shared/a.h" "$work/a.d" || fail "a failed compile's depfile was rewritten"

# A compile that writes no depfile passes through.
(cd "$work" && sh "$repo/cmake/relative-depfile.sh" "$bld" "$src" ../ true -c a.cpp) || fail "no -MF"

finish
