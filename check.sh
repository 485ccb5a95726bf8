#!/usr/bin/env bash
# Sets up, builds and runs every test of the collection.
set -euo pipefail
cd "$(dirname "$0")"
scripts/setup.sh check
# Every C++ source in the repository's format, as one major version of the
# format checker lays it out.
if command -v clang-format-19 > /dev/null; then
  git ls-files -z '*.cpp' '*.h' | xargs -0 clang-format-19 --dry-run -Werror
else
  echo "check: format check skipped: clang-format-19 cannot be installed on this release"
fi
# No game or toolkit source includes a header that only POSIX systems have.
scripts/check-portable.sh
cmake -S . -B build/debug -DCMAKE_BUILD_TYPE=Debug > /dev/null
cmake --build build/debug -j2
ctest --test-dir build/debug --output-on-failure -j2
