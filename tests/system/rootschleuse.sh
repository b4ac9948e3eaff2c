#!/bin/bash
# SPDX-FileCopyrightText: 2026 The Befehlstafel authors
# SPDX-License-Identifier: GPL-3.0-or-later
# Rootschleuse as a person starts it: it writes the start script, makes it
# executable and runs it in a hidden terminal (the konsole stand-in execs the
# command). As root the script replaces itself with the Befehlstafel beside
# Rootschleuse, whose window then appears; as a user it hands itself to
# kdesu. Rootschleuse waits for that and ends with exit code 0.
#
#   rootschleuse.sh root|user
source "${BASH_SOURCE[0]%/*}/lib.sh"
run_mode "${1-}"
# Line 10 of the script must name this folder exactly.
PROGRAM_DIR="/mnt/Programme 'von' Befta"
sandbox "$@"
start_x

script=/tmp/KDESU-PiSi-Skript.sh
kdesu=/usr/lib/kde4/libexec/kdesu
export PATH="$STANDIN_DIR:/usr/bin:/bin"
unset LC_ALL LC_MESSAGES LANG

if [[ $BEFTA_MODE == user ]]; then
    # A recording kdesu at its fixed path, seen only inside this namespace:
    # an overlay on /usr/lib whose upper layer lies in the private /tmp.
    [[ ! -e $kdesu ]] || die "this machine has a $kdesu; the test would hide it"
    fake_kdesu
fi

# expect_script: the start script belongs to the user, is 755 and names the
# Befehlstafel beside Rootschleuse.
expect_script() {
    [[ $(stat -c '%u %a' "$script") == "$(user_uid) 755" ]] ||
        die "the start script has owner and mode $(stat -c '%u %a' "$script")"
    [[ $(sed -n 10p "$script") == "exec '/mnt/Programme '\\''von'\\'' Befta/Befehlstafel'" ]] ||
        die "line 10 of the start script is: $(sed -n 10p "$script")"
}

no_window() {
    ! xdotool search --name "$1" >/dev/null 2>&1 || die "a window /$1/ is shown"
}

start_as_user "$PROGRAM_DIR/Rootschleuse"
rs=$BEFTA_STARTED
wait_record konsole '--background-mode -e chmod 755 /tmp/KDESU-PiSi-Skript.sh'
wait_record konsole '--background-mode -e /tmp/./KDESU-PiSi-Skript.sh'

if [[ $BEFTA_MODE == root ]]; then
    win=$(wait_window '^Befehlstafel \(Befta')
    expect_script
    # Rootschleuse stays, hidden, while the program it started runs.
    sleep 1
    kill -0 "$rs" 2>/dev/null || die "Rootschleuse ended while Befehlstafel still runs"
    no_window '^   Rootschleuse$'
    close_window "$win"
    expect_ended "$rs" Rootschleuse
    echo "rootschleuse (root): all checks passed"
    exit 0
fi

expect_ended "$rs" Rootschleuse
expect_script
expect_log kdesu "$(argv_line "sh $script")"
no_window 'Befehlstafel'
no_window '^   Rootschleuse$'

# Second start, now without kdesu: the script is used as it is, and
# Rootschleuse says what is missing, then ends once the person has read it.
inode=$(stat -c %i "$script")
rm "$kdesu"
start_as_user "$PROGRAM_DIR/Rootschleuse"
rs=$BEFTA_STARTED
box=$(wait_dialog "$rs")
[[ $(xdotool getwindowname "$box") == Rootschleuse ]] ||
    die "the message is titled '$(xdotool getwindowname "$box")'"
screenshot "$(artifact "rootschleuse-ohne-kdesu.png")" "$box"
sleep 1
kill -0 "$rs" 2>/dev/null || die "Rootschleuse did not wait for the message to be read"
focus_window "$box"
key Return
expect_ended "$rs" Rootschleuse
[[ $(stat -c %i "$script") == "$inode" ]] || die "the start script was written again"
expect_log kdesu "$(argv_line "sh $script")"
no_window 'Rootschleuse'
echo "rootschleuse (user): all checks passed"
