#!/bin/bash
# SPDX-FileCopyrightText: 2026 The Befehlstafel authors
# SPDX-License-Identifier: GPL-3.0-or-later
# Befehlstafel as a native Wayland client of KWin, as Plasma starts it: the
# window's fixed size, which KWin cannot maximise, its place in the centre,
# the prompts' titles; and while a terminal is open, input through KWin's
# fake-input protocol is dropped, never run afterwards, KWin's pings are
# answered (it never marks the window "Not Responding"), and a close
# request ends the program once the terminal is closed.
#
#   wayland-befehlstafel.sh root|user
source "${BASH_SOURCE[0]%/*}/lib.sh"
source "${BASH_SOURCE[0]%/*}/befehlstafel-layout.sh"
source "${BASH_SOURCE[0]%/*}/wayland.sh"
run_mode "${1-}"
wayland_require
sandbox "$@"
start_wayland

export PATH="$STANDIN_DIR:/usr/bin:/bin" BEFTA_SCRIPT_PATH=$STANDIN_DIR
hold_terminals
start_as_user env LANG=en_US.UTF-8 "$PROGRAM_DIR/Befehlstafel"
app=$BEFTA_STARTED
main_shown() { [[ $(wayland_window_of "$app") == *'|Befehlstafel (Befta V. 1.4)' ]]; }
wait_until 30 main_shown || die "the main window did not appear:"$'\n'"$(wayland_windows)"
wait_record konsole '--background-mode -e chmod 755 /tmp/PiSi-Skript.sh'

read -r _ _ kind cx cy cw ch fx fy fw fh ax ay maximizable resizeable _ < <(wayland_window_of "$app")
[[ $kind == native ]] || die "the main window came through Xwayland"
[[ "$cw $ch" == "838 467" ]] || die "the client size is ${cw}x$ch"
[[ $maximizable == false && $resizeable == false ]] ||
    die "KWin may maximise ($maximizable) or resize ($resizeable) the window"
centred() { (($1 - $2 <= 1 && $2 - $1 <= 1)); }
if ! centred $((2 * fx + fw)) $((2 * ${ax%.*})) || ! centred $((2 * fy + fh)) $((2 * ${ay%.*})); then
    die "the frame $fx,$fy ${fw}x$fh is not centred on $ax,$ay"
fi
kwin_script 'for (const w of windows()) if (w.pid == '"$app"') w.setMaximize(true, true);' >/dev/null
sleep 1
read -r _ _ _ _ _ cw ch _ < <(wayland_window_of "$app")
[[ "$cw $ch" == "838 467" ]] || die "KWin maximised the window to ${cw}x$ch"

# control_centre CONTROL: sets at to the control's centre on the screen.
control_centre() {
    local parent left top width height origin_x origin_y
    read -r parent left top width height <<<"${BEFTA_CONTROL[$1]}"
    read -r origin_x origin_y <<<"${BEFTA_PARENT_ORIGIN[$parent]}"
    at=($((cx + origin_x + left + width / 2)) $((cy + origin_y + top + height / 2)))
}
click() { control_centre "$1" && fake_input move "${at[@]}" click; }
tap() { control_centre "$1" && fake_input touch "${at[@]}"; }
# Linux key codes.
KEY_ESC=1 KEY_TAB=15 KEY_SPACE=57 KEY_M=50 KEY_C=46

# --- The prompts' titles ------------------------------------------------------
# dialog_caption: the caption of the program's other window, once shown.
# KWin 5 counts a Wayland dialog as a normal window.
dialog_line() {
    wayland_windows | awk -v pid="$app" '$1 == pid && !/\|Befehlstafel \(Befta V\. 1\.4\)$/ { print; exit }'
}
dialog_shown() { [[ -n $(dialog_line) ]]; }
dialog_caption() {
    wait_until 30 dialog_shown || die "no dialog appeared:"$'\n'"$(wayland_windows)"
    local line
    line=$(dialog_line)
    printf '%s\n' "${line#*|}"
}
dialog_gone() { ! dialog_shown; }
for control in BitBtnSR BitBtnLN; do
    click "$control"
    caption=$(dialog_caption)
    [[ -z $caption ]] || die "the prompt of $control has the title '$caption'"
    fake_input key $KEY_ESC
    wait_until 10 dialog_gone || die "the prompt of $control did not close on Escape: $(kwin_script 'const a = workspace.activeWindow || workspace.activeClient; print(a ? a.pid + " [" + a.caption + "]" : "none")'; tail -5 $BEFTA_WAYLAND/kwin.log)"
done
click EditPaketName
fake_input key $KEY_M key $KEY_C
click BitBtnRM
caption=$(dialog_caption)
[[ $caption == Information ]] || die "the removal question has the title '$caption'"
fake_input key $KEY_ESC
wait_until 30 dialog_gone || die "the removal question did not close on Escape"
expect_log pisi

# --- Blocked while a terminal is open -----------------------------------------
befta_has_child() { pgrep -P "$app" >/dev/null; }
befta_no_child() { ! befta_has_child; }
close_terminal() {
    touch "$BEFTA_TERMINAL_HOLD"
    wait_until 30 befta_no_child || die "the terminal did not end"
    sleep 0.3
}
not_responding() { [[ $(wayland_window_of "$app") == *'Not Responding'* ]]; }

click BitBtnLR
wait_record konsole "$(argv_line --noclose -e /tmp/./PiSi-Skript.sh 0 lr)"
# A click, a double click, Tab and Space, a tap: each would run a command.
click BitBtnLI
control_centre BitBtnUP
fake_input move "${at[@]}" click sleep 80 click
fake_input key $KEY_TAB key $KEY_SPACE
tap BitBtnLU
# KWin pings a window that is clicked, and marks it after a few seconds
# without an answer.
sleep 8
! not_responding || die "KWin marks the waiting window as not responding"
close_terminal
# A click now runs at once; the dropped input would stand before it.
click BitBtnInfo
wait_record konsole "$(argv_line --noclose -e /tmp/./PiSi-Skript.sh 0 info mc)"
close_terminal
expect_log pisi lr 'info mc'

# --- Closed while a terminal is open ------------------------------------------
rm "$BEFTA_TERMINAL_HOLD"
click BitBtnLR
wait_until 30 befta_has_child || die "the terminal for lr is not open"
kwin_script 'for (const w of windows()) if (w.pid == '"$app"') w.closeWindow();' >/dev/null
sleep 8
! not_responding || die "KWin marks the window closed while waiting as not responding"
kill -0 "$app" 2>/dev/null || die "Befehlstafel ended while its terminal was open"
main_shown || die "the main window closed while its terminal was open"
touch "$BEFTA_TERMINAL_HOLD"
expect_ended "$app" Befehlstafel
expect_log konsole \
    '--background-mode -e chmod 755 /tmp/PiSi-Skript.sh' \
    "$(argv_line --noclose -e /tmp/./PiSi-Skript.sh 0 lr)" \
    "$(argv_line --noclose -e /tmp/./PiSi-Skript.sh 0 info mc)" \
    "$(argv_line --noclose -e /tmp/./PiSi-Skript.sh 0 lr)"
echo "wayland-befehlstafel ($BEFTA_MODE): all checks passed"
