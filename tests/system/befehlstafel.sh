#!/bin/bash
# SPDX-FileCopyrightText: 2026 The Befehlstafel authors
# SPDX-License-Identifier: GPL-3.0-or-later
# Befehlstafel as a person uses it: the program starts under X with the
# stand-ins first on PATH, writes its command script and makes it executable,
# and each click or answer to a dialog runs the script in a "terminal" with
# the expected arguments, which hands them to pisi (through sudo where the
# command needs rights).
#
#   befehlstafel.sh root|user
source "${BASH_SOURCE[0]%/*}/lib.sh"
source "${BASH_SOURCE[0]%/*}/befehlstafel-layout.sh"
run_mode "${1-}"
# A blank in a PATH folder must not matter to anyone.
STANDIN_DIR="/mnt/stand ins"
sandbox "$@"
start_x

tmp_before=$(ls -A /tmp)
export PATH="$STANDIN_DIR:/usr/bin:/bin"
unset LC_ALL LC_MESSAGES LANG
# The script may start no program but the stand-ins (see standins/konsole).
export BEFTA_SCRIPT_PATH=$STANDIN_DIR
start_befehlstafel_de

script_mode() { [[ $(stat -c %a /tmp/PiSi-Skript.sh 2>/dev/null) == "$1" ]]; }
wait_until 30 script_mode 755 ||
    die "/tmp/PiSi-Skript.sh should have mode 755: $(stat -c %a /tmp/PiSi-Skript.sh 2>&1)"
[[ $(stat -c %u /tmp/PiSi-Skript.sh) == "$(user_uid)" ]] || die "the script belongs to the wrong user"
wait_record konsole '--background-mode -e chmod 755 /tmp/PiSi-Skript.sh'
screenshot "$(artifact "befehlstafel-de-$BEFTA_MODE.png")" "$win"

# expect_run ARG...: the terminal ran the script with these arguments, and it
# has ended (so the main window takes input again).
runs=0
scripts_ended() { [[ $(grep -c '^Ende PiSi-Skript' "$BEFTA_LOG/terminal.out" 2>/dev/null) == "$1" ]]; }
expect_run() {
    runs=$((runs + 1))
    wait_record konsole "$(argv_line --noclose -e /tmp/./PiSi-Skript.sh "$@")"
    wait_until 30 scripts_ended "$runs" ||
        die "script run $runs did not end; the terminal shows:"$'\n'"$(cat "$BEFTA_LOG/terminal.out" 2>/dev/null)"
}

# expect_title WINDOW TITLE: the title the window manager gets (both title
# properties), which on X11 is not always the one the program set.
expect_title() {
    local value=\"$2\" expected
    [[ -n $2 ]] || value=  # xprop shows an empty text without quotes
    expected=$(printf '_NET_WM_NAME = %s\nWM_NAME = %s' "$value" "$value")
    [[ $(xprop -id "$1" -notype _NET_WM_NAME WM_NAME) == "$expected" ]] ||
        die "window $1 should be titled '$2':"$'\n'"$(xprop -id "$1" _NET_WM_NAME WM_NAME)"
}

