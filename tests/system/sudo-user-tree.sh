#!/bin/bash
# SPDX-FileCopyrightText: 2026 The Befehlstafel authors
# SPDX-License-Identifier: GPL-3.0-or-later
# scripts/test and scripts/run started through sudo in a tree of the user
# who called sudo go on as that user, in that user's home, with their
# arguments, so that root leaves no file in the tree; anywhere else they stay
# root. scripts/run stops before it builds, and says what to run, when that
# user could not reach the display because its X cookie is root's alone (as
# "sudo xvfb-run" makes it). What sudo leaves behind (SUDO_UID and the rest)
# is set by hand; the user is nobody.
#
#   sudo-user-tree.sh
source "${BASH_SOURCE[0]%/*}/lib.sh"
sandbox "$@"
[[ $BEFTA_OUTER_UID == 0 ]] || { echo "skipped: only root can go on as another user"; exit 77; }

scripts=$BEFTA_LIB_DIR/../../scripts
user=65534
home=$(getent passwd "$user" | cut -d: -f6)
sudo_env=(SUDO_UID="$user" SUDO_GID="$user" SUDO_USER=nobody)

# The user's tree, with the scripts as a clone holds them, and a folder of
# root's.
tree=/tmp/tree
mkdir -p "$tree/scripts" "$tree/common" /tmp/root-tree
cp "$scripts/run" "$scripts/packages.sh" "$tree/scripts/"
cp "$scripts/../common/installhint.sh" "$tree/common/"
# It records who runs it, with which home and arguments.
cat >"$tree/probe" <<EOF
#!/bin/bash
printf '%s %s' "\$(id -u):\$(id -g)" "\$HOME" >$BEFTA_WORK/probe
printf ' %q' "\$@" >>$BEFTA_WORK/probe
EOF
chmod 755 "$tree/probe"
chown -R "$user:$user" "$tree"

# befta_leave_root, case by case: name | folder | sudo's uid (- for none) |
# what the probe records, or "root" when the caller goes on as root.
cases=(
    "the user's tree|$tree|$user|$user:$user $home a b\\ c"
    "root's folder|/tmp/root-tree|$user|root"
    "not through sudo|$tree|-|root"
    "sudo started by root|$tree|0|root"
)
for entry in "${cases[@]}"; do
    IFS='|' read -r name folder uid expected <<<"$entry"
    rm -f "$BEFTA_WORK/probe"
    vars=()
    [[ $uid == - ]] || vars=(SUDO_UID="$uid" SUDO_GID="$uid" SUDO_USER=nobody)
    said=$(cd "$folder" && env -u SUDO_UID -u SUDO_GID -u SUDO_USER "${vars[@]}" bash -c \
        'set -euo pipefail; source "$0"; befta_leave_root --note "(a note)" "$1" a "b c"; echo "went on as $(id -u)"' \
        "$tree/scripts/packages.sh" "$tree/probe" 2>&1) || die "$name: ended with $?: $said"
    if [[ $expected == root ]]; then
        [[ $said == "went on as 0" && ! -e $BEFTA_WORK/probe ]] || fail "$name: did not stay root: $said"
        continue
    fi
    [[ $(<"$BEFTA_WORK/probe") == "$expected" ]] || fail "$name: the script ran as '$(<"$BEFTA_WORK/probe")'"
    [[ $said == "scripts/probe: started through sudo in a tree of nobody's: going on as that user."$'\n'"(a note)" ]] ||
        fail "$name: said: $said"
done

# scripts/run would only start itself again as root, for ever.
((failures == 0)) || die "$failures checks failed"

# scripts/run with a display: its cmake, which records who runs it, stands
# for the build, and an apt-get that fails would tell of an install.
mkdir -p /tmp/bin
cat >/tmp/bin/cmake <<EOF
#!/bin/bash
id -u >$BEFTA_WORK/cmake
exit 3
EOF
printf '#!/bin/sh\necho "apt-get was called" >&2\nexit 1\n' >/tmp/bin/apt-get
chmod 755 /tmp/bin/cmake /tmp/bin/apt-get
install -d -m 700 /tmp/root-x
install -d -m 755 /tmp/user-x
: >/tmp/root-x/cookie
install -m 600 -o "$user" /dev/null /tmp/user-x/cookie
# run_through_sudo XAUTHORITY: scripts/run as sudo starts it, on display
# :42 with that cookie file (empty for none); status and said to match.
run_through_sudo() {
    local -a cookie=(-u XAUTHORITY)
    [[ -z $1 ]] || cookie=(XAUTHORITY="$1")
    rm -f "$BEFTA_WORK/cmake"
    status=0
    said=$(cd / && env "${cookie[@]}" "${sudo_env[@]}" DISPLAY=:42 PATH="/tmp/bin:$PATH" \
        "$tree/scripts/run" 2>&1) || status=$?
}

run_through_sudo /tmp/root-x/cookie
[[ $status == 1 && ! -e $BEFTA_WORK/cmake ]] || die "a cookie of root's: status $status, built: $said"
[[ $said == *"(/tmp/root-x/cookie) can be read by root alone"* && $said == *"xvfb-run -a sudo scripts/run"* ]] ||
    fail "a cookie of root's: said: $said"
for cookie in /tmp/user-x/cookie ''; do
    run_through_sudo "$cookie"
    [[ $status == 3 && $(<"$BEFTA_WORK/cmake") == "$user" ]] ||
        fail "cookie '$cookie': status $status, cmake ran as $(cat "$BEFTA_WORK/cmake" 2>/dev/null): $said"
done

((failures == 0)) || die "$failures checks failed"
echo "sudo-user-tree: all checks passed"
