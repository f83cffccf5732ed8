#!/usr/bin/env bash
# Runs a command in a fresh Debian 12 root, in a fresh clone of this repository's HEAD at /src,
# as root, with nothing installed beyond Debian's minimal base: what a newcomer or CI starts from.
#   tools/fresh-debian.sh [--keep] COMMAND...     e.g. tools/fresh-debian.sh ./build.sh test
# The base is made once by debootstrap (about 80 s, 210 MB) and kept as a tarball in
# FRESH_DEBIAN_CACHE (default /var/tmp/bulwark-fresh-debian); every run unpacks a new copy.
# FILES=path... copies those host files into /tmp of the root first (a .deb to install, say);
# OUT=dir is the host folder seen as /out inside, for what a run hands back.
# Needs root (chroot, mounts), debootstrap and Debian's archive. --keep leaves the root in place
# and prints where it is.
set -euo pipefail
repo=$(git -C "$(dirname "$0")/.." rev-parse --show-toplevel)
cache="${FRESH_DEBIAN_CACHE:-/var/tmp/bulwark-fresh-debian}"
mirror="${FRESH_DEBIAN_MIRROR:-http://deb.debian.org/debian}"
keep=0
[ "${1:-}" = "--keep" ] && { keep=1; shift; }
[ $# -gt 0 ] || { sed -n '2,9p' "$0" >&2; exit 2; }
[ "$(id -u)" -eq 0 ] || { echo "fresh-debian: needs root (chroot and bind mounts)" >&2; exit 2; }
command -v debootstrap >/dev/null || { echo "fresh-debian: needs debootstrap (the package debootstrap)" >&2; exit 2; }

mkdir -p "$cache"
base="$cache/bookworm-minbase.tar"
if [ ! -f "$base" ]; then
  echo "fresh-debian: making the base root (once)" >&2
  work=$(mktemp -d "$cache/base.XXXXXX")
  debootstrap --variant=minbase bookworm "$work/root" "$mirror" >"$work/log" 2>&1 ||
    { tail -20 "$work/log" >&2; rm -rf "$work"; exit 1; }
  rm -rf "$work/root/var/cache/apt/archives/"*.deb
  tar -C "$work/root" -cf "$base.part" . && mv "$base.part" "$base"
  rm -rf "$work"
fi

root=$(mktemp -d "$cache/root.XXXXXX")
mounted=()
cleanup() {
  local i
  for ((i = ${#mounted[@]} - 1; i >= 0; i--)); do umount -R -l "${mounted[i]}" 2>/dev/null || true; done
  if [ "$keep" = 1 ]; then echo "fresh-debian: the root is kept in $root" >&2; else rm -rf "$root"; fi
}
trap cleanup EXIT
tar -C "$root" -xf "$base"
mount -t proc proc "$root/proc"
mounted+=("$root/proc")
for dir in sys dev; do  # with what is mounted below them (/dev/pts, /dev/shm)
  mount --rbind "/$dir" "$root/$dir"
  mount --make-rslave "$root/$dir"
  mounted+=("$root/$dir")
done
if [ -n "${OUT:-}" ]; then
  mkdir -p "$OUT" "$root/out"
  mount --bind "$OUT" "$root/out"
  mounted+=("$root/out")
fi
cp /etc/resolv.conf "$root/etc/resolv.conf"
git clone -q --no-hardlinks "$repo" "$root/src"
for file in ${FILES:-}; do cp "$file" "$root/tmp/"; done

# A machine that reaches the npm registry through an authority of its own names it to Node in
# NODE_EXTRA_CA_CERTS; a new machine of that kind has it too, so the root gets the same.
extra=()
if [ -n "${NODE_EXTRA_CA_CERTS:-}" ] && [ -f "$NODE_EXTRA_CA_CERTS" ]; then
  cp "$NODE_EXTRA_CA_CERTS" "$root/etc/node-extra-ca.pem"
  extra+=(NODE_EXTRA_CA_CERTS=/etc/node-extra-ca.pem)
fi

# A clean environment, as on a new machine: no host variables but the display's absence (and
# the registry's authority above).
chroot "$root" /usr/bin/env -i HOME=/root TERM="${TERM:-dumb}" LANG=C.UTF-8 "${extra[@]}" \
  PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin \
  /bin/bash -c 'cd /src && "$@"' fresh-debian "$@"
