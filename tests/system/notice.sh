#!/bin/bash
# SPDX-FileCopyrightText: 2026 The Befehlstafel authors
# SPDX-License-Identifier: GPL-3.0-or-later
# Without a display both programs and the message box "notice" print one
# line, with Qt's own reason, and end with 1, not with Qt's abort; --help and
# --version print and end with 0 there too. With one, notice shows its box
# and ends with 0 when OK is pressed, and the konsole adapter that finds no
# terminal shows it, then ends with 127.
source "${BASH_SOURCE[0]%/*}/lib.sh"
sandbox "$@"
mkdir -p /mnt/laid-out/terminal
install -m 755 "$BEFTA_NOTICE" /mnt/laid-out/notice
install -m 755 "$ADAPTER_DIR/konsole" /mnt/laid-out/terminal/konsole
unset WAYLAND_DISPLAY XDG_SESSION_TYPE

# no_display PROGRAM ARGS...: with DISPLAY unset, naming a display that is
# not there, and not a display name at all; with no session bus, so that the
# programs start their private one first.
no_display() {
    local name=${1##*/} display status
    for display in '' :4711 garbage; do
        status=0
        if [[ -z $display ]]; then
            env -u DISPLAY -u DBUS_SESSION_BUS_ADDRESS "$@" >/tmp/out 2>&1 || status=$?
            expected="$name: no window could be opened (DISPLAY is not set, WAYLAND_DISPLAY is not set): could not connect to display; *"
        else
            env -u DBUS_SESSION_BUS_ADDRESS DISPLAY="$display" "$@" >/tmp/out 2>&1 || status=$?
            expected="$name: no window could be opened (DISPLAY=$display, WAYLAND_DISPLAY is not set): could not connect to display $display; *"
        fi
        # shellcheck disable=SC2053 # expected ends in a glob for Qt's own words
        if [[ $status != 1 || $(</tmp/out) != $expected || $(wc -l </tmp/out) != 1 ]]; then
            fail "$name with DISPLAY='$display': status $status, output:" "$(</tmp/out)"
        fi
        # The private bus that the programs start first is gone with them.
        if compgen -G '/tmp/befehlstafel-bus.*' >/dev/null; then
            fail "$name with DISPLAY='$display' left its bus's folder:" /tmp/befehlstafel-bus.*
            rm -rf /tmp/befehlstafel-bus.*
        fi
    done
    # A platform plugin that is not there is named as such.
    status=0
    env -u DISPLAY QT_QPA_PLATFORM=befta-none "$@" >/tmp/out 2>&1 || status=$?
    if [[ $status != 1 || $(</tmp/out) != *'Could not find the Qt platform plugin "befta-none"'* ]]; then
        fail "$name with a missing plugin: status $status, output:" "$(</tmp/out)"
    fi
    # --help and --version, alone, need no display; beside other arguments
    # they may be a Qt option's value, and are Qt's.
    status=0
    env -u DISPLAY "$1" --version >/tmp/out 2>&1 || status=$?
    if [[ $status != 0 || $(</tmp/out) != "$name "[0-9]*.[0-9]*.[0-9]* ]]; then
        fail "$name --version: status $status, output: $(</tmp/out)"
    fi
    status=0
    env -u DISPLAY "$1" --help >/tmp/out 2>&1 || status=$?
    if [[ $status != 0 || $(head -n 1 /tmp/out) != "Usage: $name "* || $(</tmp/out) != *--version* ]]; then
        fail "$name --help: status $status, output: $(</tmp/out)"
    fi
    status=0
    env -u DISPLAY "$1" -title --help >/tmp/out 2>&1 || status=$?
    if [[ $status != 1 ]]; then
        fail "$name -title --help: status $status, output: $(</tmp/out)"
    fi
}
no_display "$PROGRAM_DIR/Befehlstafel"
no_display "$PROGRAM_DIR/Rootschleuse"
no_display /mnt/laid-out/notice Title Text
[[ ! -e /tmp/PiSi-Skript.sh && ! -e /tmp/KDESU-PiSi-Skript.sh ]] || die "a script was written without a display"
((failures == 0)) || die "$failures runs without a display went wrong"

start_x
status=0
/mnt/laid-out/notice Title >/tmp/out 2>&1 || status=$?
[[ $status == 2 && $(</tmp/out) == "usage: notice TITLE TEXT" ]] || die "notice with one argument: $status, $(</tmp/out)"

/mnt/laid-out/notice 'A title' 'Some <b>text</b>' &
pid=$!
BEFTA_PIDS+=("$pid")
win=$(wait_window '^A title$')
screenshot "$(artifact notice.png)" "$win"
focus_window "$win"
key Return
expect_ended "$pid" notice

PATH=/mnt/laid-out/terminal konsole --noclose -e /bin/true 2>/tmp/out &
pid=$!
BEFTA_PIDS+=("$pid")
win=$(wait_window '^Befehlstafel$')
focus_window "$win"
key Return
wait_until 30 befta_gone "$pid" || die "the adapter did not end after the message"
status=0
wait "$pid" || status=$?
[[ $status == 127 ]] || die "the adapter ended with $status after the message, not 127"
[[ $(</tmp/out) == "konsole: no terminal emulator found (looked for konsole, xterm, x-terminal-emulator)" ]] ||
    die "the adapter's stderr: $(</tmp/out)"
echo "notice: all checks passed"
