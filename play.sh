#!/usr/bin/env bash
# Sets up, builds and starts one game: ./play.sh Snake|Slider|StackfallSimp|Tallycard|Lighting
set -euo pipefail
cd "$(dirname "$0")"
game="${1:-Lighting}"
case "$game" in
  Snake|Slider|StackfallSimp|Tallycard|Lighting) ;;
  *) echo "usage: $0 Snake|Slider|StackfallSimp|Tallycard|Lighting" >&2; exit 2 ;;
esac
scripts/setup.sh
cmake -S . -B build/release -DCMAKE_BUILD_TYPE=Release -DGAMES_BUILD_BENCHMARKS=OFF > /dev/null
cmake --build build/release -j2 --target "$game"
exec "build/release/bin/$game"
