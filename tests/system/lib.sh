# shellcheck shell=bash
# SPDX-FileCopyrightText: 2026 The Befehlstafel authors
# SPDX-License-Identifier: GPL-3.0-or-later

# Harness for the whole-program tests, sourced by the bash scripts beside it.
# They run the real programs under Xvfb with the openbox window manager and
# use them as a person would, with xdotool, while recording stand-ins take the
# place of the terminal, sudo and pisi. The machine's own /tmp is never used.
#
# A test looks like this:
#
#   source "${BASH_SOURCE[0]%/*}/lib.sh"
#   run_mode "${1-}"            # root or user: who runs the programs
#   sandbox "$@"                # from here on: private /tmp and /mnt
#   start_x
#   PATH="$STANDIN_DIR:/usr/bin:/bin" start_as_user "$PROGRAM_DIR/Befehlstafel"
#   win=$(wait_window '^Befehlstafel ')
#   click_at "$win" 159 351
#   wait_record pisi 'it mc'
#
# CTest hands over (see systemtest.cmake):
#   BEFTA_BEFEHLSTAFEL, BEFTA_ROOTSCHLEUSE  the programs in the build tree
#   BEFTA_ADAPTER                           the konsole adapter there
#   BEFTA_ARTIFACTS                         a folder for screenshots
# A test may set, before sandbox, where the copies go (blanks are fine):
#   PROGRAM_DIR   Befehlstafel and Rootschleuse   (default /mnt/programs)
#   ADAPTER_DIR   the adapter, as konsole         (default /mnt/terminal; under
#                 $PROGRAM_DIR/terminal the programs put it first on PATH)
#   STANDIN_DIR   the stand-ins                   (default /mnt/standins)
# The stand-ins write their records to $BEFTA_LOG/NAME.log (see
# standins/record.sh for the format); every user may write there.

set -euo pipefail

BEFTA_LIB_DIR=$(cd "${BASH_SOURCE[0]%/*}" && pwd)
source "$BEFTA_LIB_DIR/../support/failures.sh"
# The uid as the machine sees it, also from inside a user namespace.
machine_uid() { "$BEFTA_LIB_DIR/../private-tmp" --machine-uid; }
BEFTA_LOG=/tmp/befta-log
# The empty working folder each test starts in (see sandbox).
BEFTA_WORK=/tmp/befta-work
BEFTA_TEST=$(basename "$0" .sh)
BEFTA_PIDS=()
BEFTA_MODE=root

# Who runs the programs: "root" runs them as the test's own user (root in CI),
# "user" as nobody (65534). A user run needs root to switch users; without it
# the test is skipped (exit 77, which systemtest.cmake registers as a skip).
run_mode() {
    case ${1-} in
    root | user) BEFTA_MODE=$1 ;;
    *) echo "usage: $0 root|user" >&2; exit 2 ;;
    esac
    if [[ $BEFTA_MODE == user && ${BEFTA_OUTER_UID:-$(machine_uid)} != 0 ]]; then
        echo "skipped: only root can run the programs as another user"
        exit 77
    fi
}

# The uid the programs run as, in the current mode.
user_uid() {
    if [[ $BEFTA_MODE == user ]]; then echo 65534; else id -u; fi
}

