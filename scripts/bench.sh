#!/usr/bin/env bash
# Builds a Release configuration, runs every benchmark and the start-up
# comparison, and prints one table: figure | goal | measured | ratio | verdict.
# The table, with when and on what it was measured, also replaces the last
# run's in docs/PERFORMANCE.md, which says what each figure means.
# Not part of the test run: figures depend on the machine and its load.
#   scripts/bench.sh [build dir] [start-up runs]
set -euo pipefail
cd "$(dirname "$0")/.."
build="${1:-build/bench}"
runs="${2:-41}"
started="$(date '+%Y-%m-%d %H:%M')"
load_at_start="$(cut -d' ' -f1 /proc/loadavg)"
# Testing on by name: a build folder configured without it has no benchmarks.
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=ON -DGAMES_BUILD_BENCHMARKS=ON > /dev/null
source scripts/programs.sh
# Every program that has benchmarks builds them as <folder>_bench in <folder>/bench.
benches=()
for dir in "${GAMES_DIRS[@]}"; do [ -d "$dir/bench" ] && benches+=("$dir/${dir}_bench"); done
targets=()
for bench in "${benches[@]}"; do targets+=("$(basename "$bench")"); done
cmake --build "$build" -j2 --target "${targets[@]}" bare_window startup_compare "${GAMES_EXES[@]}" > /dev/null
out="$build/bench-results"
mkdir -p "$out"
export QT_QPA_PLATFORM=offscreen
for bench in "${benches[@]}"; do
  name="$(basename "$bench")"
  echo "running $name" >&2
  # The slow literal-list reference is left to a run by hand.
  "$build/$bench" --benchmark_filter='-LiteralList' --benchmark_repetitions=5 \
    --benchmark_report_aggregates_only=true --benchmark_format=json > "$out/$name.json"
done
echo "running the start-up comparison" >&2
"$build/bin/startup_compare" "$runs" "$build/bin/bare_window" \
  "${GAMES_EXES[@]/#/$build/bin/}" > "$out/startup.txt"
# The instructions each program runs from launch to the end of its first
# paint report: unlike times, the same from one run to the next, whatever the
# machine's load.
if command -v valgrind > /dev/null; then
  echo "counting start-up instructions" >&2
  : > "$out/instructions.txt"
  for exe in bare_window "${GAMES_EXES[@]}"; do
    GAMES_STARTUP_PROBE=report valgrind --tool=callgrind --callgrind-out-file="$out/callgrind.$exe" \
      "$build/bin/$exe" > /dev/null 2>&1
    echo "instructions $exe $(sed -n 's/^summary: //p' "$out/callgrind.$exe")" >> "$out/instructions.txt"
  done
fi
run="$started to $(date '+%H:%M') on $(nproc) cores, load average $load_at_start at the start"
run+=" and $(cut -d' ' -f1-3 /proc/loadavg | sed 's| | / |g') at the end, the benchmarks themselves included"
python3 scripts/bench-table.py "$out" --run "$run" --into docs/PERFORMANCE.md
