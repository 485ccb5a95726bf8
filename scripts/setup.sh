#!/usr/bin/env bash
# Installs what this Debian machine still lacks for one use of the collection.
# Safe to run again: it installs only what is missing.
# Usage: scripts/setup.sh [play|check]
#   play   what building the games and playing them needs
#   check  that and every tool the tests, checks and CI stages use (the default)
set -euo pipefail
use="${1:-check}"

# Building: a compiler, CMake and Qt's development files (Qt's CMake package
# asks for the OpenGL headers). Playing: Qt's platform plugins (X11 and
# Wayland, so that a Wayland desktop runs the games natively), and the fonts
# the games are drawn with (Arial's metric twin, a CJK face for the Chinese
# texts, a default face for the menus).
play=(
  build-essential cmake
  qt6-base-dev qt6-base-dev-tools qt6-qpa-plugins qt6-wayland libgl-dev
  fonts-liberation2 fonts-wqy-microhei fonts-dejavu-core
)
# Testing: GoogleTest, Google Benchmark, clang with libFuzzer and the format
# checker, a private X server with a window manager and an accessibility bus
# for the desktop tests, the screen reader with its speech service for the
# screen-reader tests, the Wayland compositors of the Wayland tests (weston,
# GNOME Shell's mutter, KDE's KWin with its Breeze frames), the validators of the installed files and of the
# package, valgrind for the instruction counts of the benchmarks, and
# debootstrap and iproute2 for the runs on a fresh Debian of another release. The format
# checker is one major version on every release, since another formats some
# places differently.
check=(
  pkg-config git python3
  googletest libgtest-dev libgmock-dev libbenchmark-dev
  clang libclang-rt-dev
  debootstrap iproute2
  xvfb xauth imagemagick x11-utils x11-xserver-utils xdotool openbox x11-xkb-utils
  python3-pyatspi gir1.2-atspi-2.0 at-spi2-core dbus-daemon dbus-bin
  orca speech-dispatcher
  weston gnome-shell kwin-wayland kwin-style-breeze python3-dbus gir1.2-gdkpixbuf-2.0
  desktop-file-utils appstream dpkg-dev file lintian man-db
  valgrind
)
# Wanted, and left out with a line where this release's archive lacks them.
optional=(clang-format-19)

case "$use" in
  play) packages=("${play[@]}") ;;
  check) packages=("${play[@]}" "${check[@]}" "${optional[@]}") ;;
  *)
    echo "usage: $0 [play|check]" >&2
    exit 2
    ;;
esac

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
wanted=()
for p in "${missing[@]}"; do
  if [[ " ${optional[*]} " == *" $p "* ]] && ! apt-cache show "$p" > /dev/null 2>&1; then
    echo "setup: $p is not in this release's archive; what needs it is skipped"
    continue
  fi
  wanted+=("$p")
done
$sudo apt-get install -y -qq --no-install-recommends "${wanted[@]}"
