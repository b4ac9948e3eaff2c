#!/bin/bash
# SPDX-FileCopyrightText: 2026 The Befehlstafel authors
# SPDX-License-Identifier: GPL-3.0-or-later
# The root start on a system without a merged /usr, as Pisi Linux lays it
# out, with kdesu in su mode as Pisi Linux's is: in a Debian 12 root made
# with debootstrap --no-merged-usr (see unmerged-root.sh) and Debian's real
# KF5 kdesu and konsole, a normal user starts Rootschleuse; the kdesu adapter
# at KDE 4's path hands on to real kdesu, which asks for root's password; the
# password typed into its dialog starts the root Befehlstafel, and a command
# click opens a real konsole as root. Only pisi is a stand-in.
#
# Xvfb, openbox and xdotool are the machine's; the root's /tmp is this
# namespace's private /tmp, so the programs in the root reach the X server
# through its socket there. The user, root's password and kdesu's su mode
# live in an overlay on the root's /etc, the programs in a tmpfs on its
# /opt, pisi and KDE 4's kdesu path in an overlay on its /usr: the kept root
# stays as made.
#
#   unmerged-usr-chain.sh ROOT_DIR PROGRAMS_DIR
root=$(realpath -m -- "$1") programs=$2
here=$(cd "${BASH_SOURCE[0]%/*}" && pwd)
skip() { echo "skipped: $*"; exit 77; }
[[ $("$here/../private-tmp" --machine-uid) == 0 ]] || skip "debootstrap and chroot need root"
[[ ${BEFTA_PRIVATE_TMP_DONE-} == 1 ]] ||
    BEFTA_PRIVATE_TMP_DONE=1 exec "$here/../private-tmp" /bin/bash "$0" "$@"
source "$here/lib.sh"
source "$here/befehlstafel-layout.sh"
source "$here/unmerged-root.sh"
export LC_ALL=C.UTF-8 PATH=/usr/sbin:/usr/bin:/sbin:/bin
for need in Xvfb openbox xdotool xprop xwininfo perl; do
    command -v "$need" >/dev/null || skip "$need is missing on this machine (scripts/packages.sh)"
done
unmerged_root "$root" kde-cli-tools konsole libqt6widgets6 qt6-qpa-plugins fonts-dejavu-core dbus
kdesu=/usr/lib/x86_64-linux-gnu/libexec/kf5/kdesu
[[ -x $root$kdesu && -x $root/usr/bin/konsole && -x $root/bin/su ]] ||
    die "the root lacks kdesu, konsole or su: $(ls -l "$root$kdesu" "$root/usr/bin/konsole" "$root/bin/su" 2>&1)"
trap befta_cleanup EXIT
export BEFTA_STARTED_BY=$BEFTA_TEST.$$.$SRANDOM

# --- The root's namespace-only layers -----------------------------------------
program_dir=/opt/befehlstafel
user=befta-desktop uid=4711
password='Wurzel mit Blank&$1'
layers=/tmp/befta-layers
mkdir -m 700 "$layers" && mkdir -p "$layers"/{usr,etc}/{upper,work}
mount -t overlay befta-usr -o "lowerdir=$root/usr,upperdir=$layers/usr/upper,workdir=$layers/usr/work" "$root/usr" &&
    mount -t overlay befta-etc -o "lowerdir=$root/etc,upperdir=$layers/etc/upper,workdir=$layers/etc/work" "$root/etc" ||
    skip "no overlay can be mounted here"
mount -t tmpfs -o mode=755 befta-opt "$root/opt" && mount --bind /tmp "$root/tmp" || die "no /opt or /tmp in the root"
mount --rbind /dev "$root/dev" && mount -t proc proc "$root/proc" || die "no /dev or /proc in the root"
cp -a "$programs" "$root$program_dir" && chown -R 0:0 "$root$program_dir" || die "the programs cannot be copied from $programs"
mkdir -p "$root/usr/lib/kde4/libexec"
ln -s "$program_dir/kdesu/kdesu" "$root/usr/lib/kde4/libexec/kdesu"
mkdir -m 1777 "$BEFTA_LOG"
cat >"$root/usr/bin/pisi" <<STANDIN
#!/bin/bash
printf '%s %s\n' "\$(id -u)" "\$*" >>$BEFTA_LOG/pisi.log
STANDIN
chmod 755 "$root/usr/bin/pisi"

