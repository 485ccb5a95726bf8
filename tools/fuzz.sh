#!/usr/bin/env bash
# Runs the expression fuzzer for a while on top of its corpus.
# Usage: tools/fuzz.sh <fuzz build dir> [seconds]
# The build dir is configured with clang and -DGAMES_BUILD_FUZZERS=ON.
set -euo pipefail
cd "$(dirname "$0")/.."
build="$1"
seconds="${2:-60}"
fuzzer=$(find "$build" -name tallycard_fuzz -type f -perm -u+x | head -n 1)
[ -n "$fuzzer" ] || { echo "fuzz: no tallycard_fuzz under $build" >&2; exit 1; }
# New inputs go to a scratch folder, so the kept corpus changes only by hand.
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
"$fuzzer" -max_total_time="$seconds" -timeout=5 -rss_limit_mb=2048 -print_final_stats=1 \
  "$scratch" tallycard/fuzz/corpus