# Re-runs the calling script through tests/private-tmp (a private mount
# namespace with an empty tmpfs on /tmp), then, inside, puts a tmpfs on /mnt
# and copies the programs, the adapter and the stand-ins there: the build
# tree may lie where nobody cannot enter. Also gives the test an empty working
# folder, $BEFTA_WORK, so that stray files show, and stops everything that the
# test started when it ends.
sandbox() {
    if [[ ${BEFTA_SANDBOX-} != 1 ]]; then
        BEFTA_OUTER_UID=$(machine_uid)
        export BEFTA_SANDBOX=1 BEFTA_OUTER_UID
        exec "$BEFTA_LIB_DIR/../private-tmp" /bin/bash "$0" "$@"
    fi
    trap befta_cleanup EXIT
    # Every process the test starts inherits this, so that any of them still
    # there at the end is found (see befta_cleanup).
    export BEFTA_STARTED_BY=$BEFTA_TEST.$$.$SRANDOM
    : "${PROGRAM_DIR:=/mnt/programs}" "${STANDIN_DIR:=/mnt/standins}"
    : "${ADAPTER_DIR:=/mnt/terminal}"
    mount -t tmpfs -o mode=755,size=512m befta-mnt /mnt
    mkdir -p "$PROGRAM_DIR" "$ADAPTER_DIR" "$STANDIN_DIR"
    # The fonts are pinned, so that no picture and no layout depends on the
    # fonts of the machine; a copy, since nobody may not reach the tree.
    install -D -m 644 "$BEFTA_LIB_DIR/../fonts/dejavu.conf" /mnt/fonts/dejavu.conf
    export FONTCONFIG_FILE=/mnt/fonts/dejavu.conf
    local program
    for program in "${BEFTA_BEFEHLSTAFEL-}" "${BEFTA_ROOTSCHLEUSE-}"; do
        if [[ -n $program ]]; then install -m 755 "$program" "$PROGRAM_DIR/"; fi
    done
    if [[ -n ${BEFTA_ADAPTER-} ]]; then
        install -m 755 "$BEFTA_ADAPTER" "$ADAPTER_DIR/konsole"
        # What the adapter trusts, as the programs' folder holds it.
        install -m 644 "${BEFTA_ADAPTER%/*}/../trustedtools.sh" "$ADAPTER_DIR/../trustedtools.sh"
    fi
    install -m 755 "$BEFTA_LIB_DIR"/standins/* "$STANDIN_DIR/"
    mkdir -m 1777 "$BEFTA_LOG" "$BEFTA_WORK"
    mkdir -m 700 /tmp/home
    install -d -m 700 -o "$(user_uid)" /tmp/home-nobody /tmp/runtime-user
    export HOME=/tmp/home XDG_RUNTIME_DIR=/tmp/home BEFTA_LOG
    unset QT_QPA_PLATFORM
    # No session bus unless a test starts one: the programs need none here.
    # Without an address they would start a private one of their own (see
    # common/privatebus.h); other clients would have libdbus autolaunch one
    # (dbus-launch), which outlives the test and leaves its socket in /tmp.
    export DBUS_SESSION_BUS_ADDRESS=unix:path=/tmp/befta-no-session-bus
    cd "$BEFTA_WORK"
}

# hold_terminals: the stand-in terminal's window calls stay open until
# $BEFTA_TERMINAL_HOLD appears (touch it to close them, rm it to hold the
# next ones); a test that ends early leaves no held terminal behind.
hold_terminals() {
    export BEFTA_TERMINAL_HOLD=$BEFTA_LOG/closed
    trap 'touch "$BEFTA_TERMINAL_HOLD"; befta_cleanup' EXIT
}

# Stops, last started first, every process that the test started. Then no
# other process with the test's mark may be left: whatever the programs or
# their terminals started (a bus, a daemon, a terminal) ends with them. One
# that is left fails the test, and is killed.
befta_cleanup() {
    local i pid
    for ((i = ${#BEFTA_PIDS[@]} - 1; i >= 0; i--)); do
        pid=${BEFTA_PIDS[i]}
        kill -TERM "$pid" 2>/dev/null || continue
        wait_until 5 befta_gone "$pid" || kill -KILL "$pid" 2>/dev/null || true
        wait "$pid" 2>/dev/null || true
    done
    [[ -n ${BEFTA_STARTED_BY-} ]] || return 0
    # Under load a daemon may take a few seconds to see its bus gone.
    wait_until 10 befta_none_left && return 0
    local -a left=()
    for pid in "${BEFTA_LEFT[@]}"; do
        left+=("$pid: $(tr '\0' ' ' <"/proc/$pid/cmdline" 2>/dev/null)")
        kill -KILL "$pid" 2>/dev/null || true
    done
    die "processes that the test started are still there:" "${left[@]}"
}

# True when no process but the test's own shell carries its mark; the others
# go to BEFTA_LEFT. Bash's builtins only, so that the look starts nothing.
befta_none_left() {
    local entry pid variable
    local -a environment
    BEFTA_LEFT=()
    for entry in /proc/[0-9]*; do
        pid=${entry#/proc/}
        [[ $pid == "$$" || $pid == "$BASHPID" ]] && continue
        mapfile -d "" environment 2>/dev/null <"$entry/environ" || continue
        for variable in "${environment[@]}"; do
            if [[ $variable == "BEFTA_STARTED_BY=$BEFTA_STARTED_BY" ]]; then
                BEFTA_LEFT+=("$pid")
                break
            fi
        done
    done
    ((${#BEFTA_LEFT[@]} == 0))
}

befta_gone() { ! kill -0 "$1" 2>/dev/null; }

# start_x [WIDTHxHEIGHT]: starts Xvfb (1280x1024, 24 bit) on a free display,
# which it picks itself since other tests run at the same time, and openbox
# on it; exports DISPLAY and returns once both are up.
start_x() {
    local dir=/tmp/befta-x
    mkdir -p "$dir"
    # Without -noreset the server resets when its last client leaves, and a
    # client that connects meanwhile is refused: openbox, now and then, when
    # a first look for it (xprop) has just left.
    Xvfb -displayfd 3 -screen 0 "${1:-1280x1024}x24" -nolisten tcp -ac -noreset \
        3>"$dir/display" >"$dir/xvfb.log" 2>&1 &
    BEFTA_PIDS+=($!)
    wait_until 30 test -s "$dir/display" || die "Xvfb did not start: $(<"$dir/xvfb.log")"
    DISPLAY=:$(<"$dir/display")
    export DISPLAY
    # openbox claims the screen (_NET_SUPPORTING_WM_CHECK) before it grabs
    # its keys; an alt+F4 between the two reaches the window as plain keys
    # and closes nothing. Its start-up command runs once the grabs are made.
    openbox --sm-disable --startup "touch $dir/openbox-ready" >"$dir/openbox.log" 2>&1 &
    BEFTA_PIDS+=($!)
    wait_until 30 befta_wm_running ||
        die "openbox did not start on $DISPLAY: $(<"$dir/openbox.log")" \
            "Xvfb ($(befta_gone "${BEFTA_PIDS[-2]}" && echo ended || echo running)): $(<"$dir/xvfb.log")"
    wait_until 30 test -e "$dir/openbox-ready" || die "openbox did not get ready: $(<"$dir/openbox.log")"
}

befta_wm_running() { xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'; }

# window_frame WINDOW: the left, top, width and height of its frame on the
# screen; nothing while the window manager has not framed it.
window_frame() {
    local x y width height left right top bottom
    read -r left right top bottom < <(xprop -id "$1" _NET_FRAME_EXTENTS | sed -n 's/.* = //p' | tr -d ,) || true
    [[ -n ${bottom-} ]] || return 0
    eval "$(xwininfo -id "$1" | sed -n \
        -e 's/^ *Absolute upper-left X: *\(-*[0-9]*\)/x=\1/p' \
        -e 's/^ *Absolute upper-left Y: *\(-*[0-9]*\)/y=\1/p' \
        -e 's/^ *Width: *\([0-9]*\)/width=\1/p' \
        -e 's/^ *Height: *\([0-9]*\)/height=\1/p')"
    echo $((x - left)) $((y - top)) $((width + left + right)) $((height + top + bottom))
}

# wait_placed WINDOW: waits until the program has placed its window for the
# frame: centred on the free area, or pushed into it where it is too large.
# A window shows before the window manager frames it, and moves once more
# then; a click computed before that move lands beside its aim.
wait_placed() {
    wait_until 30 befta_placed "$1" ||
        die "window $1 was not placed: its frame is at ($(window_frame "$1")), the free area ($(befta_free_area))"
}

befta_placed() {
    local x y width height area_x area_y area_width area_height
    read -r x y width height <<<"$(window_frame "$1")"
    [[ -n $height ]] || return 1
    read -r area_x area_y area_width area_height <<<"$(befta_free_area)"
    befta_near "$x" "$(befta_centred "$area_x" "$area_width" "$width")" &&
        befta_near "$y" "$(befta_centred "$area_y" "$area_height" "$height")"
}

# The work area that the window manager gives, as Qt reads it; without one
# (no window manager, or one that gives none), the screen.
befta_free_area() {
    local area
    area=$(xprop -root _NET_WORKAREA | sed -n 's/.* = //p' | tr -d , | cut -d ' ' -f 1-4)
    [[ -n $area ]] || area="0 0 $(xwininfo -root | sed -n 's/^ *-geometry \([0-9]*\)x\([0-9]*\).*/\1 \2/p')"
    echo "$area"
}

