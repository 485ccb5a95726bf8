#!/usr/bin/env bash
# Installs a build into a staging prefix and checks what the desktop sees:
# every program's binary, desktop entry, metainfo and icons, validated with
# the standard validators.
# Usage: tools/validate-install.sh <build dir> "<program;program;...>"
set -euo pipefail
build="$1"
programs="${2:-lighting;snake;slider;stackfall;tallycard}"
stage=$(mktemp -d)
trap 'rm -rf "$stage"' EXIT
cmake --install "$build" --prefix "$stage" > /dev/null

declare -A exe=([lighting]=Lighting [snake]=Snake [slider]=Slider [stackfall]=StackfallSimp [tallycard]=Tallycard)
status=0
IFS=';' read -ra list <<< "$programs"
for program in "${list[@]}"; do
  name="${exe[$program]}"
  id="org.example.games.$name"
  [ -d "$(dirname "$0")/../$program" ] || continue
  [ -x "$stage/bin/$name" ] || { echo "missing: bin/$name"; status=1; }
  desktop="$stage/share/applications/$id.desktop"
  metainfo="$stage/share/metainfo/$id.metainfo.xml"
  desktop-file-validate "$desktop" || status=1
  grep -q "^Categories=Game;" "$desktop" || { echo "$desktop: not in the Game category"; status=1; }
  appstreamcli validate --no-net --no-color "$metainfo" > /tmp/appstream.$$ 2>&1 || { cat /tmp/appstream.$$; status=1; }
  rm -f /tmp/appstream.$$
  for size in 16 32 48 64 128 256; do
    [ -f "$stage/share/icons/hicolor/${size}x${size}/apps/$id.png" ] || { echo "missing: $size px icon of $name"; status=1; }
  done
  echo "$name: installed and valid"
done
exit $status
