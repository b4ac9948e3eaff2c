#!/bin/bash
# SPDX-FileCopyrightText: 2026 The Befehlstafel authors
# SPDX-License-Identifier: GPL-3.0-or-later
# Befehlstafel through Xwayland in a KWin Wayland session, as it runs where
# Qt's Wayland plugin is missing, and as the root Befehlstafel always runs:
# the main window's frame is centred on the screen, and the help window's
# frame over the main window's, as on X11 and on native Wayland.
#
#   wayland-xwayland.sh root|user
source "${BASH_SOURCE[0]%/*}/lib.sh"
source "${BASH_SOURCE[0]%/*}/befehlstafel-layout.sh"
source "${BASH_SOURCE[0]%/*}/wayland.sh"
run_mode "${1-}"
wayland_require
sandbox "$@"
start_wayland

export PATH="$STANDIN_DIR:/usr/bin:/bin" BEFTA_SCRIPT_PATH=$STANDIN_DIR
start_as_user env LANG=en_US.UTF-8 QT_QPA_PLATFORM=xcb DISPLAY="$BEFTA_XWAYLAND_DISPLAY" \
    "$PROGRAM_DIR/Befehlstafel"
app=$BEFTA_STARTED
shown() { [[ $(wayland_windows | awk -v pid="$app" '$1 == pid' | grep -c "|$1\$") == 1 ]]; }
wait_until 30 shown 'Befehlstafel (Befta V. 1.4)' || die "the main window did not appear:"$'\n'"$(wayland_windows)"
# window_line CAPTION: the program's window of that caption.
window_line() { wayland_windows | awk -v pid="$app" '$1 == pid' | grep -F -- "|$1" | head -1; }
# frame_centre CAPTION: the centre of the window's frame, doubled (no halves).
frame_centre() {
    local fx fy fw fh
    read -r _ _ _ _ _ _ _ fx fy fw fh _ < <(window_line "$1")
    echo $((2 * fx + fw)) $((2 * fy + fh))
}
near() { (($1 - $2 <= 2 && $2 - $1 <= 2)); }

read -r _ _ kind _ _ _ _ _ _ _ _ ax ay _ < <(window_line 'Befehlstafel (Befta V. 1.4)')
[[ $kind == xwayland ]] || die "the main window is a native Wayland window"
read -r mx my < <(frame_centre 'Befehlstafel (Befta V. 1.4)')
if ! near "$mx" $((2 * ${ax%.*})) || ! near "$my" $((2 * ${ay%.*})); then
    die "the main window's frame is centred at $((mx / 2)),$((my / 2)), not at $ax,$ay"
fi

# The help window, opened with a click on its button.
win=$(DISPLAY=$BEFTA_XWAYLAND_DISPLAY run_as_user xdotool search --onlyvisible --name '^Befehlstafel \(Befta')
read -r wx wy < <(DISPLAY=$BEFTA_XWAYLAND_DISPLAY run_as_user xwininfo -id "${win%%$'\n'*}" |
    awk '/Absolute upper-left X:/ { x = $4 } /Absolute upper-left Y:/ { y = $4 } END { print x, y }')
fake_input move $((wx + 16 + 544 + 127)) $((wy + 16 + 80 + 15)) click
wait_until 30 shown 'Befehlstafel (Hilfe / Lizenz)' || die "the help window did not open:"$'\n'"$(wayland_windows)"
sleep 1
read -r hx hy < <(frame_centre 'Befehlstafel (Hilfe / Lizenz)')
if ! near "$hx" "$mx" || ! near "$hy" "$my"; then
    die "the help window's frame is centred at $((hx / 2)),$((hy / 2)), not over the main window's at $((mx / 2)),$((my / 2))"
fi

# close CAPTION: as a person closes the window, through KWin.
close() {
    kwin_script 'for (const w of windows()) if (w.pid == '"$app"' && w.caption == "'"$1"'") w.closeWindow();' >/dev/null
}
close 'Befehlstafel (Hilfe / Lizenz)'
help_gone() { ! shown 'Befehlstafel (Hilfe / Lizenz)'; }
wait_until 30 help_gone || die "the help window did not close"
close 'Befehlstafel (Befta V. 1.4)'
expect_ended "$app" Befehlstafel
echo "wayland-xwayland ($BEFTA_MODE): all checks passed"
