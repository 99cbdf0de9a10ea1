# What the script checks share (sourced): a scratch folder, $work, removed
# when the check ends, and fail, which says what failed and counts it. The
# folder is made in TMPDIR: a check killed by SIGKILL cannot remove it, so a
# check that kills another gives it a TMPDIR inside its own scratch folder.
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
failures=0
fail() {
  echo "FAILED: $*" >&2
  failures=$((failures + 1))
}
expect_eq() { [ "$1" = "$2" ] || fail "$3: expected [$2], got [$1]"; }
# Ends the check: its exit status says whether any check failed.
finish() {
  if [ "$failures" -ne 0 ]; then
    echo "$failures check(s) failed" >&2
    exit 1
  fi
  echo "all checks passed"
  exit 0
}
