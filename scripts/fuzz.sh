#!/usr/bin/env bash
# Runs the Tallycard fuzz targets one after another on top of their kept inputs:
# short texts against the plain reading of the rules, texts of every length the
# expression box takes, and the box's key filter and text conversion.
# Usage: scripts/fuzz.sh <fuzz build dir> [seconds in all] [processes]
# The build dir is configured with clang and -DGAMES_BUILD_FUZZERS=ON. The
# time is shared 5:3:2 among the three targets; each prints its executions.
# With more than one process (one per core, say), each target runs that many
# times side by side, each with its own scratch folder.
set -euo pipefail
cd "$(dirname "$0")/.."
build="$1"
seconds="${2:-60}"
processes="${3:-1}"
# Most of an execution's time went to the sanitizer's bookkeeping of each
# allocation (its call stack, filling it, a large quarantine to page through);
# a fault found without it replays with the full report.
export ASAN_OPTIONS="${ASAN_OPTIONS:-malloc_context_size=0:max_malloc_fill_size=0:quarantine_size_mb=16}"

# New inputs go to a scratch folder, so the kept corpora change only by hand.
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

total_runs=0
run() {
  local name="$1" share="$2" corpus="$3"
  shift 3
  local fuzzer
  fuzzer=$(find "$build" -name "$name" -type f -perm -u+x | head -n 1)
  [ -n "$fuzzer" ] || { echo "fuzz: no $name under $build" >&2; exit 1; }
  local time=$((seconds * share / 10))
  [ "$time" -ge 1 ] || time=1
  echo "== $name for ${time}s in $processes process(es)"
  local p pids=()
  for p in $(seq "$processes"); do
    mkdir -p "$scratch/$name.$p"
    # A failing input is written next to the fuzzer, where it outlives the scratch folder.
    "$fuzzer" -max_total_time="$time" -timeout=5 -rss_limit_mb=2048 -print_final_stats=1 \
      -artifact_prefix="$(dirname "$fuzzer")/" "$@" \
      "$scratch/$name.$p" "$corpus" > "$scratch/$name.$p.log" 2>&1 &
    pids+=($!)
  done
  local failed=0
  for p in $(seq "$processes"); do
    if ! wait "${pids[$((p - 1))]}"; then
      tail -n 60 "$scratch/$name.$p.log"
      failed=1
    fi
  done
  if [ "$failed" -ne 0 ]; then
    echo "fuzz: $name found a fault; the input is in the log above" >&2
    exit 1
  fi
  local runs=0 rate=0 r
  for p in $(seq "$processes"); do
    r=$(sed -n 's/^stat::number_of_executed_units: *//p' "$scratch/$name.$p.log")
    runs=$((runs + r))
    r=$(sed -n 's/^stat::average_exec_per_sec: *//p' "$scratch/$name.$p.log")
    rate=$((rate + r))
  done
  echo "$name: $runs executions, $rate per second"
  total_runs=$((total_runs + runs))
}

# Each target brings its own longest input (-max_len): the short texts, every
# length the box takes, and the box's input for that length.
run tallycard_fuzz_short 5 tallycard/fuzz/corpus -dict=tallycard/fuzz/expression.dict
run tallycard_fuzz_long 3 tallycard/fuzz/corpus -len_control=0 -dict=tallycard/fuzz/expression.dict
run tallycard_fuzz_box 2 tallycard/fuzz/corpus-box -dict=tallycard/fuzz/box.dict
echo "fuzz: $total_runs executions in all, no fault"
