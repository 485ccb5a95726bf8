#!/usr/bin/env bash
# Builds a Release configuration, runs every benchmark and the start-up
# comparison, and prints one table: figure | goal | measured | ratio | verdict.
# Not part of the test run: figures depend on the machine and its load.
#   tools/bench.sh [build dir] [start-up runs]
set -euo pipefail
cd "$(dirname "$0")/.."
build="${1:-build/bench}"
runs="${2:-15}"
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release -DGAMES_BUILD_BENCHMARKS=ON > /dev/null
cmake --build "$build" -j2 --target snake_bench slider_bench stackfall_bench tallycard_bench \
  bare_window startup_compare Snake Slider StackfallSimp Tallycard Lighting > /dev/null
out="$build/bench-results"
mkdir -p "$out"
export QT_QPA_PLATFORM=offscreen
for bench in snake/snake_bench slider/slider_bench stackfall/stackfall_bench tallycard/tallycard_bench; do
  name="$(basename "$bench")"
  echo "running $name" >&2
  # The slow literal-list reference is left to a run by hand.
  "$build/$bench" --benchmark_filter='-LiteralList' --benchmark_repetitions=5 \
    --benchmark_report_aggregates_only=true --benchmark_format=json > "$out/$name.json"
done
echo "running the start-up comparison" >&2
"$build/bin/startup_compare" "$runs" "$build/bin/bare_window" \
  "$build/bin/Snake" "$build/bin/Slider" "$build/bin/StackfallSimp" "$build/bin/Tallycard" \
  "$build/bin/Lighting" > "$out/startup.txt"
echo "machine: $(nproc) cores, load $(cut -d' ' -f1-3 /proc/loadavg) at the end" >&2
python3 tools/bench-table.py "$out"
