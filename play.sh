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
scripts/setup.sh
cmake -S . -B build/release -DCMAKE_BUILD_TYPE=Release -DGAMES_BUILD_BENCHMARKS=OFF > /dev/null
cmake --build build/release -j2 --target "$game"
exec "build/release/bin/$game"
