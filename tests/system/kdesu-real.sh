#!/bin/bash
# SPDX-FileCopyrightText: 2026 The Befehlstafel authors
# SPDX-License-Identifier: GPL-3.0-or-later
# Rootschleuse on the desktop a user has today: Xvfb with an X cookie, KWin,
# a D-Bus session, Debian's real kdesu (in su mode) behind the kdesu adapter
# at KDE 4's path, and Debian's real konsole behind the konsole adapter. A
# normal user starts Rootschleuse and types the root password into kdesu's
# dialog, as a person would. Only pisi is a stand-in.
#
# The user and the root password exist only in this test's mount namespace:
# edited copies of /etc/passwd, /etc/shadow and /etc/group are bound over the
# real ones there, and an overlay on /usr takes KDE 4's kdesu path and the
# pisi stand-in. The machine stays unchanged.
#
# First a wrong password, then Cancel: Rootschleuse ends with 0 and nothing
# runs as root. Then the right one: Befehlstafel runs as root with its fixed
# client size, which KWin cannot maximise; a command opens a real konsole as
# root with the command script and its arguments; after that konsole is
# closed with its own shortcut the window takes clicks again; closing it ends
# Rootschleuse with 0. After each run nothing of the chain is left running.
#
#   kdesu-real.sh [wayland]
# With "wayland" the desktop is KWin's Wayland session (see wayland.sh) in
# place of Xvfb and KWin on X11: the root Befehlstafel shows through
# Xwayland there, as kdesu leaves it.
source "${BASH_SOURCE[0]%/*}/lib.sh"
source "${BASH_SOURCE[0]%/*}/befehlstafel-layout.sh"
source "${BASH_SOURCE[0]%/*}/wayland.sh"
session=${1:-x11}

skip() { echo "skipped: $*"; exit 77; }
[[ ${BEFTA_OUTER_UID:-$(machine_uid)} == 0 ]] || skip "only root can add a user and a root password in a namespace"
# KF6's on Debian 13, KF5's on Debian 12.
kdesu=/usr/lib/x86_64-linux-gnu/libexec/kf6/kdesu
[[ -x $kdesu ]] || kdesu=/usr/lib/x86_64-linux-gnu/libexec/kf5/kdesu
for need in "$kdesu:kde-cli-tools" /usr/bin/kwin_x11:kwin-x11 /usr/bin/konsole:konsole \
    /usr/bin/xauth:xauth /usr/bin/dbus-run-session:dbus-daemon /usr/bin/su:util-linux /usr/bin/perl:perl-base; do
    [[ -x ${need%%:*} ]] || skip "${need%%:*} is missing (Debian: ${need#*:}, in scripts/packages.sh)"
done
if [[ $session == wayland ]]; then
    wayland_require
    [[ -x /usr/bin/xhost ]] || skip "/usr/bin/xhost is missing (Debian: x11-xserver-utils, in scripts/packages.sh)"
fi

