#!/usr/bin/env bash
# Runs a command on a desktop of its own with the screen reader that blind
# players use: a fresh X server (Xvfb) with a window manager (openbox), a D-Bus
# session with the accessibility bus, a speech server whose only voice appends
# each utterance as a line to a file, and Orca with its default settings.
# Nothing is shared with other sessions on the machine (display, buses,
# runtime folder, speech socket, settings), and everything started here is
# stopped at the end, also when the command fails.
#   session.sh <command> [args...]
# The command finds the captured speech in $GAMES_SPEECH_FILE and Orca's
# debug log in $GAMES_ORCA_LOG; with GAMES_SCREENREADER_KEEP=<dir> set, both
# are copied there at the end.
set -euo pipefail
if [ -z "${GAMES_SCREENREADER_SESSION:-}" ]; then
  export GAMES_SCREENREADER_SESSION=1
  exec dbus-run-session -- "$0" "$@"
fi

here="$(cd "$(dirname "$0")" && pwd)"
source "$here/../../../scripts/xvfb-session.sh"
for tool in orca speech-dispatcher xdotool; do
  if ! command -v "$tool" > /dev/null; then
    echo "screen reader tests need $tool, which is not installed (scripts/setup.sh installs it)" >&2
    exit 1
  fi
done

work="$(mktemp -d)"
chmod 700 "$work"
mkdir -m 700 "$work/runtime" "$work/config" "$work/orca" "$work/speechd"
speech_pids=()
command_pid=""
# Stops a process of this session: politely first, and for good when it does
# not end within the given tenths of a second (Orca, asked to end, may wait
# on programs that are gone; it keeps nothing of this session worth waiting
# for).
stop_pid() {
  local pid="$1" tenths="${2:-50}" i
  kill "$pid" 2> /dev/null || return 0
  for i in $(seq "$tenths"); do
    kill -0 "$pid" 2> /dev/null || break
    sleep 0.1
  done
  kill -KILL "$pid" 2> /dev/null || true
  wait "$pid" 2> /dev/null || true
} 2> /dev/null
stop_all() {
  local pid
  [ -n "$command_pid" ] && stop_pid "$command_pid"
  for pid in "${speech_pids[@]}"; do
    stop_pid "$pid" 10
  done
  xvfb_stop
  if [ -n "${GAMES_SCREENREADER_KEEP:-}" ]; then
    mkdir -p "$GAMES_SCREENREADER_KEEP"
    cp "$work/speech.txt" "$work/orca.log" "$work/speechd/"*.log "$GAMES_SCREENREADER_KEEP/" 2> /dev/null || true
  fi
  rm -rf "$work"
}
trap stop_all EXIT
trap 'exit 1' TERM INT HUP

xvfb_start "$work"
# GStreamer, which Orca loads for its sounds, scans all its plug-ins when it
# finds no registry: seconds per session. The user's registry is kept, as on
# any desktop; it holds no settings.
export GST_REGISTRY_1_0="${XDG_CACHE_HOME:-$HOME/.cache}/gstreamer-1.0/registry.$(uname -m).bin"
mkdir -p "$(dirname "$GST_REGISTRY_1_0")"
export XDG_RUNTIME_DIR="$work/runtime"
export XDG_CONFIG_HOME="$work/config"
export HOME="$work"
# Services that D-Bus starts on demand (the accessibility bus among them) must
# see this session's runtime folder and display, or they fall back to one
# socket that every session on the machine shares.
dbus-update-activation-environment XDG_RUNTIME_DIR DISPLAY XDG_CONFIG_HOME HOME

# The speech server: one output module that writes instead of speaking, on a
# socket of this session only. Every utterance becomes a line (a long one may
# be split at its sentences). The text is kept as Orca sends it: the server's
# reading of punctuation aloud ("colon") is left out, so that tests compare
# with the texts the programs give. Orca names the language after the locale
# ("c" under C.UTF-8, "en-us" is looked up as "en"); text in a language the
# module has no charset for reaches the file with "?" for every character
# outside Latin-1. The charset is spelt "UTF8": given "utf-8" (in either
# case), the module of Debian 13 garbles every single character it is sent
# (a key's echo).
export GAMES_SPEECH_FILE="$work/speech.txt"
: > "$GAMES_SPEECH_FILE"
cat > "$work/speechd/speechd.conf" << CONF
CommunicationMethod "unix_socket"
SocketPath "$work/speechd/speechd.sock"
Timeout 0
LogLevel 3
LogDir "$work/speechd"
AudioOutputMethod "alsa"
AudioALSADevice "null"
AddModule "capture" "sd_generic" "capture.conf"
DefaultModule "capture"
DefaultLanguage "en"
CONF
mkdir -p "$work/speechd/modules"
cat > "$work/speechd/modules/capture.conf" << CONF
GenericExecuteSynth "printf '%s\\\\n' \\'\$DATA\\' >> '$GAMES_SPEECH_FILE'"
GenericMaxChunkLength 100000
GenericDelimiters ""
AddVoice "en" "male1" "capture"
DefaultVoice "capture"
GenericLanguage "en" "en" "UTF8"
GenericLanguage "c" "c" "UTF8"
CONF
export SPEECHD_ADDRESS="unix_socket:$work/speechd/speechd.sock"
speech-dispatcher --run-single --config-dir "$work/speechd" --socket-path "$work/speechd/speechd.sock" \
  --communication-method unix_socket --timeout 0 --log-dir "$work/speechd" \
  --pid-file "$work/speechd/pid" > "$work/speechd/stdout.log" 2>&1 &
speech_pids+=($!)
for i in $(seq 100); do
  [ -S "$work/speechd/speechd.sock" ] && break
  sleep 0.1
done
if [ ! -S "$work/speechd/speechd.sock" ]; then
  echo "speech-dispatcher did not start:" >&2
  cat "$work/speechd/"*.log >&2 || true
  exit 1
fi

# Qt speaks to screen readers only when one asks over the bus; Orca asks.
export QT_QPA_PLATFORM=xcb
export GAMES_ORCA_LOG="$work/orca.log"
# Orca looks for other Orcas of the same user by name, and at start kills them
# (-r) or, without -r, refuses to run. On a machine where several sessions
# run side by side, each must see only its own, so Orca's look-up finds none.
mkdir -p "$work/bin"
printf '#!/bin/sh\nexit 1\n' > "$work/bin/pgrep"
chmod +x "$work/bin/pgrep"
PATH="$work/bin:$PATH" orca -r -u "$work/orca" --debug-file "$GAMES_ORCA_LOG" > "$work/orca.out" 2>&1 &
speech_pids+=($!)
export GAMES_ORCA_PID=$!

# In the background, so that a stop from outside (a test's timeout) ends the
# command and everything else at once, instead of after the command.
"$@" &
command_pid=$!
status=0
wait "$command_pid" || status=$?
command_pid=""
exit "$status"