# befta_centred START LENGTH SIZE: where SIZE starts, centred on the span and
# pushed in from its far, then its near end.
befta_centred() {
    local at=$(($1 + ($2 - $3) / 2))
    ((at <= $1 + $2 - $3)) || at=$(($1 + $2 - $3))
    ((at >= $1)) || at=$1
    echo "$at"
}

# Within two pixels: Qt rounds the centre, and more so when scaled.
befta_near() { (($1 - $2 <= 2 && $2 - $1 <= 2)); }

# Runs CMD in the foreground as the user of the current mode.
run_as_user() {
    if [[ $BEFTA_MODE == user && $(id -u) == 0 ]]; then
        HOME=/tmp/home-nobody XDG_RUNTIME_DIR=/tmp/runtime-user \
            setpriv --reuid=65534 --regid=65534 --clear-groups --inh-caps=-all -- "$@"
    else
        "$@"
    fi
}

# Starts CMD in the background as the user of the current mode; its process
# id (that of CMD itself) goes to BEFTA_STARTED, and it is stopped at the end.
start_as_user() {
    if [[ $BEFTA_MODE == user && $(id -u) == 0 ]]; then
        HOME=/tmp/home-nobody XDG_RUNTIME_DIR=/tmp/runtime-user \
            setpriv --reuid=65534 --regid=65534 --clear-groups --inh-caps=-all -- "$@" &
    else
        "$@" &
    fi
    BEFTA_STARTED=$!
    BEFTA_PIDS+=("$BEFTA_STARTED")
}