PROGRAM_DIR=/mnt/befehlstafel
ADAPTER_DIR=$PROGRAM_DIR/terminal
sandbox "$@"
# Besides what the test started itself, whatever kdesu left behind (kdesud
# keeps the password, and the output pipe open): every process of this mount
# namespace but the test's own shell and tests/private-tmp above it, which
# waits for the test to end.
own_ns=$(readlink /proc/$$/ns/mnt)
namespace_processes() {
    local entry pid
    for entry in /proc/[0-9]*; do
        pid=${entry#/proc/}
        [[ $pid != "$$" && $pid != "$PPID" && $pid != "$BASHPID" && $(readlink "$entry/ns/mnt" 2>/dev/null) == "$own_ns" ]] &&
            printf '%s\n' "$pid"
    done
}
stop_leftovers() {
    befta_cleanup
    local pid
    for pid in $(namespace_processes); do
        [[ $(ps -o ppid= -p "$pid" 2>/dev/null | tr -d ' ') == "$$" ]] && continue
        kill -KILL "$pid" 2>/dev/null || true
    done
}
trap stop_leftovers EXIT
rm "$STANDIN_DIR/konsole"
install -D -m 755 "$BEFTA_KDESU" "$PROGRAM_DIR/kdesu/kdesu"

# --- The user, root's password, and the overlay on /usr -----------------------
user=befta-desktop
uid=$(awk -F: 'BEGIN { u = 4711 } { taken[$3] = 1 } END { while (u in taken) u++; print u }' /etc/passwd)
password='Wurzel mit Blank&$1'
home=/tmp/home-desktop
root_home=/tmp/home-root
mkdir -p /tmp/etc "$root_home"
hash=$(BEFTA_PW=$password perl -e 'print crypt($ENV{BEFTA_PW}, q($6$beftasalt$))')
[[ $hash == '$6$'* ]] || die "no SHA-512 password hash: $hash"
# Root's home moves into the private /tmp, so that root's konsole and kdesu
# write nothing below the machine's /root.
awk -F: -v OFS=: -v home="$root_home" '$1 == "root" { $6 = home } { print }' /etc/passwd >/tmp/etc/passwd
echo "$user:x:$uid:$uid::$home:/bin/bash" >>/tmp/etc/passwd
awk -F: -v OFS=: -v hash="$hash" '$1 == "root" { $2 = hash } { print }' /etc/shadow >/tmp/etc/shadow
echo "$user:!:19000:0:99999:7:::" >>/tmp/etc/shadow
cp /etc/group /tmp/etc/group
echo "$user:x:$uid:" >>/tmp/etc/group
for file in passwd shadow group; do
    chown --reference="/etc/$file" "/tmp/etc/$file"
    chmod --reference="/etc/$file" "/tmp/etc/$file"
    mount --bind "/tmp/etc/$file" "/etc/$file"
done
install -d -m 700 -o "$uid" -g "$uid" "$home" "$home/.config" /tmp/runtime-desktop
printf '[super-user-command]\nsuper-user-command=su\n' >"$home/.config/kdesurc"
chown "$uid:$uid" "$home/.config/kdesurc"

mkdir -p /tmp/usr/upper/lib/kde4/libexec /tmp/usr/upper/bin /tmp/usr/work
ln -s "$PROGRAM_DIR/kdesu/kdesu" /tmp/usr/upper/lib/kde4/libexec/kdesu
# pisi as root's shell finds it; it records who ran it, at a fixed path since
# kdesu gives root an environment of its own.
cat >/tmp/usr/upper/bin/pisi <<STANDIN
#!/bin/bash
printf '%s %s\n' "\$(id -u)" "\$*" >>$BEFTA_LOG/pisi.log
STANDIN
chmod 755 /tmp/usr/upper/bin/pisi
mount -t overlay befta-usr -o lowerdir=/usr,upperdir=/tmp/usr/upper,workdir=/tmp/usr/work /usr

# --- X with a cookie (or KWin's Wayland session), KWin, a D-Bus session -------
if [[ $session != wayland ]]; then
    x=/tmp/befta-x
    mkdir -p "$x"
    cookie=$(od -An -N16 -tx1 /dev/urandom | tr -d ' \n')
    : >"$x/server-auth"
    xauth -q -f "$x/server-auth" add :0 . "$cookie"
    Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp -noreset -auth "$x/server-auth" \
        3>"$x/display" >"$x/xvfb.log" 2>&1 &
    BEFTA_PIDS+=($!)
    wait_until 30 test -s "$x/display" || die "Xvfb did not start: $(<"$x/xvfb.log")"
    DISPLAY=:$(<"$x/display")
    export DISPLAY XAUTHORITY=$home/.Xauthority
    : >"$XAUTHORITY"
    xauth -q -f "$XAUTHORITY" add "$DISPLAY" . "$cookie"
    chown "$uid:$uid" "$XAUTHORITY"
    # Without the cookie the server turns clients away.
    ! XAUTHORITY=/dev/null xdpyinfo >/dev/null 2>&1 || die "the X server lets clients in without the cookie"

fi
# as_desktop_user CMD...: CMD as the test user, in the background.
as_desktop_user() {
    local -a vars=(HOME="$home" USER="$user" LOGNAME="$user" SHELL=/bin/bash PATH=/usr/bin:/bin
        XDG_RUNTIME_DIR=/tmp/runtime-desktop LANG=de_DE.UTF-8 KWIN_COMPOSE=N)
    [[ -z ${DISPLAY-} ]] || vars+=(DISPLAY="$DISPLAY")
    [[ -z ${XAUTHORITY-} ]] || vars+=(XAUTHORITY="$XAUTHORITY")
    [[ -z ${BEFTA_BUS-} ]] || vars+=(DBUS_SESSION_BUS_ADDRESS="$BEFTA_BUS")
    # A sanitizer build's settings for this test (see CMakeLists.txt) hold
    # for the programs the desktop user starts too.
    [[ -z ${ASAN_OPTIONS-} ]] || vars+=(ASAN_OPTIONS="$ASAN_OPTIONS")
    # Once KWin's Wayland session is up: its socket by name in the runtime
    # folder, as a login has it.
    [[ -z ${BEFTA_XWAYLAND_DISPLAY-} ]] ||
        vars+=(WAYLAND_DISPLAY=befta-wayland XDG_SESSION_TYPE=wayland XDG_CURRENT_DESKTOP=KDE)
    env -i "${vars[@]}" setpriv --reuid="$uid" --regid="$uid" --init-groups --inh-caps=-all -- "$@" &
    BEFTA_STARTED=$!
    BEFTA_PIDS+=("$BEFTA_STARTED")
}
# One session bus for the whole desktop, like a login's.
BEFTA_BUS=
if [[ $session != wayland ]]; then
    as_desktop_user dbus-run-session -- /bin/bash -c 'echo "$DBUS_SESSION_BUS_ADDRESS" >/tmp/runtime-desktop/bus; exec sleep 600'
    wait_until 30 test -s /tmp/runtime-desktop/bus || die "no D-Bus session"
    BEFTA_BUS=$(</tmp/runtime-desktop/bus)
fi
if [[ $session == wayland ]]; then
    # wayland.sh runs the session's programs as the desktop user, on this bus.
    start_as_user() { as_desktop_user "$@"; }
    run_as_user() {
        env -i HOME="$home" PATH=/usr/bin:/bin DISPLAY="${DISPLAY-}" XDG_RUNTIME_DIR=/tmp/runtime-desktop \
            WAYLAND_DISPLAY="${WAYLAND_DISPLAY-}" DBUS_SESSION_BUS_ADDRESS="$BEFTA_BUS" \
            setpriv --reuid="$uid" --regid="$uid" --init-groups --inh-caps=-all -- "$@"
    }
    BEFTA_WAYLAND_UID=$uid BEFTA_WAYLAND_RUNTIME=/tmp/runtime-desktop
    BEFTA_BUS=unix:path=$BEFTA_WAYLAND/bus
    start_wayland
    # Xwayland lets in the desktop user's clients only; root's, as the
    # session's Xauthority cookie would, and the test's own tools.
    run_as_user xhost +si:localuser:root >/dev/null
else
    as_desktop_user kwin_x11 --replace
    wait_until 60 befta_wm_running || die "KWin did not start"
fi

# shot NAME: a picture of the screen; Xwayland's rootless screen may refuse.
shot() { screenshot "$(artifact "kdesu-real-$session-$1.png")" || [[ $session == wayland ]]; }

# kdesu_dialog: waits for kdesu's password dialog and sets dialog to it. It
# comes through X on X11, and through Xwayland where kdesu's Qt has no
# Wayland plugin (KF5's on Debian 12); with one (KF6's on Debian 13) it is a
# native Wayland window, found through KWin by its process (dialog_native=1).
# The dialog_* functions give it input either way.
kdesu_shown() {
    local pid _
    dialog=$(xdotool search --onlyvisible --classname '^kdesu$' 2>/dev/null | head -n 1) dialog_native=0
    [[ -n $dialog ]] && return 0
    [[ $session == wayland ]] || return 1
    while read -r pid _; do
        [[ $(readlink "/proc/$pid/exe" 2>/dev/null) == "$kdesu" ]] && dialog=$pid dialog_native=1 && return 0
    done < <(wayland_windows 2>/dev/null)
    return 1
}
kdesu_dialog() { wait_until 60 kdesu_shown || die "kdesu's password dialog did not appear"; }
dialog_focus() {
    if ((dialog_native)); then
        kwin_script 'for (const w of windows()) if (w.pid == '"$dialog"') {
            if ("activeWindow" in workspace) workspace.activeWindow = w; else workspace.activeClient = w; }' >/dev/null
        sleep 0.5
    else
        focus_window "$dialog"
    fi
}
dialog_type() { if ((dialog_native)); then fake_type "$1"; else type_text "$1"; fi; }
# dialog_key Return|Escape
dialog_key() {
    local -A codes=([Return]=28 [Escape]=1)
    if ((dialog_native)); then fake_input key "${codes[$1]}"; else key "$1"; fi
}
# Befehlstafel processes of root in this namespace (other tests run theirs).
root_programs() {
    local pid
    for pid in $(namespace_processes); do
        [[ $(readlink "/proc/$pid/exe" 2>/dev/null) == "$PROGRAM_DIR/Befehlstafel" &&
            $(ps -o uid= -p "$pid" | tr -d ' ') == 0 ]] && echo "$pid"
    done
    return 0
}

