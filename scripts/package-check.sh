#!/usr/bin/env bash
# Builds the Debian package, holds it to lintian (no errors, no warnings),
# installs it with dpkg, starts every program from where the package put it
# on a private X server, removes the package again and checks that nothing
# it installed is left behind. Needs root, as dpkg does.
# Usage: scripts/package-check.sh [build dir]   (default build/package)
set -euo pipefail
cd "$(dirname "$0")/.."
build="${1:-build/package}"
package=game-collection
source scripts/programs.sh
programs=("${GAMES_EXES[@]}")

echo "== Package: build"
# Only what the package holds: the programs, their manual pages and the
# package's documents, built as a player builds them, without the tests.
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF > /dev/null
cmake --build "$build" -j2
rm -f "$build"/${package}_*.deb
(cd "$build" && cpack > cpack.log) || { cat "$build/cpack.log"; exit 1; }
deb=$(ls "$build"/${package}_*_amd64.deb)
echo "$deb"

echo "== Package: relations"
# A Wayland desktop runs the games natively only with Qt's Wayland plugin.
dpkg-deb -f "$deb" Depends Recommends | grep -q 'qt6-wayland' || { echo "the package neither depends on nor recommends qt6-wayland"; exit 1; }

echo "== Package: lintian"
lintian --fail-on error,warning --display-info "$deb"

work=$(mktemp -d)
source scripts/xvfb-session.sh
trap 'xvfb_stop; rm -rf "$work"' EXIT

echo "== Package: install"
if dpkg-query -W -f='${Status}' "$package" 2> /dev/null | grep -q 'installed'; then
  echo "$package was installed before this check: purging it first"
  dpkg --purge "$package" > /dev/null
fi
dpkg-deb -c "$deb" | awk '{print $6}' | sed 's|^\./|/|; s|/$||' | grep -v '^$' | sort > "$work/contents"
# What existed before, so that directories the package shares with others
# (/usr/share/man, the icon theme) are not taken for left-overs.
while read -r path; do
  [ -e "$path" ] && echo "$path"
done < "$work/contents" > "$work/before"
dpkg -i "$deb"
status=0
while read -r path; do
  [ -e "$path" ] || { echo "not installed: $path"; status=1; }
done < "$work/contents"

echo "== Package: start every program from its installed path"
export XDG_RUNTIME_DIR="$work/runtime"
mkdir -m 700 "$XDG_RUNTIME_DIR"
unset QT_QPA_PLATFORM QT_SCALE_FACTOR
xvfb_start "$work"
for p in "${programs[@]}"; do
  exe=$(dpkg -L "$package" | grep "/$p\$" | grep -v /share/ || true)
  if [ -z "$exe" ] || [ ! -x "$exe" ]; then
    echo "$p: not installed as a program"
    status=1
    continue
  fi
  "$exe" > "$work/$p.log" 2>&1 &
  pid=$!
  if window=$(xvfb_wait_window "$pid" 30); then
    sleep 1
    if kill -0 "$pid" 2> /dev/null; then
      echo "$p: $exe shows \"$(xdotool getwindowname "$window")\""
    else
      echo "$p: $exe ended after showing its window"
      status=1
    fi
  else
    echo "$p: $exe showed no window"
    status=1
  fi
  kill "$pid" 2> /dev/null || true
  wait "$pid" 2> /dev/null || true
  if [ -s "$work/$p.log" ]; then
    echo "$p said:"
    cat "$work/$p.log"
  fi
done
xvfb_stop

echo "== Package: remove"
dpkg --purge "$package"
if dpkg-query -W -f='${Status}' "$package" 2> /dev/null | grep -q 'installed'; then
  echo "$package is still installed"
  status=1
fi
while read -r path; do
  if [ -e "$path" ] && ! grep -qxF "$path" "$work/before"; then
    echo "left behind: $path"
    status=1
  fi
done < "$work/contents"
[ $status -eq 0 ] && echo "Package: built, lintian-clean, installed, started, removed without a trace"
exit $status