# start_befehlstafel_de: Befehlstafel in German, as the user of the current
# mode; its process id goes to app, its window to win (a click on a control
# waits until it is placed, see click_control).
start_befehlstafel_de() {
    start_as_user env LANG=de_DE.UTF-8 "$PROGRAM_DIR/Befehlstafel"
    # shellcheck disable=SC2034 # app and win are for the test that calls this
    app=$BEFTA_STARTED win=$(wait_window '^Befehlstafel \(Befta V\. 1\.4\)$')
}

# When the test dies (see die in failures.sh): a screenshot, if there is a
# display.
befta_on_die() {
    if [[ -n ${DISPLAY-} ]]; then
        local shot
        shot=$(artifact "failure-$BEFTA_TEST-${BEFTA_MODE-}.png")
        screenshot "$shot" 2>/dev/null && echo "screen at failure: $shot" >&2
    fi
}

# The path for a file the test keeps: in BEFTA_ARTIFACTS when given, since
# the private /tmp vanishes with the test.
artifact() {
    local dir=${BEFTA_ARTIFACTS:-/tmp/befta-artifacts}
    mkdir -p "$dir"
    printf '%s/%s\n' "$dir" "$1"
}

# wait_until SECONDS CMD...: true as soon as CMD succeeds, false after SECONDS.
# It looks every BEFTA_POLL seconds (0.1).
wait_until() {
    local deadline=$((SECONDS + $1))
    shift
    until "$@"; do
        ((SECONDS < deadline)) || return 1
        sleep "${BEFTA_POLL:-0.1}"
    done
}

# wait_file FILE [SECONDS]
wait_file() {
    wait_until "${2:-30}" test -e "$1" || die "$1 did not appear"
}

# wait_window NAME_REGEX [SECONDS]: prints the id of the first visible window
# whose title matches.
# Each look is a search of its own: xdotool gives up with an X error when a
# window it reads is destroyed meanwhile (a closing dialog, a frame), and
# that says nothing of the window looked for.
wait_window() {
    local ids='' deadline=$((SECONDS + ${2:-30}))
    until ids=$(xdotool search --onlyvisible --name "$1" 2>/dev/null) && [[ -n $ids ]]; do
        ((SECONDS < deadline)) || die "no window with a title matching /$1/ appeared"
        sleep 0.1
    done
    printf '%s\n' "${ids%%$'\n'*}"
}

# wait_dialog PID [EXCLUDED_WINDOW...]: prints the id of a visible dialog
# window of the process PID, other than the excluded ones; for dialogs whose
# title is empty or not known.
wait_dialog() {
    local pid=$1 deadline=$((SECONDS + 30)) id
    shift
    while ((SECONDS < deadline)); do
        for id in $(xdotool search --onlyvisible --pid "$pid" 2>/dev/null); do
            [[ " $* " == *" $id "* ]] && continue
            if xprop -id "$id" _NET_WM_WINDOW_TYPE 2>/dev/null | grep -q _NET_WM_WINDOW_TYPE_DIALOG; then
                printf '%s\n' "$id"
                return 0
            fi
        done
        sleep 0.1
    done
    die "no dialog of process $pid appeared"
}

befta_hidden() { ! xwininfo -id "$1" 2>/dev/null | grep -q 'Map State: IsViewable'; }

# wait_gone WINDOW [SECONDS]: returns once the window is closed or hidden.
wait_gone() {
    wait_until "${2:-30}" befta_hidden "$1" || die "window $1 is still open"
}

