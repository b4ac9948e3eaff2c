#!/bin/bash
# SPDX-FileCopyrightText: 2026 The Befehlstafel authors
# SPDX-License-Identifier: GPL-3.0-or-later
# Long use of Befehlstafel as a person would: 200 language switches and 200
# commands clicked under X, with the recording stand-ins in place of the
# terminal, sudo and pisi. Afterwards the program has no child left, no
# zombie, no more descriptors than before, and its resident memory has not
# grown beyond noise. The figures are printed.
#
#   soak.sh
source "${BASH_SOURCE[0]%/*}/../system/lib.sh"
source "${BASH_SOURCE[0]%/*}/../system/befehlstafel-layout.sh"
run_mode root
sandbox "$@"
start_x

export PATH="$STANDIN_DIR:/usr/bin:/bin"
unset LC_ALL LC_MESSAGES LANG
export BEFTA_SCRIPT_PATH=$STANDIN_DIR
start_befehlstafel_de
set_package_name "$win" mc

# click_now CONTROL: a click on the control without the pause of click_control;
# the waits below pace the clicks.
click_now() {
    local parent left top width height origin_x origin_y
    read -r parent left top width height <<<"${BEFTA_CONTROL[$1]}"
    read -r origin_x origin_y <<<"${BEFTA_PARENT_ORIGIN[$parent]}"
    xdotool mousemove --window "$win" $((origin_x + left + width / 2)) $((origin_y + top + height / 2)) \
        click --delay 0 1
}

# wait_until_fast SECONDS CMD...: like wait_until, but looks a hundred times a second.
wait_until_fast() { BEFTA_POLL=0.01 wait_until "$@"; }
count_lines() { grep -c -- "$2" "$BEFTA_LOG/$1" 2>/dev/null || true; }
permission_steps() { [[ $(count_lines konsole.log '^--background-mode -e chmod ') == "$1" ]]; }
script_runs() { [[ $(count_lines terminal.out '^Ende PiSi-Skript') == "$1" ]]; }
marker() { [[ $(sed -n 2p /tmp/PiSi-Skript.sh 2>/dev/null) == *"Sprache=$1" ]]; }

flag_buttons=(SpeedButtonEnglisch SpeedButtonNiederlaendisch SpeedButtonDeutsch)
languages=(en nl de)
commands=(BitBtnLR BitBtnUR BitBtnSR BitBtnInfo BitBtnIT BitBtnREINSTALL BitBtnClean BitBtnLU
    BitBtnUP BitBtnLI BitBtnCHECK BitBtnHilfe)
switches=0 command_runs=0
wait_until_fast 30 permission_steps 1 || die "the first permission step did not run"

# rounds N: N times a switch to the next language, then the next command;
# the switch is done when its permission step has started, the command when
# its script has run to its end and the window takes input again.
rounds() {
    local i
    for ((i = 0; i < $1; i++)); do
        click_now "${flag_buttons[switches % 3]}"
        switches=$((switches + 1))
        wait_until_fast 30 permission_steps $((switches + 1)) || die "switch $switches started no permission step"
        marker "${languages[(switches - 1) % 3]}" || die "switch $switches wrote $(sed -n 2p /tmp/PiSi-Skript.sh)"
        click_now "${commands[command_runs % ${#commands[@]}]}"
        command_runs=$((command_runs + 1))
        wait_until_fast 30 script_runs "$command_runs" || die "command $command_runs did not run to its end"
        # The window takes input again once its wait has reaped the terminal
        # and dropped what was queued meanwhile; a click before that is
        # dropped too, which a loaded machine showed.
        wait_until_fast 30 no_child || die "the terminal of command $command_runs did not end"
        sleep 0.05
    done
}

descriptors() { ls "/proc/$app/fd" | wc -l; }
rss() { awk '/^VmRSS:/ { print $2 }' "/proc/$app/status"; }
# The program's children but its own bus, which lives as long as it.
child_pids() {
    local pid
    for pid in $(cat /proc/"$app"/task/*/children 2>/dev/null); do
        [[ $(cat "/proc/$pid/comm" 2>/dev/null) == dbus-daemon ]] || echo "$pid"
    done | xargs
}
no_child() { [[ -z $(child_pids) ]]; }
zombies() { ps -o pid=,stat= --ppid "$app" | awk '$2 ~ /Z/ { print $1 }' | xargs; }

# Warm-up: what the program allocates once (fonts, caches) is not growth.
rounds 20
fd_start=$(descriptors) rss_start=$(rss)
start=$SECONDS
rounds 100
rss_middle=$(rss)
rounds 100
duration=$((SECONDS - start))
# The background permission steps are reaped once they end; let them end
# (a child still there then is a fault, said below).
wait_until_fast 30 no_child || true
fd_end=$(descriptors) rss_end=$(rss)

echo "soak: $((switches - 20)) switches and $((command_runs - 20)) commands after a warm-up of 20 each, in ${duration} s"
echo "descriptors: $fd_start before, $fd_end after"
echo "resident memory: $rss_start KiB before, $rss_middle KiB after 100 rounds, $rss_end KiB after 200"
echo "children: [$(child_pids)], zombies: [$(zombies)]"

[[ -z $(child_pids) ]] || die "children left: $(child_pids)"
[[ -z $(zombies) ]] || die "zombies left: $(zombies)"
((fd_end <= fd_start)) || die "descriptors grew from $fd_start to $fd_end: $(ls -l "/proc/$app/fd")"
# A leak grows with every round; noise does not grow from the first hundred
# rounds to the second.
((rss_end - rss_middle < 1024)) ||
    die "resident memory grew by $((rss_end - rss_middle)) KiB over the last 100 rounds"

# Every run did what it should and ran nothing but the stand-ins.
# (lu refreshes the repositories first, so pisi runs twice for it.)
pisi_runs=$((command_runs + $(count_lines konsole.log '^--noclose -e /tmp/\./PiSi-Skript\.sh 0 lu$')))
[[ $(count_lines pisi.log .) == "$pisi_runs" ]] || die "pisi ran $(count_lines pisi.log .) times, not $pisi_runs"
[[ -z $(grep -v -e '^Start PiSi-Skript - Bitte haben Sie etwas Geduld!$' -e '^Ende PiSi-Skript   ><>$' \
    "$BEFTA_LOG/terminal.out") ]] || die "the script printed more than its own lines: $(sort -u "$BEFTA_LOG/terminal.out")"

close_window "$win"
expect_ended "$app" Befehlstafel
echo "soak: all checks passed"
