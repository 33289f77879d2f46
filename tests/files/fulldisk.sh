#!/bin/sh
# Runs a test binary with a small private tmpfs mounted for it, its path in TIREON_FULLDISK_DIR. Where no
# mount namespace or mount is possible the binary still runs, with TIREON_FULLDISK_SKIP saying why, so its
# tests report a skip instead of passing unseen.
# Usage: fulldisk.sh BINARY [ARGS...]
size=${TIREON_FULLDISK_SIZE:-1m}
dir=$(mktemp -d "${TMPDIR:-/tmp}/tireon-fulldisk.XXXXXX") || exit 1
trap 'rmdir "$dir" 2>/dev/null' EXIT

inner='
dir=$1; size=$2; shift 2
if mount -t tmpfs -o "size=$size,mode=0700" tmpfs "$dir" 2>/tmp/tireon-fulldisk-mount.$$; then
  rm -f /tmp/tireon-fulldisk-mount.$$
  TIREON_FULLDISK_DIR=$dir "$@"
  status=$?
  umount "$dir" 2>/dev/null
  exit $status
fi
reason=$(cat /tmp/tireon-fulldisk-mount.$$ 2>/dev/null); rm -f /tmp/tireon-fulldisk-mount.$$
TIREON_FULLDISK_SKIP="mounting a tmpfs failed: $reason" exec "$@"
'

for how in "-m" "-rm"; do
  if unshare $how true 2>/dev/null; then
    unshare $how sh -c "$inner" sh "$dir" "$size" "$@"
    exit $?
  fi
done
TIREON_FULLDISK_SKIP="no private mount namespace (unshare -m and unshare -rm both refused)" "$@"
