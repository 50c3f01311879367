#!/usr/bin/env bash
# Runs a command in a fresh Debian root of another release, as on a machine of that release:
#   bash scripts/debian-root.sh trixie [--windows] [--] COMMAND...
# The root is made with debootstrap from Debian's own packages, then given everything
# install-deps installs there (with --windows, the Windows build's packages too). It is kept
# under ~/.cache/velmora/roots, one for each release and list of packages: a change of
# install-deps.sh makes a new one from the bare root, which is kept beside it.
# The project's files (those git tracks, and new ones it does not ignore) are copied into the
# root, to a folder named after the checkout's path (so that two checkouts can use one root at
# once), where COMMAND runs; the build folders there are kept between runs.
# COMMAND runs in namespaces of its own: a mount namespace, where /proc, /sys, /dev and an empty
# /tmp are mounted for it alone and go away with it; a process namespace (a screen reader that
# refuses to start beside another of its name sees only the root's, and whatever the command
# leaves running ends with it); and a network namespace with only loopback, so that its X
# servers and sockets cannot meet the host's. Nothing outside the cache is changed.
# The root's own cache folder (/root/.cache/velmora there: Qt built for Windows, fetched source)
# is a folder of the host's cache, ~/.cache/velmora/in-root/RELEASE, mounted there for the
# command: it outlives the root, which is made anew whenever install-deps.sh changes.
set -euo pipefail

usage() {
  echo "usage: debian-root.sh RELEASE [--windows] [--] COMMAND..." >&2
  exit 2
}

[ $# -ge 1 ] || usage
release=$1
shift
windows=()
if [ "${1:-}" = "--windows" ]; then
  windows=(--windows)
  shift
fi
[ "${1:-}" = "--" ] && shift
[ $# -ge 1 ] || usage
case "$release" in
  *[!a-z]* | "") echo "debian-root.sh: '$release' is not a Debian release name" >&2; exit 2 ;;
esac

if [ "$(id -u)" -ne 0 ]; then
  exec sudo -E bash "$0" "$release" "${windows[@]}" -- "$@"
fi

project=$(cd "$(dirname "$0")/.." && pwd)
cache=${XDG_CACHE_HOME:-$HOME/.cache}/velmora/roots
mkdir -p "$cache"

# Debian's own mirror, as this machine's apt reads it.
mirror() {
  local uri
  uri=$(grep -h -m1 -E '^URIs: .*/debian/?$' /etc/apt/sources.list.d/*.sources 2>/dev/null | head -1 |
    awk '{print $2}')
  if [ -z "$uri" ]; then
    uri=$(grep -h -m1 -E '^deb .*/debian/? ' /etc/apt/sources.list 2>/dev/null | awk '{print $2}')
  fi
  echo "${uri:-http://deb.debian.org/debian}"
}

base=$cache/$release-base
if [ ! -x "$base/bin/bash" ]; then
  command -v debootstrap >/dev/null || {
    apt-get update -qq && DEBIAN_FRONTEND=noninteractive apt-get install -y -qq debootstrap
  }
  rm -rf "$base.partial"
  echo "debian-root: making a bare $release root (debootstrap)"
  debootstrap --variant=minbase --include=ca-certificates,git,sudo "$release" "$base.partial" "$(mirror)"
  mv "$base.partial" "$base"
fi

flavour=linux
[ ${#windows[@]} -eq 0 ] || flavour=windows
key=$(sha256sum <"$project/scripts/install-deps.sh" | cut -c1-16)
root=$cache/$release-$flavour-$key
kept=$cache/../in-root/$release
mkdir -p "$kept"
kept=$(cd "$kept" && pwd)

# in_root ROOT COMMAND...: runs COMMAND in ROOT, in the namespaces above.
# With NETWORK=host it keeps the host's network (apt-get needs it); otherwise only loopback.
in_root() {
  local dir=$1
  shift
  local net=(-n)
  [ "${NETWORK:-}" = host ] && net=()
  cp /etc/resolv.conf "$dir/etc/resolv.conf" 2>/dev/null || true
  unshare -m -p --fork "${net[@]}" --propagation private bash -euc '
    dir=$1 net=$2 kept=$3
    shift 3
    [ -n "$net" ] || ip link set lo up
    mount -t proc proc "$dir/proc"
    mount --rbind /sys "$dir/sys"
    mount --rbind /dev "$dir/dev"
    mount -t tmpfs -o mode=1777 tmpfs "$dir/tmp"
    mkdir -p "$dir/root/.cache/velmora"
    mount --bind "$kept" "$dir/root/.cache/velmora"
    # This shell stays the namespace'"'"'s first process, which takes in orphaned processes and
    # reaps them; when it ends, the kernel ends whatever the command left running.
    status=0
    chroot "$dir" /usr/bin/env -i HOME=/root TERM="${TERM:-dumb}" CI="${CI:-}" \
      PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin "$@" || status=$?
    exit "$status"
  ' in-root "$dir" "${NETWORK:-}" "$kept" "$@"
}

if [ ! -e "$root/.velmora-ready" ]; then
  # A root made for an older list of packages is of no more use: each is some gigabytes.
  rm -rf "$cache/$release-$flavour-"*
  echo "debian-root: copying the bare root to $root"
  cp -ax "$base" "$root"
  cp "$project/scripts/install-deps.sh" "$root/root/install-deps.sh"
  echo "debian-root: installing the project's dependencies in the $release root"
  NETWORK=host in_root "$root" bash /root/install-deps.sh "${windows[@]}"
  touch "$root/.velmora-ready"
fi

# The project as it stands here, without build folders, in place of the copy of last time;
# the root's own build folders stay, so that a build there is incremental.
inside=/work/$(basename "$project")-$(printf '%s' "$project" | sha256sum | cut -c1-8)
dest=$root$inside
mkdir -p "$dest"
find "$dest" -mindepth 1 -maxdepth 1 ! -name 'build*' -exec rm -rf {} +
(cd "$project" && git ls-files -z --cached --others --exclude-standard |
  while IFS= read -r -d '' f; do [ -e "$f" ] && printf '%s\0' "$f"; done |
  tar --null -T - -cf -) | tar -xf - -C "$dest"

echo "debian-root: running in $dest"
in_root "$root" bash -c 'cd "$1" && shift && exec "$@"' run "$inside" "$@"
