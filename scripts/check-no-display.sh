#!/usr/bin/env bash
# Started with no display, a program prints one line that says what to set
# and ends with status 1 (not an abort and a core dump).
#   scripts/check-no-display.sh <program>
set -uo pipefail
errors="$(timeout 60 "$1" 2>&1 >/dev/null)"
status=$?
echo "$errors"
fail() { echo "check-no-display: $*" >&2; exit 1; }
[ "$status" -eq 1 ] || fail "exit status $status, not 1"
[ "$(wc -l <<<"$errors")" -eq 1 ] || fail "more than one line on standard error"
grep -q 'DISPLAY' <<<"$errors" || fail "the line does not name DISPLAY"
grep -q 'QT_QPA_PLATFORM' <<<"$errors" || fail "the line does not name QT_QPA_PLATFORM"
echo "check-no-display: ok"
