#!/usr/bin/env bash
# Sets up, builds and runs every test of the collection.
set -euo pipefail
cd "$(dirname "$0")"
scripts/setup.sh check
# Every C++ source in the repository's format.
git ls-files -z '*.cpp' '*.h' | xargs -0 clang-format --dry-run -Werror
# No game or toolkit source includes a header that only POSIX systems have.
scripts/check-portable.sh
cmake -S . -B build/debug -DCMAKE_BUILD_TYPE=Debug > /dev/null
cmake --build build/debug -j2
ctest --test-dir build/debug --output-on-failure -j2
