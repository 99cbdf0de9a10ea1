#!/usr/bin/env bash
# A copy of the executable folder runs on its own libraries: every program
# and library there (stand-ins included) names its runpath relative to
# itself, never the build folder, and in the copy the dynamic loader finds
# each library of ours inside the copy and none missing.
#   tests/scripts/test_copiedprograms.sh <build>/bin
set -uo pipefail
bin="$(cd "${1:?the executable folder}" && pwd)"
build="$(dirname "$bin")"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
failures=0
fail() {
  echo "FAILED: $*" >&2
  failures=$((failures + 1))
}

cp -a "$bin" "$work/bin"
ours="$(cd "$bin" && find . -maxdepth 1 -name '*.so' -printf '%f\n')"
checked=0
while IFS= read -r -d '' f; do
  head -c 4 "$f" | grep -q 'ELF' || continue
  checked=$((checked + 1))
  name="${f#"$work"/bin/}"
  paths="$(readelf -d "$f" | grep -E 'RPATH|RUNPATH' || true)"
  case "$paths" in
    *"$build"*) fail "$name keeps the build's own path: $paths" ;;
  esac
  deps="$(ldd "$f" 2>&1)"
  if grep -q 'not found' <<<"$deps"; then
    fail "$name: a library is not found in the copy: $(grep 'not found' <<<"$deps")"
  fi
  for lib in $ours; do
    line="$(grep -F "$lib =>" <<<"$deps" || true)"
    [ -z "$line" ] && continue
    case "$line" in
      *"=> $work/bin/"*) ;;
      *) fail "$name loads $lib from outside the copy: $line" ;;
    esac
  done
done < <(find "$work/bin" -type f -perm -u+x -print0)

[ "$checked" -gt 0 ] || fail "no program found in $bin"
[ -n "$ours" ] || fail "no library of ours in $bin"
echo "$checked programs and libraries checked"
exit $((failures > 0))
