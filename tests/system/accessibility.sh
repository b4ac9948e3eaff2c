#!/bin/bash
# SPDX-FileCopyrightText: 2026 The Befehlstafel authors
# SPDX-License-Identifier: GPL-3.0-or-later
# What a screen reader meets: Befehlstafel on a real accessibility bus
# (at-spi2-core), read and used through it by accessibility.py (pyatspi) in
# German, English and Dutch. Nothing the script does runs a command.
#
#   accessibility.sh root|user [wayland|xwayland]
# With "wayland" Befehlstafel is a native client of KWin's Wayland session
# (see wayland.sh), where Qt's Wayland plugin, not its X11 one, reaches the
# bus; with "xwayland" it shows through Xwayland there, as without that plugin.
source "${BASH_SOURCE[0]%/*}/lib.sh"
source "${BASH_SOURCE[0]%/*}/wayland.sh"
run_mode "${1-}"
session=${2:-x11}
[[ $session == x11 ]] || wayland_require
for need in /usr/libexec/at-spi-bus-launcher dbus-daemon; do
    command -v "$need" >/dev/null || { echo "skipped: $need is not installed (at-spi2-core, dbus)"; exit 77; }
done
/usr/bin/python3 -c 'import pyatspi' 2>/dev/null || { echo "skipped: python3-pyatspi is not installed"; exit 77; }
sandbox "$@"
if [[ $session == x11 ]]; then start_x; else start_wayland; fi

export PATH="$STANDIN_DIR:/usr/bin:/bin"
unset LC_ALL LC_MESSAGES LANG
# Copies, since nobody may not reach the tree.
install -m 644 "$BEFTA_LIB_DIR/accessibility.py" /mnt/accessibility.py

# A session bus of the test's own, and on it the accessibility bus with its
# registry, as a desktop session starts them. Each is stopped at the end; the
# registry ends with its bus. The Wayland session has its bus already.
dir=/tmp/befta-a11y
mkdir -p "$dir"
if [[ $session == x11 ]]; then
    start_as_user dbus-daemon --session --nofork --print-address=3 3>"$dir/address" 2>"$dir/dbus.log"
    wait_until 10 test -s "$dir/address" || die "the session bus did not start: $(<"$dir/dbus.log")"
    DBUS_SESSION_BUS_ADDRESS=$(head -n 1 "$dir/address")
    export DBUS_SESSION_BUS_ADDRESS
fi
start_as_user /usr/libexec/at-spi-bus-launcher --launch-immediately 2>"$dir/launcher.log"
a11y_bus_up() {
    run_as_user dbus-send --session --print-reply --dest=org.freedesktop.DBus / \
        org.freedesktop.DBus.NameHasOwner string:org.a11y.Bus 2>/dev/null | grep -q 'boolean true'
}
wait_until 10 a11y_bus_up || die "the accessibility bus did not start: $(<"$dir/launcher.log")"

platform=()
[[ $session != xwayland ]] || platform=(QT_QPA_PLATFORM=xcb)
start_as_user env LANG=de_DE.UTF-8 QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 "${platform[@]}" "$PROGRAM_DIR/Befehlstafel"
app=$BEFTA_STARTED
if [[ $session != x11 ]]; then
    kind=native
    [[ $session == wayland ]] || kind=xwayland
    main_shown() { [[ $(wayland_window_of "$app") == *" $kind "*'|Befehlstafel (Befta V. 1.4)' ]]; }
    wait_until 30 main_shown || die "no $kind main window appeared:"$'\n'"$(wayland_windows)"
else
    win=$(wait_window '^Befehlstafel \(Befta V\. 1\.4\)$')
fi
run_as_user python3 /mnt/accessibility.py || die "accessibility.py found a fault"

# Only the switches' permission steps ran: no prompt or question let a
# command through.
chmod_line='--background-mode -e chmod 755 /tmp/PiSi-Skript.sh'
expect_log konsole "$chmod_line" "$chmod_line" "$chmod_line" "$chmod_line"
expect_log pisi
close_main() {
    if [[ $session != x11 ]]; then
        kwin_script 'for (const w of windows()) if (w.pid == '"$app"') w.closeWindow();' >/dev/null
    else
        close_window "$win"
    fi
}
close_main
# Once in about sixty runs on a loaded machine, the first close request
# after the accessibility actions has not taken effect; it is said, with a
# picture of the screen, and asked once more.
if ! wait_until 10 befta_gone "$app"; then
    shot=$(artifact "close-again-$BEFTA_MODE-$session.png")
    screenshot "$shot" 2>/dev/null || true
    echo "note: Befehlstafel still runs 10 s after its close request; asking again (screen: $shot)" >&2
    [[ $session == x11 ]] || echo "its windows then:"$'\n'"$(wayland_windows | awk -v pid="$app" '$1 == pid')" >&2
    close_main
fi
expect_ended "$app" Befehlstafel
echo "accessibility ($BEFTA_MODE, $session): all checks passed"
