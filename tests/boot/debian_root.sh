#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The minimal Debian 12 root with systemd that the boot test boots a copy of: made once by
# debootstrap into CACHE_DIR/debian-12, from the Debian archives this machine's apt uses
# (main, with the updates and the security archive where apt has them), and kept. Prints
# its path.
#   debian_root.sh CACHE_DIR
set -euo pipefail
cache=$1
root=$cache/debian-12
if [ -e "$root/.complete" ]; then
    echo "$root"
    exit 0
fi

# "SITE RELEASE" of each archive of Debian 12.
mapfile -t archives < <(apt-get indextargets --format '$(SITE) $(RELEASE)' \
    'Created-By: Packages' 'Origin: Debian' 'Component: main' |
    grep -E ' bookworm(-updates|-security)?$' | sort -u)
mirror=
for archive in "${archives[@]}"; do
    [ "${archive#* }" = bookworm ] && mirror=${archive% *}
done
if [ -z "$mirror" ]; then
    echo "debian_root.sh: apt knows no archive of Debian 12 (bookworm) main; run apt-get update" >&2
    exit 1
fi

rm -rf "$root" "$root.new"
mkdir -p "$cache"
echo "debian_root.sh: debootstrap bookworm from $mirror into $root" >&2
debootstrap --variant=minbase --include=systemd,systemd-sysv,dbus bookworm "$root.new" \
    "$mirror" > "$cache/debootstrap.log" 2>&1 ||
    { tail -n 20 "$cache/debootstrap.log" >&2; exit 1; }
for archive in "${archives[@]}"; do echo "deb $archive main"; done > "$root.new/etc/apt/sources.list"
touch "$root.new/.complete"
mv "$root.new" "$root"
echo "$root"
