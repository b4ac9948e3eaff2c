#!/bin/bash
# SPDX-FileCopyrightText: 2026 The Befehlstafel authors
# SPDX-License-Identifier: GPL-3.0-or-later
# Rootschleuse on a desktop without kdesu: the kdesu adapter at KDE 4's path
# falls back to Debian's real pkexec, which asks Debian's real polkitd on a
# system bus of this test's own. A normal user (nobody) starts Rootschleuse.
#
# polkit decides through a rule file of the test's, bound over the rule
# folders in this mount namespace; asking for a password is the desktop's
# polkit agent's part and not tried here. kdesu's installed paths are hidden
# by whiteouts in an overlay on /usr, which also holds KDE 4's kdesu path.
# The machine stays unchanged.
#
# First polkit says no: Rootschleuse ends with 0 and nothing runs as root.
# Then it says yes: Befehlstafel runs as root on the user's display, and
# closing it ends Rootschleuse with 0.
source "${BASH_SOURCE[0]%/*}/lib.sh"

skip() { echo "skipped: $*"; exit 77; }
[[ ${BEFTA_OUTER_UID:-$(machine_uid)} == 0 ]] || skip "only root can start a system bus and polkitd in a namespace"
polkitd=/usr/lib/polkit-1/polkitd
for need in /usr/bin/pkexec:pkexec "$polkitd:polkitd" /usr/bin/dbus-daemon:dbus-daemon \
    /usr/bin/dbus-send:dbus-bin; do
    [[ -x ${need%%:*} ]] || skip "${need%%:*} is missing (Debian: ${need#*:}, in scripts/packages.sh)"
done
[[ -u /usr/bin/pkexec ]] || skip "/usr/bin/pkexec is not setuid root here"

run_mode user
PROGRAM_DIR=/mnt/befehlstafel
ADAPTER_DIR=$PROGRAM_DIR/terminal
sandbox "$@"
install -D -m 755 "$BEFTA_KDESU" "$PROGRAM_DIR/kdesu/kdesu"

# --- KDE 4's path to the adapter, and no kdesu anywhere else -------------------
mkdir -p /tmp/usr/upper/lib/kde4/libexec /tmp/usr/work
ln -s "$PROGRAM_DIR/kdesu/kdesu" /tmp/usr/upper/lib/kde4/libexec/kdesu
shopt -s nullglob
for kdesu in /usr/lib/*-linux-*/libexec/kf[56]/kdesu /usr/libexec/kf[56]/kdesu \
    /usr/lib64/libexec/kf[56]/kdesu /usr/lib/kf[56]/kdesu; do
    hidden=/tmp/usr/upper/${kdesu#/usr/}
    mkdir -p "${hidden%/*}"
    mknod "$hidden" c 0 0 # an overlay's whiteout
done
shopt -u nullglob
mount -t overlay befta-usr -o lowerdir=/usr,upperdir=/tmp/usr/upper,workdir=/tmp/usr/work /usr

# --- A system bus and polkitd with the test's rules -----------------------------
# A /run of its own: the machine's may have no /run/dbus, or its bus there.
mount -t tmpfs -o mode=755 befta-run /run
mkdir -p /run/dbus /tmp/polkit-rules
mount --bind /tmp/polkit-rules /etc/polkit-1/rules.d
mount --bind /tmp/polkit-rules /usr/share/polkit-1/rules.d
dbus-daemon --system --nofork --nopidfile >/tmp/dbus.log 2>&1 &
BEFTA_PIDS+=($!)
wait_until 30 test -S /run/dbus/system_bus_socket || die "the system bus did not start: $(</tmp/dbus.log)"

polkit_running() {
    dbus-send --system --print-reply --dest=org.freedesktop.DBus / \
        org.freedesktop.DBus.NameHasOwner string:org.freedesktop.PolicyKit1 2>/dev/null |
        grep -q 'boolean true'
}
# start_polkit RESULT: polkitd answers RESULT (NO or YES) when nobody asks
# pkexec to run something as root.
start_polkit() {
    cat >/tmp/polkit-rules/50-befta.rules <<RULES
polkit.addRule(function(action, subject) {
    if (action.id == "org.freedesktop.policykit.exec" && subject.user == "nobody")
        return polkit.Result.$1;
});
RULES
    chmod 644 /tmp/polkit-rules/50-befta.rules
    "$polkitd" --no-debug >>/tmp/polkitd.log 2>&1 &
    polkit=$!
    BEFTA_PIDS+=("$polkit")
    wait_until 30 polkit_running || die "polkitd did not start: $(</tmp/polkitd.log)"
}
stop_polkit() {
    kill -TERM "$polkit"
    wait_until 10 befta_gone "$polkit" || die "polkitd did not stop"
    wait_until 10 eval '! polkit_running' || die "polkitd's name stays on the bus"
}

# Befehlstafel processes of root in this namespace (other tests run theirs).
own_ns=$(readlink /proc/$$/ns/mnt)
root_programs() {
    local entry
    for entry in /proc/[0-9]*; do
        [[ $(readlink "$entry/ns/mnt" 2>/dev/null) == "$own_ns" &&
            $(readlink "$entry/exe" 2>/dev/null) == "$PROGRAM_DIR/Befehlstafel" &&
            $(ps -o uid= -p "${entry#/proc/}" | tr -d ' ') == 0 ]] && echo "${entry#/proc/}"
    done
    return 0
}

start_x

# --- polkit says no ------------------------------------------------------------
start_polkit NO
start_as_user "$PROGRAM_DIR/Rootschleuse"
expect_ended "$BEFTA_STARTED" "Rootschleuse after polkit's no" 60
[[ -z $(root_programs) ]] || die "Befehlstafel runs as root after polkit's no"
! xdotool search --onlyvisible --name '^Befehlstafel' >/dev/null 2>&1 || die "a Befehlstafel window is shown after polkit's no"
stop_polkit

# --- polkit says yes -----------------------------------------------------------
start_polkit YES
start_as_user "$PROGRAM_DIR/Rootschleuse"
rs=$BEFTA_STARTED
win=$(wait_window '^Befehlstafel \(Befta V\. 1\.4\)$' 60)
app=$(xdotool getwindowpid "$win")
[[ $(ps -o uid= -p "$app" | tr -d ' ') == 0 ]] || die "Befehlstafel runs as uid $(ps -o uid= -p "$app")"
[[ $(readlink "/proc/$app/exe") == "$PROGRAM_DIR/Befehlstafel" ]] || die "the window belongs to $(readlink "/proc/$app/exe")"
screenshot "$(artifact pkexec-real-befehlstafel.png)"
close_window "$win"
expect_ended "$rs" Rootschleuse 30
[[ -z $(root_programs) ]] || die "Befehlstafel still runs as root"
echo "pkexec-real: all checks passed"
