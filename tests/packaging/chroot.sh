#!/bin/bash
# SPDX-FileCopyrightText: 2026 The Befehlstafel authors
# SPDX-License-Identifier: GPL-3.0-or-later
# The Debian package built as a build daemon builds it: in a clean
# debootstrap root of this machine's Debian release, from the source
# tarball, by a normal user ("Rules-Requires-Root: no"), with
# "dpkg-buildpackage -us -uc -b". There no namespace can be had, so the unit
# tests that need a private /tmp skip; the others must run and pass, and a
# run in which all of them skipped must fail the build.
#
#   chroot.sh SOURCE_DIR WORK_DIR
#
# The root, with the build dependencies installed, is kept in WORK_DIR/root
# for the next run while the release, the mirror and the Build-Depends stay
# the same. It comes from the machine's own apt mirror (/etc/apt/sources.list
# and sources.list.d). Needs root (debootstrap, chroot) and the network.
set -uo pipefail
source_dir=$1 work=$2
here=$(cd "${BASH_SOURCE[0]%/*}" && pwd)
source "$here/../support/failures.sh"

[[ $("$here/../private-tmp" --machine-uid) == 0 ]] || { echo "skipped: debootstrap and chroot need root"; exit 77; }
# Debian puts it in /usr/sbin, which a normal user's PATH (and sudo's, on
# some systems) leaves out.
PATH=$PATH:/usr/sbin:/sbin
command -v debootstrap >/dev/null || { echo "skipped: debootstrap is missing (Debian package debootstrap)"; exit 77; }
git -C "$source_dir" rev-parse --verify -q HEAD >/dev/null \
    || { echo "skipped: the source is no git checkout, so scripts/dist cannot run"; exit 77; }
# A private mount namespace, so that the chroot's /proc leaks to no one.
[[ ${BEFTA_PRIVATE_TMP_DONE-} == 1 ]] \
    || BEFTA_PRIVATE_TMP_DONE=1 exec "$here/../private-tmp" /bin/bash "$0" "$@"

# shellcheck source=/dev/null
release=$(. /etc/os-release && echo "${VERSION_CODENAME-}")
[[ -n $release ]] || { echo "skipped: /etc/os-release names no Debian release"; exit 77; }
source "$here/mirror.sh"
mirror=$(befta_debian_mirror "$release")
[[ -n $mirror ]] || { echo "skipped: no apt source of this machine names $release"; exit 77; }

export LC_ALL=C.UTF-8 PATH=/usr/sbin:/usr/bin:/sbin:/bin TMPDIR=$work/tmp
mkdir -p "$work/tmp" || exit 1
build_depends=$(sed -n '/^Build-Depends:/,/^[^ ]/p' "$source_dir/packaging/debian/control" |
    sed '$d; s/^Build-Depends://' | tr -s ' \n' ' ')
root=$work/root
stamp="$release $mirror $build_depends"

# --- The root ----------------------------------------------------------------------
if [[ ! -f $root/.befta-stamp || $(cat "$root/.befta-stamp") != "$stamp" ]]; then
    rm -rf "$root"
    echo "debootstrap $release from $mirror into $root"
    debootstrap --variant=buildd "$release" "$root" "$mirror" >"$work/debootstrap.log" 2>&1 \
        || die "debootstrap failed; the end of $work/debootstrap.log:"$'\n'"$(tail -n 20 "$work/debootstrap.log")"
    cp /etc/resolv.conf "$root/etc/resolv.conf"
    mount -t proc proc "$root/proc"
    # shellcheck disable=SC2086 # the words of Build-Depends, as apt reads them
    chroot "$root" /usr/bin/env -i PATH=/usr/sbin:/usr/bin:/sbin:/bin DEBIAN_FRONTEND=noninteractive \
        sh -c 'apt-get update && apt-get satisfy -y --no-install-recommends "$1"' sh "$build_depends" \
        >"$work/apt.log" 2>&1 || die "installing the build dependencies failed:"$'\n'"$(tail -n 20 "$work/apt.log")"
    umount "$root/proc"
    chroot "$root" useradd --create-home --shell /bin/bash builder || die "useradd in the root failed"
    echo "$stamp" >"$root/.befta-stamp"
fi

# --- The build, as a normal user -------------------------------------------------------
tarball=$("$source_dir/scripts/dist" "$work/dist" 2>/dev/null) || die "scripts/dist failed"
tarball=${tarball%%$'\n'*}
name=$(basename "$tarball" .tar.gz)
home=$root/home/builder
rm -rf "${home:?}"/* && tar -xzf "$tarball" -C "$home" || die "the tarball does not unpack"
cp -r "$home/$name/packaging/debian" "$home/$name/debian"
chroot "$root" chown -R builder:builder /home/builder
mount -t proc proc "$root/proc" || die "cannot mount /proc in the root"
# as_builder COMMAND...: runs COMMAND in the source tree in the root, as the
# normal user, with nothing of this test's environment.
as_builder() {
    chroot --userspec=builder:builder --groups=builder "$root" /usr/bin/env -i HOME=/home/builder \
        PATH=/usr/bin:/bin LC_ALL=C.UTF-8 DEB_BUILD_OPTIONS="parallel=$(nproc)" \
        sh -c 'cd "$1" && shift && exec "$@"' sh "/home/builder/$name" "$@"
}
as_builder dpkg-buildpackage -us -uc -b >"$work/build.log" 2>&1
status=$?
log=$(cat "$work/build.log")
((status == 0)) || die "dpkg-buildpackage failed; the end of $work/build.log:"$'\n'"$(tail -n 40 <<<"$log")"
debs=("$home"/befehlstafel_*.deb)
[[ -f ${debs[0]} ]] || die "dpkg-buildpackage made no .deb"

# The tests that need no private /tmp (run through tests/test-env) ran and
# passed; the others skipped, saying why.
obj=$(cd "$home/$name" && echo obj-*)
plain=$(as_builder ctest --test-dir "$obj" -L unit -N -V |
    sed -n 's/^[0-9]*: Test command: .*test-env ".*\/test_\([a-z_]*\)"$/unit_\1/p' | sort)
passed=$(sed -n 's/^ *[0-9]*\/[0-9]* Test *#[0-9]*: \(unit_[a-z_]*\) \.* *Passed .*/\1/p' <<<"$log" | sort)
skipped=$(grep -cE '^ *[0-9]+/[0-9]+ Test +#[0-9]+: unit_[a-z_]+ \.+\*+Skipped' <<<"$log")
[[ -n $plain && $passed == "$plain" ]] \
    || die "in the root, these passed: ${passed//$'\n'/ }; these need no private /tmp: ${plain//$'\n'/ }"
grep -q '^100% tests passed' <<<"$log" || die "the unit tests did not all pass or skip:"$'\n'"$log"
echo "in the root as a normal user: $(wc -w <<<"$passed") unit tests passed, $skipped skipped"

# All skipped: the tests that need a private /tmp alone fail the run.
out=$(as_builder tests/run-ctest --test-dir "$obj" -L unit -E "^(${plain//$'\n'/|})\$" 2>&1)
status=$?
((status != 0)) || die "a run in which every test skipped passed:"$'\n'"$out"
grep -qE '^FAIL: all [0-9]+ tests skipped' <<<"$out" || die "run-ctest did not say that all tests skipped:"$'\n'"$out"
grep -q 'skipped: no private /tmp can be made here: unshare' <<<"$out" \
    || die "the skipped tests did not say why:"$'\n'"$out"
umount "$root/proc"
echo "packaging_chroot: all checks passed"