hash=$(BEFTA_PW=$password perl -e 'print crypt($ENV{BEFTA_PW}, q($6$beftasalt$))')
[[ $hash == '$6$'* ]] || die "no SHA-512 password hash: $hash"
home=/tmp/home-desktop root_home=/tmp/home-root
# Root's home lies in the private /tmp, so that kdesu and konsole write
# nothing into the kept root.
sed -i "s|^root:x:0:0:[^:]*:[^:]*:|root:x:0:0:root:$root_home:|" "$root/etc/passwd"
sed -i "s|^root:[^:]*:|root:$hash:|" "$root/etc/shadow"
echo "$user:x:$uid:$uid::$home:/bin/bash" >>"$root/etc/passwd"
echo "$user:!:19000:0:99999:7:::" >>"$root/etc/shadow"
echo "$user:x:$uid:" >>"$root/etc/group"
mkdir -p "$root/etc/xdg"
printf '[super-user-command]\nsuper-user-command=su\n' >"$root/etc/xdg/kdesurc"
install -d -m 700 "$root_home"
install -d -m 700 -o "$uid" -g "$uid" "$home" /tmp/runtime-desktop

# --- The desktop, and the user's start -----------------------------------------
start_x
# in_root_as_user CMD...: CMD in the root as the desktop user, in the background.
in_root_as_user() {
    chroot "$root" /usr/bin/setpriv --reuid="$uid" --regid="$uid" --init-groups --inh-caps=-all -- \
        /usr/bin/env -i HOME="$home" USER="$user" LOGNAME="$user" SHELL=/bin/bash PATH=/usr/bin:/bin \
        XDG_RUNTIME_DIR=/tmp/runtime-desktop LANG=C.UTF-8 DISPLAY="$DISPLAY" \
        BEFTA_STARTED_BY="$BEFTA_STARTED_BY" "$@" &
    BEFTA_STARTED=$!
    BEFTA_PIDS+=("$BEFTA_STARTED")
}
# exe_in_root PID: the program PID runs, as the root sees it.
exe_in_root() { local exe; exe=$(readlink "/proc/$1/exe") && printf '%s\n' "${exe#"$root"}"; }
owner() { ps -o uid= -p "$1" | tr -d ' '; }

in_root_as_user "$program_dir/Rootschleuse"
rs=$BEFTA_STARTED
dialog_shown() { dialog=$(xdotool search --onlyvisible --classname '^kdesu$' 2>/dev/null | head -n 1) && [[ -n $dialog ]]; }
wait_until 60 dialog_shown || die "kdesu's password dialog did not appear"
dialog_pid=$(xdotool getwindowpid "$dialog")
[[ $(exe_in_root "$dialog_pid") == "$kdesu" && $(owner "$dialog_pid") == "$uid" ]] ||
    die "the dialog belongs to $(exe_in_root "$dialog_pid"), uid $(owner "$dialog_pid")"
sleep 1
screenshot "$(artifact unmerged-usr-chain-dialog.png)"
focus_window "$dialog"
type_text "$password"
key Return

win=$(wait_window '^Befehlstafel \(Befta V\. 1\.4\)$' 60)
app=$(xdotool getwindowpid "$win")
[[ $(owner "$app") == 0 ]] || die "Befehlstafel runs as uid $(owner "$app")"
[[ $(exe_in_root "$app") == "$program_dir/Befehlstafel" ]] || die "the window belongs to $(exe_in_root "$app")"
screenshot "$(artifact unmerged-usr-chain-befehlstafel.png)"

konsole_windows() { xdotool search --onlyvisible --class '^konsole$' 2>/dev/null || true; }
konsole_open() { [[ -n $(konsole_windows) ]]; }
click_control "$win" BitBtnLI
wait_until 60 konsole_open || die "no konsole window opened"
konsole_window=$(konsole_windows)
konsole_window=${konsole_window%%$'\n'*}
konsole_pid=$(xdotool getwindowpid "$konsole_window")
[[ $(exe_in_root "$konsole_pid") == /usr/bin/konsole ]] || die "the window belongs to $(exe_in_root "$konsole_pid")"
[[ $(owner "$konsole_pid") == 0 ]] || die "konsole runs as uid $(owner "$konsole_pid")"
wait_record pisi '0 li'
screenshot "$(artifact unmerged-usr-chain-konsole.png)"
focus_window "$konsole_window"
key ctrl+shift+q
wait_gone "$konsole_window"
wait_until 30 befta_gone "$konsole_pid" || die "konsole still runs after Ctrl+Shift+Q"

close_window "$win"
expect_ended "$rs" Rootschleuse 30
expect_log pisi '0 li'
echo "unmerged-usr-chain: all checks passed"
