#!/usr/bin/env bash
# Installs whatever the collection needs to build, test and run that is not
# on this Debian machine yet. Safe to run again: it installs only what is missing.
set -euo pipefail

packages=(
  build-essential cmake pkg-config
  qt6-base-dev qt6-base-dev-tools qt6-qpa-plugins libgl-dev
  googletest libgtest-dev libgmock-dev libbenchmark-dev
  clang clang-format libclang-rt-14-dev git
  fonts-liberation2 fonts-wqy-microhei fonts-dejavu-core
  xvfb xauth imagemagick x11-utils x11-xserver-utils xdotool openbox
  desktop-file-utils appstream dpkg-dev file lintian man-db
  python3 python3-pyatspi gir1.2-atspi-2.0 at-spi2-core dbus-daemon dbus-bin x11-xkb-utils
  valgrind
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

echo "setup: installing ${missing[*]}"
sudo=""
if [ "$(id -u)" -ne 0 ]; then
  sudo="sudo"
fi
export DEBIAN_FRONTEND=noninteractive
$sudo apt-get update -qq
$sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
