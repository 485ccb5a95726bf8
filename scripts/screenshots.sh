#!/usr/bin/env bash
# Takes the README's screenshots: starts each program in a real window under
# Xvfb with a window manager, brings it to a representative moment and saves
# <output dir>/<program>.png.
# Usage: scripts/screenshots.sh [build dir] [output dir]   (default build/release, docs)
set -euo pipefail
cd "$(dirname "$0")/.."
build="${1:-build/release}"
bin="$build/bin"
out="${2:-docs}"
mkdir -p "$out"

work=$(mktemp -d)
source scripts/xvfb-session.sh
trap 'xvfb_stop; rm -rf "$work"' EXIT
xvfb_start "$work"
xsetroot -solid '#3a6b8c'

# window_of <title>: the id of the program's visible window with that title.
window_of() {
  local id=""
  for _ in $(seq 50); do
    id=$(xdotool search --onlyvisible --name "^$1\$" 2> /dev/null | tail -n 1 || true)
    [ -n "$id" ] && break
    sleep 0.1
  done
  echo "$id"
}

# other_window <id>: the newest other window on screen (a dialog or a tool window).
other_window() {
  xdotool search --onlyvisible --name "." 2> /dev/null | while read -r id; do
    [ "$id" != "$1" ] && xwininfo -id "$id" | grep -q 'Map State: IsViewable' && echo "$id"
  done | tail -n 1
}

click() { xdotool mousemove --window "$1" "$2" "$3" click 1; sleep "${4:-0.2}"; }

# shot <file> <window id>...: the area around the given windows, frames included.
shot() {
  local file="$1"; shift
  local x0=100000 y0=100000 x1=0 y1=0
  for id in "$@"; do
    local info X Y WIDTH HEIGHT
    info=$(xwininfo -id "$id")
    X=$(sed -n 's/.*Absolute upper-left X: *//p' <<< "$info")
    Y=$(sed -n 's/.*Absolute upper-left Y: *//p' <<< "$info")
    WIDTH=$(sed -n 's/^ *Width: *//p' <<< "$info")
    HEIGHT=$(sed -n 's/^ *Height: *//p' <<< "$info")
    # The frame that the window manager draws around the client.
    local extents left=0 right=0 top=0 bottom=0
    extents=$(xprop -id "$id" _NET_FRAME_EXTENTS 2> /dev/null | sed -n 's/.*= *//p' | tr -d ' ')
    [ -n "$extents" ] && IFS=, read -r left right top bottom <<< "$extents"
    X=$((X - left)); Y=$((Y - top)); WIDTH=$((WIDTH + left + right)); HEIGHT=$((HEIGHT + top + bottom))
    [ $X -lt $x0 ] && x0=$X; [ $Y -lt $y0 ] && y0=$Y
    [ $((X + WIDTH)) -gt $x1 ] && x1=$((X + WIDTH)); [ $((Y + HEIGHT)) -gt $y1 ] && y1=$((Y + HEIGHT))
  done
  [ $x0 -lt 0 ] && x0=0; [ $y0 -lt 0 ] && y0=0
  import -window root -crop "$((x1 - x0))x$((y1 - y0))+$x0+$y0" +repage "$out/$file"
  echo "screenshot: $out/$file"
}

lighting() {
  "$bin/Lighting" & local pid=$!
  local w; w=$(window_of "Lighting Grid Game")
  for cell in 2 3 5 7 8 9 13 14; do
    local col=$(((cell - 1) % 5)) row=$(((cell - 1) / 5))
    click "$w" $((25 + 50 * col)) $((45 + 50 * row)) 0.1
  done
  sleep 0.5
  shot lighting.png "$w"
  kill $pid
}

snake() {
  "$bin/Snake" & local pid=$!
  local w; w=$(window_of "Greedy snake \\(Simple version\\)")
  xdotool windowactivate --sync "$w"; sleep 0.3
  # Game > Style > Style4: the 16-pixel python.
  click "$w" 24 8 0.4; xdotool mousemove --window "$w" 46 50; sleep 0.4; click "$w" 178 110 1.0
  w=$(window_of "Greedy snake \\(Simple version\\)")
  xdotool windowactivate --sync "$w"
  for key in Left Down Right; do sleep 1.6; xvfb_key "$key"; done
  sleep 1.2
  shot snake.png "$w"
  kill $pid
}

slider() {
  "$bin/Slider" & local pid=$!
  local w; w=$(window_of "Slider")
  xdotool windowactivate --sync "$w"; sleep 0.3
  # Solution > Solve: the search with its progress window, then the replay.
  xvfb_key --window "$w" ctrl+s; sleep 4
  local progress; progress=$(other_window "$w")
  shot slider.png "$w" ${progress:+"$progress"}
  kill $pid
}

stackfall() {
  "$bin/StackfallSimp" & local pid=$!
  local w; w=$(window_of "Stackfall \\(Simple version of Stackfall\\)")
  xdotool windowactivate --sync "$w"; sleep 0.3
  # Game > Start, then a few pieces steered to both sides.
  click "$w" 24 8 0.4; click "$w" 50 30 0.8
  w=$(window_of "Stackfall \\(Simple version of Stackfall\\)")
  xdotool windowactivate --sync "$w"
  local moves=("Left Left Left" "Right Right Right" "Up Left" "Up Right Right" "Left" "Up Up")
  for m in "${moves[@]}"; do
    for key in $m; do xvfb_key "$key"; sleep 0.1; done
    for _ in $(seq 16); do xvfb_key Down; sleep 0.05; done
    sleep 0.6
  done
  sleep 0.4
  shot stackfall.png "$w"
  kill $pid
}

tallycard() {
  "$bin/Tallycard" & local pid=$!
  local w; w=$(window_of "24 points card Game\\(Stand-alone\\)")
  xdotool windowactivate --sync "$w"; sleep 0.3
  xvfb_key --window "$w" F2; sleep 1.2
  click "$w" 300 280
  xdotool type --delay 60 "1+2+3+4"; sleep 0.3
  xvfb_key Return; sleep 0.8
  local box; box=$(other_window "$w")
  shot tallycard.png "$w" ${box:+"$box"}
  kill $pid
}

source scripts/programs.sh
for program in "${GAMES_DIRS[@]}"; do
  if declare -F "$program" > /dev/null; then
    "$program"
  fi
done