# answer_dialog TEXT KEY [TITLE]: answers the next dialog of the program,
# after checking its title when TITLE is given.
answer_dialog() {
    local dialog
    dialog=$(wait_dialog "$app" "$win")
    [[ $# -lt 3 ]] || expect_title "$dialog" "$3"
    focus_window "$dialog"
    [[ -z $1 ]] || type_text "$1"
    key "$2"
    wait_gone "$dialog"
}

set_package_name "$win" mc
click_control "$win" BitBtnIT
expect_run 1 it mc
click_control "$win" BitBtnLI
expect_run 0 li
# The field still holds mc.
click_control "$win" BitBtnREINSTALL
expect_run 1 it mc --reinstall
# Two words are two arguments; --reinstall then comes fifth and the script
# does not pass it on.
set_package_name "$win" 'a b'
click_control "$win" BitBtnREINSTALL
expect_run 1 it a b --reinstall

# An empty field: the package name prompt asks, and the answer lands in the field.
set_package_name "$win" ''
click_control "$win" BitBtnSR
# Both prompts have an empty title.
answer_dialog vim Return ''
expect_run 0 sr vim
click_control "$win" BitBtnInfo
expect_run 0 info vim

click_control "$win" BitBtnLN
answer_dialog 2010-01-13 Return ''
expect_run 0 ln -s2010-01-13

# A removal only after Yes, the default button; Escape runs nothing.
set_package_name "$win" mc
click_control "$win" BitBtnRM
dialog=$(wait_dialog "$app" "$win")
[[ $(xdotool getwindowname "$dialog") == Information ]] ||
    die "the confirmation is titled '$(xdotool getwindowname "$dialog")'"
focus_window "$dialog"
key Escape
wait_gone "$dialog"
click_control "$win" BitBtnRM
answer_dialog '' Return
expect_run 1 rm mc

# Words that look like patterns reach pisi as typed, though files in the
# folder where Befehlstafel was started match them: the script runs in an
# empty folder of its own (workdir.log).
touch "$BEFTA_WORK/x" "$BEFTA_WORK/mc-a" "$BEFTA_WORK/mc-b"
click_control "$win" BitBtnHilfe
expect_run 0 '?'
set_package_name "$win" 'mc-*'
click_control "$win" BitBtnSR
expect_run 0 sr 'mc-*'
rm "$BEFTA_WORK/x" "$BEFTA_WORK/mc-a" "$BEFTA_WORK/mc-b"
privates=()
for ((i = 0; i < runs; i++)); do privates+=(PRIVATE); done
expect_log workdir "${privates[@]}"

click_control "$win" BitBtnKonsole
wait_record konsole --noclose

expect_log konsole \
    '--background-mode -e chmod 755 /tmp/PiSi-Skript.sh' \
    '--noclose -e /tmp/./PiSi-Skript.sh 1 it mc' \
    '--noclose -e /tmp/./PiSi-Skript.sh 0 li' \
    '--noclose -e /tmp/./PiSi-Skript.sh 1 it mc --reinstall' \
    '--noclose -e /tmp/./PiSi-Skript.sh 1 it a b --reinstall' \
    '--noclose -e /tmp/./PiSi-Skript.sh 0 sr vim' \
    '--noclose -e /tmp/./PiSi-Skript.sh 0 info vim' \
    '--noclose -e /tmp/./PiSi-Skript.sh 0 ln -s2010-01-13' \
    '--noclose -e /tmp/./PiSi-Skript.sh 1 rm mc' \
    '--noclose -e /tmp/./PiSi-Skript.sh 0 \?' \
    '--noclose -e /tmp/./PiSi-Skript.sh 0 sr mc-\*' \
    '--noclose'
expect_log pisi 'it mc' li 'it mc --reinstall' 'it a b' 'sr vim' 'info vim' 'ln -s2010-01-13' 'rm mc' \
    '\?' 'sr mc-\*'
expect_log sudo 'pisi it mc' 'pisi it mc --reinstall' 'pisi it a b' 'pisi rm mc'

# Each run printed its start and end line and nothing else: no error, and no
# program other than the stand-ins was started.
expected_out=$(for ((i = 0; i < runs; i++)); do
    echo 'Start PiSi-Skript - Bitte haben Sie etwas Geduld!'
    echo 'Ende PiSi-Skript   ><>'
done)
[[ $(<"$BEFTA_LOG/terminal.out") == "$expected_out" ]] ||
    die "the script printed more than expected:"$'\n'"$(<"$BEFTA_LOG/terminal.out")"
# Nor did it leave files behind, here or in /tmp.
[[ -z $(ls -A "$BEFTA_WORK") ]] || die "stray files in the working folder: $(ls -A "$BEFTA_WORK")"
tmp_after=$(ls -A /tmp | sort)
[[ $tmp_after == "$(printf '%s\n' $tmp_before PiSi-Skript.sh | sort)" ]] ||
    die "stray files in /tmp:"$'\n'"$(diff <(echo "$tmp_before") <(echo "$tmp_after") || true)"

# Closing the window ends the program with exit code 0.
close_window "$win"
expect_ended "$app" Befehlstafel
echo "befehlstafel ($BEFTA_MODE): all checks passed"
