#!/usr/bin/env bash
# Runs the README's test command on a fresh Debian of one release, as a new
# player's or builder's machine has it: a minimal system made with
# debootstrap, this repository's committed state cloned into it, then
# ./check.sh there, every tier included.
#   scripts/fresh-debian.sh <suite> [folder] [command]
#     suite    a Debian suite: bookworm (12), trixie (13), sid (unstable)
#     folder   where the system is made, anew each run (build/fresh-<suite>)
#     command  what runs in the clone instead of ./check.sh, e.g. .ci/run
# Set GAMES_DEBIAN_MIRROR for another mirror. Needs root and debootstrap.
#
# The system runs in namespaces of its own: its processes see only each
# other (the screen reader's replace option ends every screen reader it can
# see), its mounts are its own, and the tests run with a network of their own
# that has only loopback, so that its X servers and buses cannot meet any
# others of this machine.
set -euo pipefail
cd "$(dirname "$0")/.."
suite="${1:?usage: $0 <suite> [folder]}"
folder="${2:-build/fresh-$suite}"
command="${3:-./check.sh}"
mirror="${GAMES_DEBIAN_MIRROR:-http://deb.debian.org/debian}"

if [ "$(id -u)" -ne 0 ]; then
  echo "$0: needs root (debootstrap, chroot, namespaces)" >&2
  exit 2
fi
command -v debootstrap > /dev/null || {
  echo "$0: debootstrap is missing: scripts/setup.sh check installs it" >&2
  exit 2
}

started=$SECONDS
folder="$(realpath -m "$folder")"
# A run that was broken off may leave its mounts; they end with the namespace
# that made them, so only the files are left to remove.
rm -rf --one-file-system "$folder"
mkdir -p "$folder"
root="$folder/root"

echo "== fresh-debian: debootstrap $suite"
debootstrap --variant=minbase --include=ca-certificates,git,sudo "$suite" "$root" "$mirror" > "$folder/debootstrap.log" 2>&1 || {
  tail -20 "$folder/debootstrap.log" >&2
  exit 1
}
if [ "$suite" = sid ] || [ "$suite" = unstable ]; then
  # A mirror's snapshot of unstable outlives its Release file's Valid-Until.
  echo 'Acquire::Check-Valid-Until "false";' > "$root/etc/apt/apt.conf.d/99games-snapshot"
fi
cp /etc/resolv.conf "$root/etc/resolv.conf"
# dbus-daemon wants a machine id.
[ -s "$root/etc/machine-id" ] || cat /proc/sys/kernel/random/uuid | tr -d - > "$root/etc/machine-id"

echo "== fresh-debian: the committed tree, cloned"
git clone --quiet --no-hardlinks "$PWD" "$root/root/game-collection"

# in_root <net|nonet> <command>: runs a shell command in the new system, in
# its own PID and mount namespaces.
in_root() {
  local net="$1"
  shift
  local flags=(--pid --fork --mount-proc --mount)
  [ "$net" = nonet ] && flags+=(--net)
  unshare "${flags[@]}" bash -c '
    set -e
    root="$1"; net="$2"; shift 2
    mount --make-rprivate /
    mount --rbind /dev "$root/dev"
    mount -t proc proc "$root/proc"
    mount --rbind /sys "$root/sys"
    mount -t tmpfs tmpfs "$root/tmp"
    mount -t tmpfs tmpfs "$root/run"
    mount -t tmpfs tmpfs "$root/dev/shm"
    if [ "$net" = nonet ]; then ip link set lo up; fi
    exec chroot "$root" /usr/bin/env -i HOME=/root LANG=C.UTF-8 TERM=dumb CI="${CI:-}" \
      PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin bash -c "$1"
  ' _ "$root" "$net" "$@"
}

echo "== fresh-debian: set-up on $suite"
in_root net "cd /root/game-collection && scripts/setup.sh check"
echo "== fresh-debian: $command on $suite"
in_root nonet "cd /root/game-collection && $command"
echo "== fresh-debian: $suite passed in $((SECONDS - started)) s"
rm -rf --one-file-system "$folder"
