#!/usr/bin/env bash
# Sets up, builds and starts one game: ./play.sh <program>, e.g. ./play.sh Snake
set -euo pipefail
cd "$(dirname "$0")"
source scripts/programs.sh
game="${1:-Lighting}"
if [[ " ${GAMES_EXES[*]} " != *" $game "* ]]; then
  echo "usage: $0 $(IFS='|'; echo "${GAMES_EXES[*]}")" >&2
  exit 2
fi
scripts/setup.sh play
# The game alone: its tests and the developer tools need packages that
# playing does not (./check.sh sets those up).
cmake -S . -B build/release -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF > /dev/null
cmake --build build/release -j2 --target "$game"
exec "build/release/bin/$game"
