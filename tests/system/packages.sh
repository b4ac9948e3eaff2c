#!/bin/bash
# SPDX-FileCopyrightText: 2026 The Befehlstafel authors
# SPDX-License-Identifier: GPL-3.0-or-later
# scripts/packages.sh on systems without dpkg and apt-get: what the scripts
# need is looked for directly (programs, and CMake packages through a small
# configure run), what is missing is named, on Pisi Linux with the pisi line
# of Pisi's package names, and apt-get is never run. The other systems are
# made in this namespace alone: overlays on /usr and /etc take away dpkg,
# apt-get and Debian's files, and add Pisi Linux's.
#
#   packages.sh
source "${BASH_SOURCE[0]%/*}/lib.sh"
sandbox "$@"
[[ $BEFTA_OUTER_UID == 0 ]] || { echo "skipped: only root can mount the overlays on /usr and /etc"; exit 77; }
for dir in usr etc; do
    mkdir -p "/tmp/$dir/upper" "/tmp/$dir/work"
    mount -t overlay "befta-$dir" -o "lowerdir=/$dir,upperdir=/tmp/$dir/upper,workdir=/tmp/$dir/work" "/$dir" ||
        { echo "skipped: no overlay can be mounted on /$dir here"; exit 77; }
done
scripts=$BEFTA_LIB_DIR/../../scripts
export PATH=/usr/bin:/bin LC_ALL=C.UTF-8
# An apt-get that would tell if anyone called it, also after it is gone
# from the system.
cat >/mnt/apt-get <<'EOF2'
#!/bin/sh
touch /tmp/apt-get-ran
EOF2
chmod 755 /mnt/apt-get

rm -f /usr/bin/dpkg /usr/bin/dpkg-query /usr/bin/apt-get /usr/bin/apt /etc/debian_version
touch /etc/pisilinux-release

# need LIST...: runs befta_need_packages of scripts/packages.sh on the lists
# named; status to status, what it printed to said.
need() {
    local lists=("$@")
    status=0
    said=$(PATH=/usr/bin:/bin:/mnt bash -c 'set -euo pipefail; source "$0"; packages=()
        for list in "$@"; do declare -n l=$list; packages+=("${l[@]}"); done
        befta_need_packages "${packages[@]}"' "$scripts/packages.sh" "${lists[@]}" 2>&1) || status=$?
}
expect_said() {
    local part
    for part in "$@"; do
        [[ $said == *"$part"* ]] || die "the report lacks '$part':"$'\n'"$said"
    done
}
expect_not_said() {
    local part
    for part in "$@"; do
        [[ $said != *"$part"* ]] || die "the report names '$part':"$'\n'"$said"
    done
}

# Pisi Linux with everything the build and the tests need: nothing to say.
need BEFTA_BUILD_PACKAGES BEFTA_TEST_PACKAGES BEFTA_PACKAGING_PACKAGES
[[ $status == 0 && -z $said ]] || die "with everything there, status $status:"$'\n'"$said"

# A CMake package and a program gone: the configure run misses Qt 6 Widgets
# alone, and the pisi line names Pisi's package; xdotool has no Pisi name
# here and is named as what is missing.
rm -r /usr/lib/*/cmake/Qt6Widgets /usr/bin/xdotool
need BEFTA_BUILD_PACKAGES BEFTA_TEST_PACKAGES
[[ $status == 1 ]] || die "status $status with Qt 6 Widgets missing:"$'\n'"$said"
expect_said "Qt6Widgets for CMake (qt6-base-dev on Debian)" "the program xdotool (xdotool on Debian)" \
    $'On Pisi Linux, run:\n  sudo pisi it qt6-base-devel\n' "(Debian: xdotool)"
expect_not_said OpenGL xcb "apt-get install" cmake

# A fresh Pisi Linux without the build tools: scripts/run and scripts/test
# name them all and stop before anything is built.
rm /usr/bin/cmake /usr/bin/ninja
for script in run test; do
    status=0
    said=$(cd /tmp && PATH=/usr/bin:/bin:/mnt QT_QPA_PLATFORM=offscreen "$scripts/$script" 2>&1) || status=$?
    [[ $status == 1 ]] || die "scripts/$script ended with status $status:"$'\n'"$said"
    expect_said "the program cmake (cmake on Debian)" "the program ninja (ninja-build on Debian)" \
        "(No CMake package could be looked for: that needs cmake and a C++ compiler.)" \
        "  sudo pisi it cmake ninja qt6-base-devel libglvnd-devel libxcb-devel"
    expect_not_said "apt-get install" "Missing Debian packages"
done

# Neither Debian nor Pisi Linux: the list alone, no command to run.
rm /etc/pisilinux-release
need BEFTA_BUILD_PACKAGES
[[ $status == 1 ]] || die "status $status on another system:"$'\n'"$said"
expect_said "the program cmake (cmake on Debian)"
expect_not_said "pisi it" "apt-get install"

[[ ! -e /tmp/apt-get-ran ]] || die "apt-get was run"
echo "packages: all checks passed"