# Gives WINDOW the keyboard focus, as a click on its title bar would.
focus_window() {
    timeout 10 xdotool windowactivate --sync "$1" 2>/dev/null || xdotool windowfocus --sync "$1"
}

# close_window WINDOW: closes the window as a person would, with alt+F4.
close_window() {
    focus_window "$1"
    key alt+F4
    BEFTA_CLOSED_WINDOW=$1
}

# expect_ended PID NAME [SECONDS]: the program PID, started by this test,
# ends within SECONDS (30) with exit code 0. Under heavy load, now and then
# an alt+F4 reaches the window as two plain key presses, though openbox
# runs and holds the focus on it, and no close request comes: when the window
# last closed is still there after 10 s, that is said, with a picture of the
# screen, and alt+F4 pressed once more, as a person would.
expect_ended() {
    if ! wait_until "$((${3:-30} < 10 ? ${3:-30} : 10))" befta_gone "$1" &&
        [[ -n ${BEFTA_CLOSED_WINDOW-} ]] && xdotool getwindowname "$BEFTA_CLOSED_WINDOW" >/dev/null 2>&1; then
        local shot
        shot=$(artifact "close-again-$BEFTA_TEST-$BEFTA_MODE.png")
        screenshot "$shot" 2>/dev/null || true
        echo "note: $2 still runs 10 s after alt+F4 on its window; pressing it again (screen: $shot)" >&2
        close_window "$BEFTA_CLOSED_WINDOW"
    fi
    BEFTA_CLOSED_WINDOW=
    wait_until "${3:-30}" befta_gone "$1" || die "$2 did not end"
    local status=0
    wait "$1" || status=$?
    [[ $status == 0 ]] || die "$2 ended with status $status"
}

# fake_kdesu: a recording kdesu at its fixed KDE 4 path, seen only inside
# this namespace: an overlay on /usr/lib whose upper layer lies in /tmp.
fake_kdesu() {
    mkdir -p /tmp/usr-lib/upper/kde4/libexec /tmp/usr-lib/work
    cat >/tmp/usr-lib/upper/kde4/libexec/kdesu <<STANDIN
#!/bin/bash
source "$STANDIN_DIR/record.sh"
record kdesu "\$@"
STANDIN
    chmod 755 /tmp/usr-lib/upper/kde4/libexec/kdesu
    mount -t overlay befta-usr-lib \
        -o lowerdir=/usr/lib,upperdir=/tmp/usr-lib/upper,workdir=/tmp/usr-lib/work /usr/lib
}

# framed WINDOW: the window manager has framed it.
framed() { xprop -id "$1" _NET_FRAME_EXTENTS | grep -q ' = '; }

# click_at WINDOW X Y: a left click at X,Y of the window's client area.
click_at() {
    xdotool mousemove --window "$1" "$2" "$3" sleep 0.2 click 1
}

# type_text TEXT: types TEXT into the focused window, key by key.
type_text() {
    xdotool type --delay 40 -- "$1"
}

# key KEY...: presses keys, as xdotool names them (Return, Escape, ctrl+a).
key() {
    xdotool key --delay 60 -- "$@"
}

# screenshot FILE [WINDOW]: the whole screen, or one window's client area.
screenshot() {
    import -window "${2:-root}" "$1"
}

# The record the stand-ins write for ARGS... (see standins/record.sh).
argv_line() {
    local line=
    (($# == 0)) || printf -v line ' %q' "$@"
    printf '%s\n' "${line# }"
}

befta_has_record() { [[ -f $BEFTA_LOG/$1.log ]] && grep -qxF -- "$2" "$BEFTA_LOG/$1.log"; }

# wait_record NAME RECORD [SECONDS]: waits until NAME.log holds RECORD as a
# line of its own.
wait_record() {
    wait_until "${3:-30}" befta_has_record "$1" "$2" ||
        die "$1.log has no record '$2'; it holds:"$'\n'"$(cat "$BEFTA_LOG/$1.log" 2>/dev/null)"
}

# expect_log NAME RECORD...: NAME.log holds exactly these records, in order
# (none at all when no RECORD is given).
expect_log() {
    local name=$1 expected actual
    shift
    expected=$( (($# == 0)) || printf '%s\n' "$@")
    actual=$(cat "$BEFTA_LOG/$name.log" 2>/dev/null || true)
    [[ $actual == "$expected" ]] ||
        die "$name.log differs from what was expected:"$'\n'"$(diff <(echo "$expected") <(echo "$actual") || true)"
}
