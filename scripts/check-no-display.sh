#!/usr/bin/env bash
# Started where no window can be opened, a program prints one line that says
# what failed, in Qt's words, and what to set, and ends with status 1 (not an
# abort and a core dump). Tried three ways: with no display at all (as the
# caller starts it), with a Wayland display whose socket is not there, and
# with a platform plugin that is not installed.
#   scripts/check-no-display.sh <program>
set -uo pipefail
program="$1"
runtime="$(mktemp -d)"
chmod 700 "$runtime"
trap 'rm -rf "$runtime"' EXIT
fail() { echo "check-no-display: $*" >&2; exit 1; }

# check <what> <text Qt's reason must show> <env assignments...>
check() {
  local what="$1" reason="$2" errors status
  shift 2
  errors="$(env "$@" timeout 60 "$program" 2>&1 >/dev/null)"
  status=$?
  echo "$errors"
  [ "$status" -eq 1 ] || fail "$what: exit status $status, not 1"
  [ "$(wc -l <<<"$errors")" -eq 1 ] || fail "$what: more than one line on standard error"
  grep -q 'DISPLAY' <<<"$errors" || fail "$what: the line does not name DISPLAY"
  grep -q 'QT_QPA_PLATFORM' <<<"$errors" || fail "$what: the line does not name QT_QPA_PLATFORM"
  grep -qF "$reason" <<<"$errors" || fail "$what: the line does not give the reason ($reason)"
}

check "no display" "could not connect to display" XDG_RUNTIME_DIR="$runtime"
check "no Wayland socket" "wl_display" -u DISPLAY XDG_RUNTIME_DIR="$runtime" WAYLAND_DISPLAY=no-such-socket \
  QT_QPA_PLATFORM=wayland
check "no such plugin" 'Could not find the Qt platform plugin "no-such-platform"' -u DISPLAY \
  XDG_RUNTIME_DIR="$runtime" QT_QPA_PLATFORM=no-such-platform
echo "check-no-display: ok"
