# shellcheck shell=bash
# SPDX-FileCopyrightText: 2026 The Befehlstafel authors
# SPDX-License-Identifier: GPL-3.0-or-later

# unmerged_root ROOT [PACKAGE...]: makes ROOT a Debian 12 root without a
# merged /usr (debootstrap minbase --no-merged-usr from the machine's own
# mirror, see ../packaging/mirror.sh) with the packages installed, and keeps
# it for the next run; it is made again when the mirror or the packages
# change. Skips (exit 77) where no mirror or no network serves. Runs as root,
# in a private mount namespace: the package install mounts /dev and /proc.
source "${BASH_SOURCE[0]%/*}/../packaging/mirror.sh"
unmerged_root() {
    local root=$1 release=bookworm mirror stamp
    shift
    command -v debootstrap >/dev/null || skip "debootstrap is missing (Debian package debootstrap)"
    mirror=$(befta_debian_mirror "$release")
    [[ -n $mirror ]] || skip "no apt source of this machine names $release"
    stamp="$release $mirror minbase no-merged-usr${*:+ with $*}"
    if [[ ! -f $root/.befta-stamp || $(cat "$root/.befta-stamp") != "$stamp" ]]; then
        rm -rf "$root" && mkdir -p "$root"
        echo "debootstrap $release (minbase, without a merged /usr) from $mirror into $root"
        debootstrap --variant=minbase --no-merged-usr "$release" "$root" "$mirror" >/tmp/debootstrap.log 2>&1 ||
            { tail -n 20 /tmp/debootstrap.log; skip "debootstrap failed (network or mirror)"; }
        if (($#)); then
            echo "apt-get install $* into $root"
            mount --rbind /dev "$root/dev" && mount -t proc proc "$root/proc" || die "no /dev or /proc in the root"
            # No service starts in the root.
            printf '#!/bin/sh\nexit 101\n' >"$root/usr/sbin/policy-rc.d" && chmod 755 "$root/usr/sbin/policy-rc.d"
            chroot "$root" /usr/bin/env -i PATH=/usr/sbin:/usr/bin:/sbin:/bin DEBIAN_FRONTEND=noninteractive \
                apt-get install -y -q --no-install-recommends "$@" >/tmp/apt.log 2>&1 ||
                { tail -n 20 /tmp/apt.log; skip "apt-get install in the root failed (network or mirror)"; }
            chroot "$root" /usr/bin/apt-get clean
            umount -R "$root/dev" "$root/proc"
        fi
        echo "$stamp" >"$root/.befta-stamp"
    fi
    [[ ! -L $root/bin && -x $root/usr/bin/stat && ! -e $root/bin/stat && -x $root/bin/readlink ]] ||
        die "the root's layout is not the unmerged one: $(ls -ld "$root/bin" "$root/bin/stat" "$root/usr/bin/stat" 2>&1)"
}