# Once Rootschleuse has ended, nothing that it or its chain started may be
# left: no bus (the root program has none of the desktop's, and libdbus would
# autolaunch one for the whole X session), no daemon, no konsole. What was
# there before it started stays, and so does what the desktop (KWin, its bus)
# starts meanwhile, and kdesud, kdesu's password cache, which belongs to the
# desktop.
desktop_snapshot() { desktop=" $(namespace_processes | tr '\n' ' ' || true) "; }
desktop_started() {
    local pid=$1 parent
    while parent=$(ps -o ppid= -p "$pid" 2>/dev/null | tr -d ' ') && [[ -n $parent && $parent != [01] ]]; do
        [[ $parent != "$$" && $desktop == *" $parent "* ]] && return 0
        pid=$parent
    done
    return 1
}
chain_gone() {
    local pid
    left=()
    for pid in $(namespace_processes); do
        [[ $desktop == *" $pid "* || $(readlink "/proc/$pid/exe" 2>/dev/null) == */kdesud ]] && continue
        # The user's accessibility bus, too, is the desktop's: the session
        # bus starts it for the user's own kdesu dialog (KF6's, natively on
        # Wayland), where a Plasma login has it running already. Root's
        # would be the chain's.
        if [[ $(ps -o uid= -p "$pid" 2>/dev/null | tr -d ' ') == "$uid" ]]; then
            case $(tr '\0' ' ' <"/proc/$pid/cmdline" 2>/dev/null) in
            /usr/libexec/at-spi-bus-launcher* | /usr/libexec/at-spi2-registryd* | \
                "/usr/bin/dbus-daemon --config-file=/usr/share/defaults/at-spi2/accessibility.conf "*) continue ;;
            esac
        fi
        desktop_started "$pid" || left+=("$pid")
    done
    ((${#left[@]} == 0))
}
expect_chain_gone() {
    wait_until 10 chain_gone && return 0
    local pid report=
    for pid in "${left[@]}"; do
        report+=$'\n'"  $pid (uid $(ps -o uid= -p "$pid" | tr -d ' ')): $(tr '\0' ' ' <"/proc/$pid/cmdline" 2>/dev/null)"
    done
    die "processes of the chain are left after $1:$report"
}

# --- A wrong password, then Cancel --------------------------------------------
desktop_snapshot
as_desktop_user "$PROGRAM_DIR/Rootschleuse"
rs=$BEFTA_STARTED
kdesu_dialog
sleep 1
shot dialog
dialog_focus
dialog_type "falsch"
dialog_key Return
# kdesu says so and asks again, in the same dialog.
sleep 4
kill -0 "$rs" 2>/dev/null || die "Rootschleuse ended after a wrong password"
shot wrong-password
dialog_focus
dialog_key Escape
expect_ended "$rs" "Rootschleuse after Cancel" 30
[[ -z $(root_programs) ]] || die "Befehlstafel runs as root after Cancel"
[[ ! -e $BEFTA_LOG/pisi.log ]] || die "pisi ran after Cancel"
! xdotool search --onlyvisible --name '^Befehlstafel' >/dev/null 2>&1 || die "a Befehlstafel window is shown after Cancel"

expect_chain_gone Cancel

# --- The right password --------------------------------------------------------
desktop_snapshot
as_desktop_user "$PROGRAM_DIR/Rootschleuse"
rs=$BEFTA_STARTED
kdesu_dialog
dialog_focus
dialog_type "$password"
dialog_key Return
win=$(wait_window '^Befehlstafel \(Befta V\. 1\.4\)$' 60)
wait_placed "$win"
app=$(xdotool getwindowpid "$win")
[[ $(ps -o uid= -p "$app" | tr -d ' ') == 0 ]] || die "Befehlstafel runs as uid $(ps -o uid= -p "$app")"
[[ $(readlink "/proc/$app/exe") == "$PROGRAM_DIR/Befehlstafel" ]] || die "the window belongs to $(readlink "/proc/$app/exe")"

client_size() { xwininfo -id "$win" | awk '/Width:/ { w = $2 } /Height:/ { h = $2 } END { print w "x" h }'; }
[[ $(client_size) == 838x467 ]] || die "the client size is $(client_size)"
allowed=$(xprop -id "$win" _NET_WM_ALLOWED_ACTIONS)
[[ $allowed != *MAXIMIZE* ]] || die "KWin offers to maximise: $allowed"
read -r _ right top _ < <(xprop -id "$win" _NET_FRAME_EXTENTS | sed 's/.*= //; s/,//g')
read -r wx wy < <(xwininfo -id "$win" | awk '/Absolute upper-left X:/ { x = $4 } /Absolute upper-left Y:/ { y = $4 } END { print x, y }')
if [[ $session == wayland ]]; then
    # KWin draws the title bar itself there, out of reach of X input: it is
    # asked through a script.
    kwin_script 'for (const w of windows()) if (w.pid == '"$app"') w.setMaximize(true, true);' >/dev/null
else
    # A double click on the title bar, KWin's way to maximise.
    xdotool mousemove $((wx + 419)) $((wy - top / 2)) click --repeat 2 --delay 80 1
fi
sleep 1
[[ $(client_size) == 838x467 ]] || die "the window was maximised to $(client_size)"
[[ $(xprop -id "$win" _NET_WM_STATE) != *MAXIMIZED* ]] || die "the window is marked maximised"
shot befehlstafel

konsole_windows() { xdotool search --onlyvisible --class '^konsole$' 2>/dev/null || true; }
konsole_open() { [[ -n $(konsole_windows) ]]; }
# open_konsole: clicks BitBtnLI; the window that opens must be Debian's konsole
# as root, running the command script with the command's arguments.
open_konsole() {
    local id pid
    click_control "$win" BitBtnLI
    wait_until 60 konsole_open || die "no konsole window opened"
    id=$(konsole_windows)
    id=${id%%$'\n'*}
    pid=$(xdotool getwindowpid "$id")
    [[ $(readlink "/proc/$pid/exe") == /usr/bin/konsole ]] || die "the window belongs to $(readlink "/proc/$pid/exe")"
    [[ $(ps -o uid= -p "$pid" | tr -d ' ') == 0 ]] || die "konsole runs as uid $(ps -o uid= -p "$pid")"
    # Its own name is as root's PATH found it, /bin or /usr/bin.
    local -a argv
    mapfile -d '' argv <"/proc/$pid/cmdline"
    [[ "${argv[*]:1}" == "--separate --noclose -p LocalTabTitleFormat=Befehlstafel : %n --workdir /tmp/befehlstafel-terminal."??????" -e /tmp/./PiSi-Skript.sh 0 li" ]] ||
        die "konsole runs: ${argv[*]}"
    konsole_window=$id konsole_pid=$pid
}
open_konsole
wait_record pisi '0 li'
shot konsole
focus_window "$konsole_window"
key ctrl+shift+q
wait_gone "$konsole_window"
wait_until 30 befta_gone "$konsole_pid" || die "konsole still runs after Ctrl+Shift+Q"

# The window takes clicks again.
open_konsole
two_records() { [[ $(wc -l <"$BEFTA_LOG/pisi.log") == 2 ]]; }
wait_until 30 two_records || die "the second command did not run"
expect_log pisi '0 li' '0 li'
focus_window "$konsole_window"
key ctrl+shift+q
wait_gone "$konsole_window"

# With the mouse on the title bar's close button, the rightmost one, about as
# wide as the bar is high: KWin takes Alt+F4 through kglobalaccel, which
# Debian 13 installs only with Plasma.
if [[ $session == wayland ]]; then
    kwin_script 'for (const w of windows()) if (w.pid == '"$app"') w.closeWindow();' >/dev/null
else
    xdotool mousemove $((wx + 838 + right - top / 2)) $((wy - top / 2)) click 1
fi
expect_ended "$rs" Rootschleuse 30
[[ -z $(root_programs) ]] || die "Befehlstafel still runs as root"
expect_chain_gone "the end"
echo "kdesu-real ($session): all checks passed"
