#!/usr/bin/env bash
# Installs a build into a staging prefix and checks what the desktop and the
# package need: every program's binary, desktop entry, metainfo, icons and
# manual page, validated with the standard validators, and the package's
# copyright and changelog.
# Usage: scripts/validate-install.sh <build dir> "<program;program;...>"
set -euo pipefail
build="$1"
source "$(dirname "$0")/programs.sh"
declare -A exe=()
for i in "${!GAMES_DIRS[@]}"; do exe[${GAMES_DIRS[$i]}]=${GAMES_EXES[$i]}; done
# The home page the About dialogs link to, which software centres show too.
home=$(sed -n 's/^GAMES_HOME_PAGE:[A-Z]*=//p' "$build/CMakeCache.txt")
programs="${2:-$(IFS=';'; echo "${GAMES_DIRS[*]}")}"
stage=$(mktemp -d)
trap 'rm -rf "$stage"' EXIT
cmake --install "$build" --prefix "$stage" > /dev/null

status=0
IFS=';' read -ra list <<< "$programs"
for program in "${list[@]}"; do
  name="${exe[$program]}"
  id="org.example.games.$name"
  [ -d "$(dirname "$0")/../$program" ] || continue
  [ -x "$stage/games/$name" ] || { echo "missing: games/$name"; status=1; }
  desktop="$stage/share/applications/$id.desktop"
  metainfo="$stage/share/metainfo/$id.metainfo.xml"
  desktop-file-validate "$desktop" || status=1
  grep -q "^Categories=Game;" "$desktop" || { echo "$desktop: not in the Game category"; status=1; }
  # Docks match an X11 window to its entry by the window's class, the program's name.
  grep -qx "StartupWMClass=$name" "$desktop" || { echo "$desktop: no StartupWMClass=$name"; status=1; }
  appstreamcli validate --no-net --no-color "$metainfo" > /tmp/appstream.$$ 2>&1 || { cat /tmp/appstream.$$; status=1; }
  rm -f /tmp/appstream.$$
  # AppStream 0.16 does not miss a home page or a developer, so look for them.
  grep -qF "<url type=\"homepage\">$home</url>" "$metainfo" || { echo "$metainfo: no home page $home"; status=1; }
  grep -qPz '<developer id="[^"]+">\s*<name>[^<]+</name>\s*</developer>' "$metainfo" \
    && grep -qE '<developer_name>[^<]+</developer_name>' "$metainfo" || { echo "$metainfo: no developer"; status=1; }
  for size in 16 32 48 64 128 256; do
    [ -f "$stage/share/icons/hicolor/${size}x${size}/apps/$id.png" ] || { echo "missing: $size px icon of $name"; status=1; }
  done
  page="$stage/share/man/man6/$name.6.gz"
  if [ -f "$page" ]; then
    gzip -t "$page" || status=1
    # groff's own complaints about the page, as lintian reports them.
    warnings=$(LC_ALL=C.UTF-8 MANROFFSEQ='' MANWIDTH=80 man --warnings -E UTF-8 -l "$page" 2>&1 > /dev/null || true)
    [ -z "$warnings" ] || { echo "$page: $warnings"; status=1; }
    zcat "$page" | grep -q "^$name \\\\- " || { echo "$page: no NAME line for $name"; status=1; }
  else
    echo "missing: manual page of $name"; status=1
  fi
  echo "$name: installed and valid"
done
doc="$stage/share/doc/game-collection"
grep -q '^Copyright: ' "$doc/copyright" 2>/dev/null || { echo "missing: copyright"; status=1; }
zcat "$doc/changelog.gz" 2>/dev/null | head -1 | grep -q '^game-collection (' || { echo "missing: changelog.gz"; status=1; }
exit $status
