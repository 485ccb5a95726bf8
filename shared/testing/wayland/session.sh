#!/usr/bin/env bash
# Runs a command with a D-Bus session and accessibility bus of its own, as a
# Wayland test needs them; the test starts its own X server and compositor.
#   session.sh <command> [args...]
set -euo pipefail
if [ -z "${GAMES_WAYLAND_SESSION:-}" ]; then
  export GAMES_WAYLAND_SESSION=1
  exec dbus-run-session -- "$0" "$@"
fi
runtime="$(mktemp -d)"
chmod 700 "$runtime"
trap 'rm -rf "$runtime"' EXIT
export XDG_RUNTIME_DIR="$runtime"
unset DISPLAY WAYLAND_DISPLAY
# Services that D-Bus starts on demand (the accessibility bus among them) must
# see this session's runtime folder, or they fall back to one that every
# session on the machine shares.
dbus-update-activation-environment XDG_RUNTIME_DIR
# The test reads the programs over AT-SPI on the accessibility bus. libatspi
# also asks each program for a connection of its own (GetApplicationBusAddress),
# which Qt does not offer; Qt 6.11 says so on the program's standard error,
# which the tier holds empty. libatspi 2.62 leaves the question out when told.
export ATSPI_DISABLE_P2P=1
"$@"
