#!/bin/bash
# SPDX-FileCopyrightText: 2026 The Befehlstafel authors
# SPDX-License-Identifier: GPL-3.0-or-later
# The commands that change the system reach pisi through Debian's real sudo:
# the command script's "sudo pisi ..." runs pisi as root with the words of
# the click, for root itself and for nobody, whom a sudoers rule that exists
# only in this test's mount namespace lets run it without a password. The
# terminal and pisi are stand-ins; pisi lies where sudo's secure_path finds
# it first, since sudo replaces PATH and the rest of the environment.
#
#   real-sudo.sh root|user
source "${BASH_SOURCE[0]%/*}/lib.sh"
source "${BASH_SOURCE[0]%/*}/befehlstafel-layout.sh"
run_mode "${1-}"
if [[ ! -u /usr/bin/sudo ]]; then
    echo "skipped: /usr/bin/sudo is missing or not setuid (Debian: sudo, in scripts/packages.sh)"
    exit 77
fi
sandbox "$@"
if [[ $BEFTA_OUTER_UID != 0 ]]; then
    # In a user namespace /etc/sudoers belongs to nobody, and sudo refuses it.
    echo "skipped: only root can run the real sudo in a test"
    exit 77
fi
rm "$STANDIN_DIR/sudo"

mount -t tmpfs -o mode=755 befta-sbin /usr/local/sbin
{
    echo '#!/bin/bash'
    printf '/usr/bin/id -u >>%q\n' "$BEFTA_LOG/pisi.uid"
    printf 'BEFTA_LOG=%q exec %q "$@"\n' "$BEFTA_LOG" "$STANDIN_DIR/pisi"
} >/usr/local/sbin/pisi
chmod 755 /usr/local/sbin/pisi
# pisi records as root and as the user into the same logs.
for log in pisi.log pisi.signals; do
    install -m 666 /dev/null "$BEFTA_LOG/$log"
done
mount -t tmpfs -o mode=755 befta-sudoers /etc/sudoers.d
echo 'nobody ALL=(root) NOPASSWD: /usr/local/sbin/pisi' >/etc/sudoers.d/befta
chmod 440 /etc/sudoers.d/befta
# sudo's timestamps stay in the namespace too.
[[ -d /run/sudo ]] && mount -t tmpfs -o mode=711 befta-sudo-run /run/sudo

start_x
export PATH="$STANDIN_DIR:/usr/bin:/bin"
unset LC_ALL LC_MESSAGES LANG
start_befehlstafel_de

click_control "$win" BitBtnUR
wait_record pisi ur
set_package_name "$win" mc
click_control "$win" BitBtnIT
wait_record pisi 'it mc'
# A command that only lists calls pisi directly, as the user.
click_control "$win" BitBtnLR
wait_record pisi lr

expect_log pisi ur 'it mc' lr
[[ $(cat "$BEFTA_LOG/pisi.uid") == 0$'\n'0 ]] ||
    die "pisi ran through sudo as $(tr '\n' ' ' <"$BEFTA_LOG/pisi.uid"), not as root twice"
grep -q 'sudo:' "$BEFTA_LOG/terminal.out" &&
    die "sudo complained: $(grep 'sudo:' "$BEFTA_LOG/terminal.out")"

close_window "$win"
expect_ended "$app" Befehlstafel
echo "real-sudo ($BEFTA_MODE): all checks passed"
