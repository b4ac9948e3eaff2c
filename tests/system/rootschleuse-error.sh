#!/bin/bash
# SPDX-FileCopyrightText: 2026 The Befehlstafel authors
# SPDX-License-Identifier: GPL-3.0-or-later
# Rootschleuse without konsole on PATH: the error report shows the launcher's
# error. OK goes on to the otherwise unseen window "   Rootschleuse", which
# stays until it is closed; Cancel ends the program. Exit code 0 each time.
#
#   rootschleuse-error.sh root|user
source "${BASH_SOURCE[0]%/*}/lib.sh"
run_mode "${1-}"
sandbox "$@"
start_x

# The program gets a PATH on which nothing at all is found, whatever this
# machine has installed (a real konsole may be there).
empty_path=/mnt/leer
mkdir -p "$empty_path"

# error_report PID: waits for the error report of PID and checks it.
error_report() {
    local dialog
    dialog=$(wait_dialog "$1")
    [[ $(xdotool getwindowname "$dialog") == Rootschleuse ]] ||
        die "the error report is titled '$(xdotool getwindowname "$dialog")'"
    printf '%s\n' "$dialog"
}

start_as_user env PATH="$empty_path" "$PROGRAM_DIR/Rootschleuse"
rs=$BEFTA_STARTED
dialog=$(error_report "$rs")
sleep 0.5
screenshot "$(artifact "rootschleuse-error-report-$BEFTA_MODE.png")"
# Steps before the terminal calls have run: the script is there.
[[ $(wc -l </tmp/KDESU-PiSi-Skript.sh) == 11 ]] || die "the start script is not complete"

focus_window "$dialog"
key Return
wait_gone "$dialog"
win=$(wait_window '^   Rootschleuse$')
sleep 0.5
screenshot "$(artifact "rootschleuse-fenster-$BEFTA_MODE.png")"
# 400x29 at the top edge, centred across the 1280 pixels of the screen.
eval "$(xdotool getwindowgeometry --shell "$win")"
[[ $WIDTH == 400 && $HEIGHT == 29 ]] || die "the window is ${WIDTH}x$HEIGHT"
((X + WIDTH / 2 >= 630 && X + WIDTH / 2 <= 650)) || die "the window is not centred: x=$X"
((Y < 60)) || die "the window is not at the top: y=$Y"
sleep 1
kill -0 "$rs" 2>/dev/null || die "Rootschleuse ended with its window open"
close_window "$win"
expect_ended "$rs" Rootschleuse

# Cancel ends the program at once, without the window.
start_as_user env PATH="$empty_path" "$PROGRAM_DIR/Rootschleuse"
rs=$BEFTA_STARTED
dialog=$(error_report "$rs")
focus_window "$dialog"
key Escape
expect_ended "$rs" Rootschleuse 10
! xdotool search --name '^   Rootschleuse$' >/dev/null 2>&1 || die "the window showed after Cancel"
echo "rootschleuse-error ($BEFTA_MODE): all checks passed"
