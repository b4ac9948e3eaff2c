#!/bin/bash
# SPDX-FileCopyrightText: 2026 The Befehlstafel authors
# SPDX-License-Identifier: GPL-3.0-or-later
# In KWin with the real konsole: while Befehlstafel waits for a terminal, a
# click or a key on its window, which KWin raised over the terminal, brings
# the terminal to the front again, where its password prompt may wait. Input
# is still dropped; once the terminal is closed, clicks work as before.
#
#   terminal-front.sh root|user
source "${BASH_SOURCE[0]%/*}/lib.sh"
source "${BASH_SOURCE[0]%/*}/befehlstafel-layout.sh"
run_mode "${1-}"
for need in /usr/bin/konsole:konsole /usr/bin/kwin_x11:kwin-x11; do
    if [[ ! -x ${need%%:*} ]]; then
        echo "skipped: ${need%%:*} is missing (Debian: ${need#*:}, in scripts/packages.sh)"
        exit 77
    fi
done
PROGRAM_DIR=/mnt/befehlstafel
ADAPTER_DIR=$PROGRAM_DIR/terminal
sandbox "$@"
rm "$STANDIN_DIR/konsole"
start_x
# KWin takes over from openbox.
kwin_x11 --replace >/tmp/befta-x/kwin.log 2>&1 &
BEFTA_PIDS+=($!)
kwin_running() { [[ $(xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null) == *'window id'* ]] &&
    pgrep -x kwin_x11 >/dev/null && ! pgrep -x openbox >/dev/null; }
wait_until 60 kwin_running || die "KWin did not take over: $(cat /tmp/befta-x/kwin.log)"

export PATH="$STANDIN_DIR:/usr/bin:/bin"
unset LC_ALL LC_MESSAGES LANG
start_befehlstafel_de
script_mode() { [[ $(stat -c %a /tmp/PiSi-Skript.sh 2>/dev/null) == 755 ]]; }
wait_until 30 script_mode || die "/tmp/PiSi-Skript.sh did not become executable"

active() { xprop -root _NET_ACTIVE_WINDOW | sed -n 's/.*# *//p'; }
is_active() { (($(active) == $1)); }
konsole_window() { xdotool search --onlyvisible --class '^konsole$' 2>/dev/null | head -n 1; }
konsole_shown() { [[ -n $(konsole_window) ]]; }
# The window that KWin stacks highest.
topmost() { xprop -root _NET_CLIENT_LIST_STACKING | sed -n 's/.*# *//p' | tr ',' '\n' | tail -n 1; }
on_top() { (($(topmost) == $1)); }

# expect_front WINDOW WHAT: KWin activates the terminal and stacks it on top.
expect_front() {
    wait_until 10 is_active "$1" || die "after $2 the active window is $(active), not konsole ($1)"
    wait_until 10 on_top "$1" || die "after $2 konsole ($1) is not on top"
}

click_control "$win" BitBtnUR
wait_until 60 konsole_shown || die "no konsole window opened"
term=$(konsole_window)
wait_record pisi ur
expect_front "$term" "its start"

# KWin raises the main window, as a click on its edge does; a click on it,
# and a key, then bring the terminal back.
focus_window "$win"
is_active "$win" || die "KWin did not activate the main window"
click_at "$win" 8 8
expect_front "$term" "a click on the waiting window"
focus_window "$win"
key x
expect_front "$term" "a key on the waiting window"
screenshot "$(artifact "terminal-front-$BEFTA_MODE.png")"

# Nothing given meanwhile ran; after the terminal, a click runs at once.
pid=$(xdotool getwindowpid "$term")
focus_window "$term"
key ctrl+shift+w
wait_gone "$term"
wait_until 30 befta_gone "$pid" || die "konsole ($pid) still runs after its window closed"
click_control "$win" BitBtnLI
wait_until 60 konsole_shown || die "no konsole window opened after the wait"
wait_record pisi li
term=$(konsole_window)
pid=$(xdotool getwindowpid "$term")
focus_window "$term"
key ctrl+shift+w
wait_gone "$term"
wait_until 30 befta_gone "$pid" || die "konsole ($pid) still runs after its window closed"
expect_log pisi ur li

# Without a global shortcut daemon KWin binds no alt+F4: the close button
# at the right end of the title bar.
read -r wx wy < <(xwininfo -id "$win" | sed -n 's/^ *Absolute upper-left [XY]: *//p' | paste -sd ' ')
read -r _ right top _ <<<"$(xprop -id "$win" _NET_FRAME_EXTENTS | sed -n 's/.* = //p' | tr -d ,)"
xdotool mousemove $((wx + 838 + right - 20)) $((wy - top / 2)) sleep 0.3 click 1
expect_ended "$app" Befehlstafel
echo "terminal-front ($BEFTA_MODE): all checks passed"
