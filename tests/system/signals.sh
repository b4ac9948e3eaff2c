#!/bin/bash
# SPDX-FileCopyrightText: 2026 The Befehlstafel authors
# SPDX-License-Identifier: GPL-3.0-or-later
# The terminal, sudo and pisi start with no signal blocked or ignored, also
# when Befehlstafel itself was started with signals ignored: by nohup, by a
# parent that ignores SIGPIPE, or in the background of a script, which
# ignores SIGINT and SIGQUIT. A terminal that inherited them could not be
# interrupted, and its pipelines would not end on a closed reader.
#
#   signals.sh root|user
source "${BASH_SOURCE[0]%/*}/lib.sh"
source "${BASH_SOURCE[0]%/*}/befehlstafel-layout.sh"
run_mode "${1-}"
sandbox "$@"
start_x

export PATH="$STANDIN_DIR:/usr/bin:/bin"
export BEFTA_SCRIPT_PATH=$STANDIN_DIR
# Ignored signals stay ignored across exec, so Befehlstafel starts with
# these ignored.
trap '' PIPE USR1 HUP
start_as_user env LANG=C "$PROGRAM_DIR/Befehlstafel"
trap - PIPE USR1 HUP
app=$BEFTA_STARTED
win=$(wait_window '^Befehlstafel ')
wait_record konsole '--background-mode -e chmod 755 /tmp/PiSi-Skript.sh'
ignored=$(awk '$1 == "SigIgn:" { print $2 }' "/proc/$app/status")
[[ $((16#$ignored & 0x1201)) == $((0x1201)) ]] ||
    die "Befehlstafel should start with SIGHUP, SIGUSR1 and SIGPIPE ignored: SigIgn $ignored"

# A command that runs through sudo: the terminal runs the script, which runs
# sudo, which runs pisi.
set_package_name "$win" mc
click_control "$win" BitBtnIT
wait_record konsole "$(argv_line --noclose -e /tmp/./PiSi-Skript.sh 1 it mc)"
wait_record pisi 'it mc'

# One line per call, written right after the call's record.
fresh='SigBlk:0000000000000000 SigIgn:0000000000000000'
signal_lines() { [[ $(wc -l <"$BEFTA_LOG/$1.signals" 2>/dev/null) == "$2" ]]; }
for name in konsole sudo pisi; do
    calls=$(wc -l <"$BEFTA_LOG/$name.log")
    wait_until 30 signal_lines "$name" "$calls" || die "$name.signals should hold $calls lines"
    other=$(grep -vxF "$fresh" "$BEFTA_LOG/$name.signals" || true)
    [[ -z $other ]] || die "$name started with signals blocked or ignored: $other"
done

close_window "$win"
expect_ended "$app" Befehlstafel
echo "signals ($BEFTA_MODE): all checks passed"
