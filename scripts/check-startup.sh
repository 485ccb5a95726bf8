#!/usr/bin/env bash
# Checks a program's start-up block: after the first paint the main window is
# the only one shown and the named further windows exist, hidden; with every
# window then shown, closing the main window ends the program by itself.
#   scripts/check-startup.sh <program> [<hidden window class>...]
set -uo pipefail
program="$1"
shift
output="$(GAMES_STARTUP_PROBE=close QT_QPA_PLATFORM=offscreen timeout 60 "$program")"
status=$?
echo "$output"
fail() { echo "check-startup: $*" >&2; exit 1; }
[ "$status" -eq 124 ] && fail "the program did not end after its main window closed"
[ "$status" -eq 0 ] || fail "exit status $status"
grep -q '^painted ' <<<"$output" || fail "no first paint reported"
[ "$(grep -c '^window .* visible$' <<<"$output")" -eq 1 ] || fail "not exactly one window shown at start-up"
for class in "$@"; do
  grep -q "^window $class .* hidden\$" <<<"$output" || fail "no hidden window $class after start-up"
done
grep -q '^closing ' <<<"$output" || fail "the main window was not closed"
echo "check-startup: ok"
