# Sourced by the desktop scripts: a private X server with a window manager,
# on a display number the server picks itself, so that runs side by side on
# one machine never meet. Stops both when the sourcing script exits.
#   xvfb_start <work dir>   sets DISPLAY and exports it
#   xvfb_stop               (also run on exit)

xvfb_pids=()

xvfb_stop() {
  local pid
  for pid in "${xvfb_pids[@]}"; do
    kill "$pid" 2> /dev/null || true
  done
  for pid in "${xvfb_pids[@]}"; do
    wait "$pid" 2> /dev/null || true
  done
  xvfb_pids=()
}

xvfb_start() {
  local work="$1" number="" i
  unset WAYLAND_DISPLAY
  Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp -noreset 3> "$work/display" 2> "$work/xvfb.log" &
  xvfb_pids+=($!)
  for i in $(seq 100); do
    number=$(cat "$work/display" 2> /dev/null || true)
    [ -n "$number" ] && break
    sleep 0.1
  done
  if [ -z "$number" ]; then
    echo "Xvfb did not start:" >&2
    cat "$work/xvfb.log" >&2
    return 1
  fi
  export DISPLAY=":$number"
  # A window manager gives the windows frames and placement, as on a desktop;
  # its own configuration, not the user's.
  HOME="$work" XDG_CONFIG_HOME="$work/config" openbox --sm-disable > "$work/openbox.log" 2>&1 &
  xvfb_pids+=($!)
  for i in $(seq 100); do
    xprop -root _NET_SUPPORTING_WM_CHECK 2> /dev/null | grep -q 'window id' && return 0
    sleep 0.1
  done
  echo "openbox did not start:" >&2
  cat "$work/openbox.log" >&2
  return 1
}

# xvfb_wait_window <pid> <seconds>: prints the id of a visible window of the
# process once it is mapped; fails when none shows in time.
xvfb_wait_window() {
  local pid="$1" seconds="$2" i id
  for i in $(seq $((seconds * 10))); do
    id=$(xdotool search --onlyvisible --pid "$pid" 2> /dev/null | head -1 || true)
    if [ -n "$id" ]; then
      echo "$id"
      return 0
    fi
    kill -0 "$pid" 2> /dev/null || return 1
    sleep 0.1
  done
  return 1
}

# xvfb_key_codes <combination>...: each xdotool key combination ("F2",
# "ctrl+s") as the codes of the keys that type it, one line each. xdotool
# alone holds Alt for every function key with some keyboard data, so F2
# would arrive as Alt+F2; key codes type no modifier but those named.
xvfb_key_codes() {
  python3 -c 'import sys; sys.path.insert(0, sys.argv[1]); import playing
print("\n".join(playing.key_codes(c) for c in sys.argv[2:]))' \
    "$(dirname "${BASH_SOURCE[0]}")/../shared/testing" "$@"
}

# xvfb_key [--window id] [--delay ms] [--clearmodifiers] <combination>...:
# presses the keys as a player does, by their key codes.
xvfb_key() {
  local options=() codes
  while [ $# -gt 0 ] && [ "${1#--}" != "$1" ]; do
    if [ "$1" = --window ] || [ "$1" = --delay ]; then
      options+=("$1" "$2")
      shift
    else
      options+=("$1")
    fi
    shift
  done
  mapfile -t codes < <(xvfb_key_codes "$@")
  [ ${#codes[@]} -eq $# ] || return 1
  xdotool key "${options[@]}" "${codes[@]}"
}
