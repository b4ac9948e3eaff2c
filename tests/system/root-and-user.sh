#!/bin/bash
# SPDX-FileCopyrightText: 2026 The Befehlstafel authors
# SPDX-License-Identifier: GPL-3.0-or-later
# Root and user runs in turn, as over a day on one machine. After root's run
# the command script is root's, and in the sticky /tmp no user can replace
# it: a user's Befehlstafel runs it as it is, in its language, and its
# commands run; a switch to another language says in an error report that it
# cannot be stored, and OK goes on. Root's next run writes the script anew,
# and after a user's run root's again, in both orders.
source "${BASH_SOURCE[0]%/*}/lib.sh"
source "${BASH_SOURCE[0]%/*}/befehlstafel-layout.sh"
[[ ${BEFTA_OUTER_UID:-$(machine_uid)} == 0 ]] || {
    echo "skipped: only root can run the programs as root and as another user"
    exit 77
}
sandbox "$@"
# Both users run here: nobody's folders are nobody's.
chown 65534:65534 /tmp/home-nobody /tmp/runtime-user
start_x
export PATH="$STANDIN_DIR:/usr/bin:/bin" BEFTA_SCRIPT_PATH=$STANDIN_DIR

owner() { stat -c %u /tmp/PiSi-Skript.sh; }
marker() { sed -n '2s/.*Sprache=//p' /tmp/PiSi-Skript.sh; }
# RUNS scripts have run to their end, and the window takes input again.
scripts_ended() { [[ $(grep -c '^Ende PiSi-Skript' "$BEFTA_LOG/terminal.out" 2>/dev/null) == "$1" ]]; }
expect_runs() {
    wait_until 30 scripts_ended "$1" || die "command $1 did not run: $(cat "$BEFTA_LOG/terminal.out" 2>/dev/null)"
    sleep 0.5
}

# run_once MODE LANGUAGE RUNS: Befehlstafel as root or as nobody, started in
# LANGUAGE; it lists the installed packages (the RUNSth pisi run) and is
# closed.
run_once() {
    BEFTA_MODE=$1
    start_as_user env LANG=$2 "$PROGRAM_DIR/Befehlstafel"
    app=$BEFTA_STARTED
    win=$(wait_window '^Befehlstafel \(Befta V\. 1\.4\)$')
    click_control "$win" BitBtnLI
    expect_runs "$3"
}
close_it() {
    close_window "$win"
    expect_ended "$app" "Befehlstafel as $BEFTA_MODE"
}

# A user first, then root: root replaces the user's script, whose marker
# it does not take.
run_once user de_DE.UTF-8 1
close_it
[[ $(owner) == 65534 && $(marker) == de ]] || die "the user's script: owner $(owner), marker $(marker)"
run_once root nl_NL.UTF-8 2
close_it
[[ $(owner) == 0 && $(marker) == nl ]] || die "root's script: owner $(owner), marker $(marker)"

# Root's script, exactly the program's own: the user's run keeps it as it
# is, in its language, whatever the environment says.
inode=$(stat -c %i /tmp/PiSi-Skript.sh)
run_once user de_DE.UTF-8 3
[[ $(stat -c %i:%u /tmp/PiSi-Skript.sh) == "$inode:0" && $(marker) == nl ]] ||
    die "the user's run changed root's script"
# A switch to English cannot be stored: the error report, then OK.
click_control "$win" SpeedButtonEnglisch
report=$(wait_dialog "$app" "$win")
screenshot "$(artifact root-and-user-report.png)" "$report"
focus_window "$report"
key Return
wait_gone "$report"
[[ $(marker) == nl ]] || die "the switch changed root's script"
# The window goes on and its commands run.
click_control "$win" BitBtnLI
expect_runs 4
close_it

# Root again writes it anew; a hand-edited root script is refused.
run_once root de_DE.UTF-8 5
close_it
[[ $(owner) == 0 ]] || die "root's second run left a script of $(owner)"
echo '# von Hand' >>/tmp/PiSi-Skript.sh
BEFTA_MODE=user
start_as_user env LANG=de_DE.UTF-8 "$PROGRAM_DIR/Befehlstafel"
app=$BEFTA_STARTED
message=$(wait_dialog "$app")
focus_window "$message"
key Return
expect_ended "$app" "Befehlstafel after the message"
[[ $(tail -n 1 /tmp/PiSi-Skript.sh) == '# von Hand' ]] || die "a changed root script was replaced"
expect_log pisi li li li li li
echo "root-and-user: all checks passed"
