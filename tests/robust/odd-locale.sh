#!/bin/bash
# SPDX-FileCopyrightText: 2026 The Befehlstafel authors
# SPDX-License-Identifier: GPL-3.0-or-later
# Befehlstafel started under X with locale values that are no UTF-8, and
# with one close to the longest that execve passes on: each time it comes
# up, takes its language from the first two bytes as always, runs a
# command, and ends with exit code 0 when its window is closed.
#
#   odd-locale.sh
source "${BASH_SOURCE[0]%/*}/../system/lib.sh"
source "${BASH_SOURCE[0]%/*}/../system/befehlstafel-layout.sh"
run_mode root
sandbox "$@"
start_x

export PATH="$STANDIN_DIR:/usr/bin:/bin"
unset LC_ALL LC_MESSAGES LANG
export BEFTA_SCRIPT_PATH=$STANDIN_DIR
# LC_ALL of "de" and 120 KiB of 0xff bytes: below the 128 KiB that execve
# takes for one string, so the terminal can still be started.
lang=de$(head -c $((120 * 1024)) /dev/zero | tr '\0' '\377')

# start_once NAME LANGUAGE VARIABLE=VALUE...: one start, command and close.
start_once() {
    local name=$1 language=$2 app win
    shift 2
    rm -f /tmp/PiSi-Skript.sh "$BEFTA_LOG/pisi.log"
    start_as_user env "$@" "$PROGRAM_DIR/Befehlstafel"
    app=$BEFTA_STARTED
    win=$(wait_window '^Befehlstafel \(Befta V\. 1\.4\)$')
    [[ $(sed -n 2p /tmp/PiSi-Skript.sh) == *"Sprache=$language" ]] ||
        die "$name: the script holds $(sed -n 2p /tmp/PiSi-Skript.sh), not $language"
    screenshot "$(artifact "odd-locale-$name.png")" "$win"
    click_control "$win" BitBtnLI
    wait_record pisi li
    close_window "$win"
    expect_ended "$app" "$name: Befehlstafel"
    echo "$name: came up in $language, ran a command, ended with 0"
}

start_once bytes en LANG=$'\xff\xfe' LC_MESSAGES=$'\xff'
start_once long de LC_ALL="$lang"
echo "odd-locale: all checks passed"
