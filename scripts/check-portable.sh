#!/usr/bin/env bash
# Fails when a game or the toolkit includes a header of one operating system.
# The games and the toolkit build on every system Qt runs on, with C++20 and
# Qt alone; benchmarks, fuzzers, tests and developer tools may use more.
#
# Looked at: the sources directly in each program's folder (scripts/programs.txt),
# shared/toolkit/ and the About dialog (shared/UnitFormAbout.*).
#
# Refused, in #include <...> or "...":
#   POSIX and Unix: unistd.h fcntl.h poll.h pthread.h sched.h semaphore.h
#     spawn.h dlfcn.h dirent.h termios.h pwd.h grp.h syslog.h strings.h
#     libgen.h glob.h fnmatch.h netdb.h, and sys/ netinet/ arpa/ linux/
#   Windows and macOS: windows.h winsock2.h io.h direct.h, and mach/
# Allowed: the C and C++ standard headers, signal.h and time.h among them.
# Only headers are looked at: what POSIX adds to a standard header (such as
# clock_gettime in time.h) passes this check and is left to review.
#   scripts/check-portable.sh
set -uo pipefail
cd "$(dirname "$0")/.." || exit 2
source scripts/programs.sh

shopt -s nullglob
sources=()
for dir in "${GAMES_DIRS[@]}"; do
  sources+=("$dir"/*.cpp "$dir"/*.h)
done
sources+=(shared/toolkit/*.cpp shared/toolkit/*.h shared/UnitFormAbout.*)

header='(unistd|fcntl|poll|pthread|sched|semaphore|spawn|dlfcn|dirent|termios|pwd|grp|syslog|strings|libgen|glob|fnmatch|netdb|windows|winsock2|io|direct)\.h|(sys|netinet|arpa|linux|mach)/[A-Za-z0-9_/]+\.h'
pattern="^[[:space:]]*#[[:space:]]*include[[:space:]]*[<\"]($header)[>\"]"

found="$(grep -HniE "$pattern" -- "${sources[@]}")"
status=$?
if [ "$status" -eq 0 ]; then
  echo "$found"
  echo "check-portable: the files above include a header that not every system has" >&2
  exit 1
fi
[ "$status" -eq 1 ] || { echo "check-portable: could not read the sources" >&2; exit 2; }
echo "check-portable: ok (${#sources[@]} files)"
