#!/usr/bin/env bash
# Runs a command in a desktop of its own: a fresh X server (Xvfb) with a
# window manager (openbox), a D-Bus session and the accessibility bus, as a
# player's desktop has them. Everything started here is stopped at the end.
#   session.sh <command> [args...]
set -euo pipefail
if [ -z "${GAMES_DESKTOP_SESSION:-}" ]; then
  export GAMES_DESKTOP_SESSION=1
  exec dbus-run-session -- "$0" "$@"
fi

source "$(dirname "$0")/../../../scripts/xvfb-session.sh"
runtime="$(mktemp -d)"
chmod 700 "$runtime"
trap 'xvfb_stop; rm -rf "$runtime"' EXIT
xvfb_start "$runtime"
export XDG_RUNTIME_DIR="$runtime"
# Services that D-Bus starts on demand (the accessibility bus among them) must
# see this session's runtime folder and display, or they fall back to one
# socket that every session on the machine shares.
dbus-update-activation-environment XDG_RUNTIME_DIR DISPLAY
export QT_QPA_PLATFORM=xcb
# Qt speaks to screen readers only when asked; a desktop with one asks.
export QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1
"$@"
