#!/bin/bash
# SPDX-FileCopyrightText: 2026 The Befehlstafel authors
# SPDX-License-Identifier: GPL-3.0-or-later
# Befehlstafel with Debian's real konsole, laid out as installed: the adapter
# lies in the program folder's terminal/, which PATH lacks, so the program
# has to put it there itself; the adapter hands the window call on to the
# konsole in /usr/bin. A click runs the command script in a real konsole
# window that stays open; the main window waits for it and takes clicks again
# once the person has closed it. Only sudo and pisi are stand-ins.
#
#   real-konsole.sh root|user
source "${BASH_SOURCE[0]%/*}/lib.sh"
source "${BASH_SOURCE[0]%/*}/befehlstafel-layout.sh"
run_mode "${1-}"
if [[ ! -x /usr/bin/konsole ]]; then
    echo "skipped: /usr/bin/konsole is missing (Debian: konsole, in scripts/packages.sh)"
    exit 77
fi
PROGRAM_DIR=/mnt/befehlstafel
ADAPTER_DIR=$PROGRAM_DIR/terminal
sandbox "$@"
# Not the konsole stand-in: this test is about the real one.
rm "$STANDIN_DIR/konsole"
start_x

export PATH="$STANDIN_DIR:/usr/bin:/bin"
unset LC_ALL LC_MESSAGES LANG
start_befehlstafel_de

# The adapter ran the permission step itself; konsole's own background mode
# never would.
script_mode() { [[ $(stat -c %a /tmp/PiSi-Skript.sh 2>/dev/null) == 755 ]]; }
wait_until 30 script_mode || die "/tmp/PiSi-Skript.sh did not become executable"

konsole_windows() { xdotool search --onlyvisible --class '^konsole$' 2>/dev/null || true; }

# open_konsole CONTROL: clicks CONTROL and prints the id of the konsole
# window that opens, after checking that it is the real konsole, a child of
# Befehlstafel (the adapter became it), running as the program's user.
open_konsole() {
    local before id pid
    before=$(konsole_windows)
    click_control "$win" "$1"
    wait_until 60 new_konsole_window "$before" || die "no konsole window opened for $1"
    id=$(new_konsole_window "$before")
    pid=$(xdotool getwindowpid "$id")
    [[ $(readlink "/proc/$pid/exe") == /usr/bin/konsole ]] ||
        die "the window belongs to $(readlink "/proc/$pid/exe"), not /usr/bin/konsole"
    [[ $(ps -o ppid= -p "$pid" | tr -d ' ') == "$app" ]] ||
        die "konsole ($pid) is not a child of Befehlstafel ($app): $(ps -o pid,ppid,args -p "$pid")"
    [[ $(ps -o uid= -p "$pid" | tr -d ' ') == "$(user_uid)" ]] ||
        die "konsole runs as uid $(ps -o uid= -p "$pid"), not $(user_uid)"
    printf '%s\n' "$id"
}

new_konsole_window() {
    local id
    for id in $(konsole_windows); do
        [[ $'\n'$1$'\n' == *$'\n'$id$'\n'* ]] && continue
        printf '%s\n' "$id"
        return 0
    done
    return 1
}

# close_konsole WINDOW: closes the window as a person would, with konsole's
# own shortcut for closing its only tab, and waits until the process is gone.
close_konsole() {
    local pid
    pid=$(xdotool getwindowpid "$1")
    focus_window "$1"
    key ctrl+shift+w
    wait_gone "$1"
    wait_until 30 befta_gone "$pid" || die "konsole ($pid) still runs after its window closed"
}

first=$(open_konsole BitBtnLI)
wait_record pisi li
# --noclose: the script has ended, and the window stays open.
sleep 1
befta_hidden "$first" && die "the konsole window closed by itself"
kill -0 "$(xdotool getwindowpid "$first")" 2>/dev/null || die "konsole ended by itself"
screenshot "$(artifact "real-konsole-$BEFTA_MODE.png")"
# konsole's title names the program, not the private folder's random name.
title=$(xdotool getwindowname "$first")
[[ $title == "Befehlstafel : "* && $title != *befehlstafel-terminal.* ]] || die "konsole's title is '$title'"
close_konsole "$first"

# The main window takes clicks again: a command that needs sudo opens a
# second konsole.
second=$(open_konsole BitBtnUR)
wait_record pisi ur
close_konsole "$second"

# Words that look like patterns reach pisi as typed, though files match them
# where Befehlstafel was started and in the home folder, where konsole would
# start by itself: the terminal starts in an empty folder of its own, which
# goes when it closes.
home=/tmp/home
[[ $BEFTA_MODE == user ]] && home=/tmp/home-nobody
touch "$BEFTA_WORK/x" "$BEFTA_WORK/mc-a" "$BEFTA_WORK/mc-b" "$home/x" "$home/mc-a" "$home/mc-b"
third=$(open_konsole BitBtnHilfe)
wait_record pisi '\?'
folder=$(readlink "/proc/$(xdotool getwindowpid "$third")/cwd")
[[ $folder == /tmp/befehlstafel-terminal.* && $(stat -c '%a %u' "$folder") == "700 $(user_uid)" ]] ||
    die "konsole runs in $folder ($(stat -c '%a %u' "$folder" 2>&1)), not in a private folder"
[[ -z $(ls -A "$folder") ]] || die "the terminal's folder is not empty: $(ls -A "$folder")"
close_konsole "$third"
wait_until 10 test ! -e "$folder" || die "the terminal's folder $folder is left after it closed"
set_package_name "$win" 'mc-*'
fourth=$(open_konsole BitBtnSR)
wait_record pisi 'sr mc-\*'
close_konsole "$fourth"
rm "$BEFTA_WORK/x" "$BEFTA_WORK/mc-a" "$BEFTA_WORK/mc-b"
[[ -z $(find /tmp -maxdepth 1 -name 'befehlstafel-terminal.*') ]] ||
    die "terminal folders are left in /tmp: $(find /tmp -maxdepth 1 -name 'befehlstafel-terminal.*')"

expect_log pisi li ur '\?' 'sr mc-\*'
expect_log sudo 'pisi ur'
[[ -z $(konsole_windows) ]] || die "a konsole window is left open"

close_window "$win"
expect_ended "$app" Befehlstafel
echo "real-konsole ($BEFTA_MODE): all checks passed"
