#!/usr/bin/env bash
# Runs every program, built with AddressSanitizer and UndefinedBehaviorSanitizer,
# under a storm of random keys and clicks on a private X server with a window
# manager, then closes it as a player would so that LeakSanitizer checks it
# at exit. Fails when a program crashes, aborts, ends with an error status
# or when a sanitizer reports anything.
# Usage: scripts/storm.sh <sanitizer build dir> [seconds per program] [seed]
set -euo pipefail
cd "$(dirname "$0")/.."
build="$(cd "$1" && pwd)"
seconds="${2:-60}"
seed="${3:-$(date +%s)}"
source scripts/programs.sh
programs=("${GAMES_EXES[@]}")
echo "storm: $seconds s a program, seed $seed"
RANDOM=$seed

work=$(mktemp -d)
source scripts/xvfb-session.sh
trap 'xvfb_stop; rm -rf "$work"' EXIT

# The About dialog's links hand their targets to the desktop; here they go
# nowhere, so no browser or mail program is started.
mkdir -p "$work/bin"
printf '#!/bin/sh\nexit 0\n' > "$work/bin/xdg-open"
chmod +x "$work/bin/xdg-open"
export PATH="$work/bin:$PATH"
export XDG_RUNTIME_DIR="$work/runtime"
mkdir -m 700 "$XDG_RUNTIME_DIR"
unset QT_QPA_PLATFORM QT_SCALE_FACTOR
export ASAN_OPTIONS="detect_leaks=1:abort_on_error=0:log_path=$work/sanitizer"
export LSAN_OPTIONS="suppressions=$PWD/.ci/lsan.supp:print_suppressions=0"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1:log_path=$work/sanitizer"

xvfb_start "$work"

keys=(Left Right Up Down Left Right Up Down space Return Escape Tab
  1 2 3 4 5 6 7 8 9 0 plus minus asterisk slash parenleft parenright a x
  F1 F2 ctrl+n ctrl+m ctrl+s alt+g alt+s BackSpace Delete)
# Sent by key code, read once from this server's keyboard.
mapfile -t key_codes < <(xvfb_key_codes "${keys[@]}")

# One random event against whatever window has the focus: a key, or a click
# inside that window (never on the frame, so the storm does not close or
# shade the windows itself).
storm_event() {
  local window geometry width height x y
  if ((RANDOM % 3)); then
    xdotool key --clearmodifiers "${key_codes[RANDOM % ${#key_codes[@]}]}" 2> /dev/null || true
    return
  fi
  window=$(xdotool getwindowfocus 2> /dev/null) || return 0
  geometry=$(xdotool getwindowgeometry --shell "$window" 2> /dev/null) || return 0
  width=$(sed -n 's/^WIDTH=//p' <<< "$geometry")
  height=$(sed -n 's/^HEIGHT=//p' <<< "$geometry")
  [ -n "$width" ] && [ "$width" -gt 2 ] && [ "$height" -gt 2 ] || return 0
  x=$((1 + RANDOM % (width - 2)))
  y=$((1 + RANDOM % (height - 2)))
  xdotool mousemove --window "$window" "$x" "$y" click $((RANDOM % 8 ? 1 : 3)) 2> /dev/null || true
}

# Closes the program as a player does: closes what is open over the main
# window, asks the window manager to close the main window, and says yes
# when the program asks whether to quit.
close_program() {
  local pid="$1" main="$2" i
  for i in $(seq 20); do
    kill -0 "$pid" 2> /dev/null || return 0
    xvfb_key Escape 2> /dev/null || true
    sleep 0.2
    xdotool windowactivate --sync "$main" 2> /dev/null || true
    xvfb_key alt+F4 2> /dev/null || true
    sleep 0.5
    kill -0 "$pid" 2> /dev/null || return 0
    xvfb_key Return 2> /dev/null || true
    sleep 0.5
  done
  return 1
}

failed=()
for p in "${programs[@]}"; do
  exe="$build/bin/$p"
  [ -x "$exe" ] || { echo "storm: $exe is missing"; exit 1; }
  echo "== Storm: $p"
  end=$((SECONDS + seconds))
  events=0
  starts=0
  ok=1
  while ((SECONDS < end)) && ((ok)); do
    "$exe" > "$work/$p.out" 2>&1 &
    pid=$!
    starts=$((starts + 1))
    if ! main=$(xvfb_wait_window "$pid" 60); then
      echo "$p: no window"
      ok=0
      break
    fi
    xdotool windowactivate --sync "$main" 2> /dev/null || true
    while ((SECONDS < end)) && kill -0 "$pid" 2> /dev/null; do
      storm_event
      events=$((events + 1))
    done
    # The storm itself may have ended the program (an Exit command); that is
    # fine when it ended well, and the next round starts it again.
    if kill -0 "$pid" 2> /dev/null && ! close_program "$pid" "$main"; then
      echo "$p: did not close; stopping it"
      kill -ABRT "$pid" 2> /dev/null || true
    fi
    rc=0
    wait "$pid" || rc=$?
    if [ $rc -ne 0 ]; then
      echo "$p: ended with status $rc"
      ok=0
    fi
    if grep -qE 'runtime error|Sanitizer|Segmentation|Aborted|terminate called' "$work/$p.out"; then
      ok=0
    fi
    if ((!ok)) || [ -s "$work/$p.out" ]; then
      echo "--- $p said:"
      cat "$work/$p.out"
    fi
  done
  if compgen -G "$work/sanitizer.*" > /dev/null; then
    ok=0
    for report in "$work"/sanitizer.*; do
      echo "--- sanitizer report $report:"
      cat "$report"
      rm -f "$report"
    done
  fi
  echo "$p: $events events, started $starts time(s), $( ((ok)) && echo clean || echo FAILED)"
  ((ok)) || failed+=("$p")
done

if [ ${#failed[@]} -ne 0 ]; then
  echo "storm failed (seed $seed): ${failed[*]}"
  exit 1
fi
echo "storm: every program ran clean"
