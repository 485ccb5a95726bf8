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

runtime="$(mktemp -d)"
cleanup() {
  [ -n "${wm:-}" ] && kill "$wm" 2>/dev/null || true
  [ -n "${xvfb:-}" ] && kill "$xvfb" 2>/dev/null || true
  wait 2>/dev/null || true
  rm -rf "$runtime"
}
trap cleanup EXIT

# Xvfb picks a free display itself and writes its number to descriptor 3.
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp -noreset 3>"$runtime/display" 2>"$runtime/xvfb.log" &
xvfb=$!
for _ in $(seq 200); do
  [ -s "$runtime/display" ] && break
  sleep 0.1
done
number="$(head -n1 "$runtime/display")"
[ -n "$number" ] || { echo "session: the X server did not start" >&2; cat "$runtime/xvfb.log" >&2; exit 1; }
export DISPLAY=":$number"
export XDG_RUNTIME_DIR="$runtime"
chmod 700 "$runtime"
# Services that D-Bus starts on demand (the accessibility bus among them) must
# see this session's runtime folder and display, or they fall back to one
# socket that every session on the machine shares.
dbus-update-activation-environment XDG_RUNTIME_DIR DISPLAY
unset WAYLAND_DISPLAY QT_QPA_PLATFORM
export QT_QPA_PLATFORM=xcb
# Qt speaks to screen readers only when asked; a desktop with one asks.
export QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1
openbox --sm-disable > "$runtime/openbox.log" 2>&1 &
wm=$!
# The window manager is ready once it owns the screen's selection.
for _ in $(seq 100); do
  xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && break
  sleep 0.1
done
"$@"
