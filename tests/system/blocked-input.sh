#!/bin/bash
# SPDX-FileCopyrightText: 2026 The Befehlstafel authors
# SPDX-License-Identifier: GPL-3.0-or-later
# While a terminal is open, Befehlstafel waits and takes no input: a click or
# a key given meanwhile must not run once the terminal is closed. A click
# given after that runs at once. The window stays alive meanwhile: it answers
# the window manager's ping, repaints what another window covered, and a
# close request made meanwhile ends the program once the terminal is closed.
#
#   blocked-input.sh root|user
source "${BASH_SOURCE[0]%/*}/lib.sh"
source "${BASH_SOURCE[0]%/*}/befehlstafel-layout.sh"
run_mode "${1-}"
sandbox "$@"
start_x

export PATH="$STANDIN_DIR:/usr/bin:/bin" BEFTA_SCRIPT_PATH=$STANDIN_DIR
hold_terminals
start_as_user env LANG=en_US.UTF-8 "$PROGRAM_DIR/Befehlstafel"
app=$BEFTA_STARTED
win=$(wait_window '^Befehlstafel \(Befta V\. 1\.4\)$')
wait_record konsole '--background-mode -e chmod 755 /tmp/PiSi-Skript.sh'
# With a name in the field, a stray Info would run at once, without a prompt.
set_package_name "$win" mc

# The terminal, not the program's own bus.
befta_has_child() { pgrep -x -P "$app" konsole >/dev/null; }
befta_no_child() { ! befta_has_child; }

# close_terminal: the open stand-in terminal ends, and the program's wait
# for it has returned (the program has reaped it).
close_terminal() {
    touch "$BEFTA_TERMINAL_HOLD"
    wait_until 30 befta_no_child || die "the terminal did not end"
    sleep 0.3
}

# A command: while its terminal is open, a click on another command, then
# Tab (to the next button) and Space (which would press it).
click_control "$win" BitBtnLR
wait_record konsole "$(argv_line --noclose -e /tmp/./PiSi-Skript.sh 0 lr)"
befta_has_child || die "the terminal for lr is not open"
click_control "$win" BitBtnLI
key Tab space
# Alive while it waits: a real ping is answered, and the pixels under a
# window laid over it and taken away again are drawn anew.
"$BEFTA_WINDOW_PROBE" ping "$win" 10 >/dev/null || die "the waiting window did not answer a ping"
before=$(artifact "blocked-input-$BEFTA_MODE.png")
after=$(artifact "blocked-input-uncovered-$BEFTA_MODE.png")
# The pointer leaves the window first, so that no button under it lights up
# in one picture and not in the other.
xdotool mousemove 0 0
sleep 0.5
screenshot "$before" "$win"
"$BEFTA_WINDOW_PROBE" cover "$win" 1
sleep 1
screenshot "$after" "$win"
differing=$(compare -metric AE "$before" "$after" null: 2>&1) || true
[[ $differing == 0 ]] || die "the waiting window did not repaint what was covered: $differing pixels differ, see $after"
close_terminal

# Input made now runs at once; had the queued input run, its commands would
# stand before this one.
click_control "$win" BitBtnLU
wait_record konsole "$(argv_line --noclose -e /tmp/./PiSi-Skript.sh 0 lu)"
close_terminal

# The plain terminal waits too: Space on its own button, still focused
# from the click, and a click on a command.
rm "$BEFTA_TERMINAL_HOLD"
click_control "$win" BitBtnKonsole
wait_record konsole --noclose
key space
click_control "$win" BitBtnUP
close_terminal
click_control "$win" BitBtnHilfe
wait_record konsole "$(argv_line --noclose -e /tmp/./PiSi-Skript.sh 0 '?')"
close_terminal

expect_log konsole \
    '--background-mode -e chmod 755 /tmp/PiSi-Skript.sh' \
    '--noclose -e /tmp/./PiSi-Skript.sh 0 lr' \
    '--noclose -e /tmp/./PiSi-Skript.sh 0 lu' \
    '--noclose' \
    "$(argv_line --noclose -e /tmp/./PiSi-Skript.sh 0 '?')"
expect_log pisi lr ur lu "$(argv_line '?')"
# No dialog is left open either.
for id in $(xdotool search --onlyvisible --pid "$app" 2>/dev/null); do
    [[ $id == "$win" ]] || die "a window other than the main window is open: $(xdotool getwindowname "$id")"
done

# Closed while a terminal is open, the window stays until the terminal is
# closed; then the program ends.
rm "$BEFTA_TERMINAL_HOLD"
click_control "$win" BitBtnLR
wait_until 30 befta_has_child || die "the terminal for lr is not open"
close_window "$win"
sleep 1
kill -0 "$app" 2>/dev/null || die "Befehlstafel ended while its terminal was open"
befta_hidden "$win" && die "the window closed while its terminal was open"
touch "$BEFTA_TERMINAL_HOLD"
expect_ended "$app" Befehlstafel
echo "blocked-input ($BEFTA_MODE): all checks passed"
