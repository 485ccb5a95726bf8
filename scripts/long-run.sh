#!/usr/bin/env bash
# The long checks before a release: every random player for many more events
# and several seeds under AddressSanitizer + UndefinedBehaviorSanitizer, the
# threaded tests repeated under ThreadSanitizer, and the expression fuzzer for
# longer.
# Usage: scripts/long-run.sh [events per seed] [seeds] [fuzz seconds]
set -euo pipefail
cd "$(dirname "$0")/.."
events="${1:-50000}"
seeds="${2:-4}"
fuzz_seconds="${3:-1200}"

scripts/setup.sh
cmake -S . -B build/asan -DCMAKE_BUILD_TYPE=Debug -DGAMES_SANITIZE=address,undefined \
  -DGAMES_BUILD_BENCHMARKS=OFF > /dev/null
cmake --build build/asan -j2

export QT_QPA_PLATFORM=offscreen
export LSAN_OPTIONS="suppressions=$PWD/.ci/lsan.supp"
total=0
for player in $(find build/asan -name '*_random_player' -type f -perm -u+x | sort); do
  for seed in $(seq 1 "$seeds"); do
    echo "== $(basename "$player") seed $seed: $events events"
    RANDOM_PLAYER_SEED=$seed RANDOM_PLAYER_EVENTS=$events "$player" --gtest_brief=1
    total=$((total + events))
  done
done
echo "random players: $total events, no failure"

cmake -S . -B build/tsan -DCMAKE_BUILD_TYPE=Debug -DGAMES_SANITIZE=thread -DGAMES_PROGRAMS=slider \
  -DGAMES_BUILD_BENCHMARKS=OFF > /dev/null
cmake --build build/tsan -j2 --target toolkit_thread_tests slider_thread_tests
build/tsan/shared/tests/toolkit_thread_tests --gtest_repeat=20 --gtest_brief=1
build/tsan/slider/slider_thread_tests --gtest_repeat=20 --gtest_brief=1

if [ -f tallycard/CMakeLists.txt ]; then
  CC=clang CXX=clang++ cmake -S . -B build/fuzz -DCMAKE_BUILD_TYPE=Debug -DGAMES_BUILD_FUZZERS=ON \
    -DGAMES_PROGRAMS=tallycard -DGAMES_BUILD_BENCHMARKS=OFF > /dev/null
  cmake --build build/fuzz -j2 --target tallycard_fuzz_short tallycard_fuzz_long tallycard_fuzz_box
  # One fuzzing process per core: the long run has the machine to itself.
  scripts/fuzz.sh build/fuzz "$fuzz_seconds" "$(nproc)"
fi
