#!/bin/bash
# SPDX-FileCopyrightText: 2026 The Befehlstafel authors
# SPDX-License-Identifier: GPL-3.0-or-later
# Both programs find the konsole adapter in their folder's terminal/ when
# PATH lacks it, as when the menu or kdesu starts them, and put it first.
# The terminals on PATH are recording stand-ins: an xterm in the first
# folder and a konsole in the second, both ahead of any real one in
# /usr/bin. A program that called konsole directly would reach the stand-in
# konsole with its own arguments; through the adapter, the stand-in sees
# none of the background calls (the adapter runs them itself) and gets the
# window calls with --separate, which only the adapter adds.
#
#   adapter-beside.sh root|user
source "${BASH_SOURCE[0]%/*}/lib.sh"
source "${BASH_SOURCE[0]%/*}/befehlstafel-layout.sh"
run_mode "${1-}"
PROGRAM_DIR=/mnt/befehlstafel
ADAPTER_DIR=$PROGRAM_DIR/terminal
sandbox "$@"
start_x

# terminal FOLDER NAME: a stand-in terminal that records its call in
# NAME.log and, for "[--separate] --noclose [-p TITLE] [--workdir DIR] -e SCRIPT ARGS...", runs the
# script without input, its output going to terminal.out.
terminal() {
    mkdir -p "$1"
    cat >"$1/$2" <<STANDIN
#!/bin/bash
source "$STANDIN_DIR/record.sh"
record $2 "\$@"
[[ \${1-} == --separate ]] && shift
[[ \${2-} == -p ]] && set -- "\$1" "\${@:4}"
[[ \${2-} == --workdir ]] && set -- "\$1" "\${@:4}"
[[ \${1-} == --noclose && \${2-} == -e && \$# -ge 3 ]] || exit 0
shift 2
"\$@" </dev/null >>"\$BEFTA_LOG/terminal.out" 2>&1
STANDIN
    chmod 755 "$1/$2"
}
terminal /mnt/erste xterm
terminal /mnt/zweite konsole
# The harness's own konsole stand-in would record in the same log.
rm "$STANDIN_DIR/konsole"
export PATH="/mnt/erste:/mnt/zweite:$STANDIN_DIR:/usr/bin:/bin"
unset LC_ALL LC_MESSAGES LANG

script_mode() { [[ $(stat -c %a "$1" 2>/dev/null) == 755 ]]; }

# ended PID: the process has ended with exit code 0.
# Befehlstafel: the adapter runs the permission step, and a click reaches
# the stand-in konsole through it.
start_as_user "$PROGRAM_DIR/Befehlstafel"
app=$BEFTA_STARTED
win=$(wait_window '^Befehlstafel \(Befta V\. 1\.4\)$')
wait_until 30 script_mode /tmp/PiSi-Skript.sh || die "/tmp/PiSi-Skript.sh did not become executable"
click_control "$win" BitBtnLI
wait_record pisi li
expect_log konsole "$(argv_line --separate --noclose -p 'LocalTabTitleFormat=Befehlstafel : %n' --workdir PRIVATE -e /tmp/./PiSi-Skript.sh 0 li)"
close_window "$win"
expect_ended "$app" Befehlstafel

# Rootschleuse: the adapter runs the permission step and the start script.
# As root the script becomes the Befehlstafel beside it; as a user it hands
# itself to kdesu, a recording stand-in at its fixed path seen only inside
# this namespace (an overlay on /usr/lib whose upper layer lies in /tmp).
if [[ $BEFTA_MODE == user ]]; then
    fake_kdesu
fi
start_as_user "$PROGRAM_DIR/Rootschleuse"
rs=$BEFTA_STARTED
if [[ $BEFTA_MODE == root ]]; then
    win=$(wait_window '^Befehlstafel \(Befta V\. 1\.4\)$')
    close_window "$win"
else
    wait_record kdesu "$(argv_line "sh /tmp/KDESU-PiSi-Skript.sh")"
fi
expect_ended "$rs" Rootschleuse
script_mode /tmp/KDESU-PiSi-Skript.sh || die "the start script did not become executable"

# Nothing but the one window call reached a terminal on PATH.
expect_log konsole "$(argv_line --separate --noclose -p 'LocalTabTitleFormat=Befehlstafel : %n' --workdir PRIVATE -e /tmp/./PiSi-Skript.sh 0 li)"
expect_log xterm
echo "adapter-beside ($BEFTA_MODE): all checks passed"
