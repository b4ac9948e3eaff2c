# shellcheck shell=bash
# SPDX-FileCopyrightText: 2026 The Befehlstafel authors
# SPDX-License-Identifier: GPL-3.0-or-later

# A KWin Wayland session for the whole-program tests, as a Plasma user has
# it: kwin_wayland on a virtual screen (1280x1024, drawn by llvmpipe) with
# Xwayland beside it, a session D-Bus of its own, XDG_SESSION_TYPE=wayland
# and XDG_CURRENT_DESKTOP=KDE. Sourced after lib.sh:
#
#   wayland_require                 before sandbox: skips the test, saying
#                                   why, where the session cannot run
#   sandbox "$@"
#   start_wayland                   KWin, Xwayland and the bus, run by the
#                                   user of the current mode
#   kwin_script 'print(workspace.activeClient.caption)'
#   read -r x y w h < <(wayland_geometry "$pid")
#   fake_input move 100 200 click
#
# Both stop with the test. KWin reads windows for the test through its
# scripts (kwin_script), and fake_input gives pointer, key and touch input
# through KWin's fake-input protocol.

BEFTA_WAYLAND=/tmp/befta-wayland

wayland_require() {
    local need
    for need in /usr/bin/kwin_wayland:kwin-wayland /usr/bin/Xwayland:xwayland \
        /usr/bin/dbus-daemon:dbus-daemon /usr/bin/dbus-send:dbus-bin; do
        if [[ ! -x ${need%%:*} ]]; then
            echo "skipped: ${need%%:*} is missing (Debian: ${need#*:}, in scripts/packages.sh)"
            exit 77
        fi
    done
    if [[ -z ${BEFTA_FAKE_INPUT-} || ! -x ${BEFTA_FAKE_INPUT} ]]; then
        echo "skipped: the fakeinput probe was not built (Debian: plasma-wayland-protocols, libwayland-dev)"
        exit 77
    fi
}

# The runtime folder of the user of the current mode (see sandbox).
wayland_runtime() {
    if [[ $BEFTA_MODE == user && $(id -u) == 0 ]]; then echo /tmp/runtime-user; else echo "$XDG_RUNTIME_DIR"; fi
}

wayland_log_has() { grep -q -- "$1" "$BEFTA_WAYLAND/kwin.log" 2>/dev/null; }
wayland_x_up() { compgen -G '/tmp/.X11-unix/X*' >/dev/null; }

# A test whose desktop belongs to a user of its own sets BEFTA_WAYLAND_UID
# and BEFTA_WAYLAND_RUNTIME, and start_as_user and run_as_user run as that
# user.
start_wayland() {
    local runtime=${BEFTA_WAYLAND_RUNTIME:-$(wayland_runtime)}
    install -d -m 755 -o "${BEFTA_WAYLAND_UID:-$(user_uid)}" "$BEFTA_WAYLAND"
    # Xwayland puts its socket there; the private /tmp starts empty.
    install -d -m 1777 /tmp/.X11-unix
    # kwin_wayland carries file capabilities, which a sandbox may refuse to
    # exec; a copy has none. It keeps its name: KWin's own Qt platform plugin
    # loads only into a program of that name.
    install -m 755 /usr/bin/kwin_wayland "$BEFTA_WAYLAND/kwin_wayland"
    if ! run_as_user "$BEFTA_WAYLAND/kwin_wayland" --version >/dev/null 2>&1; then
        echo "skipped: kwin_wayland cannot be run here, not even a copy without file capabilities"
        exit 77
    fi
    install -m 755 "$BEFTA_FAKE_INPUT" "$BEFTA_WAYLAND/fakeinput"

    export DBUS_SESSION_BUS_ADDRESS=unix:path=$BEFTA_WAYLAND/bus
    start_as_user dbus-daemon --session --nofork --nopidfile --address="$DBUS_SESSION_BUS_ADDRESS" \
        2>"$BEFTA_WAYLAND/dbus.log"
    wait_until 30 test -S "$BEFTA_WAYLAND/bus" || die "the session bus did not start: $(<"$BEFTA_WAYLAND/dbus.log")"

    export XDG_SESSION_TYPE=wayland XDG_CURRENT_DESKTOP=KDE
    # A socket path, so that every process finds it, whatever its own
    # runtime folder.
    export WAYLAND_DISPLAY=$runtime/befta-wayland
    unset DISPLAY
    # The fake-input protocol is KWin's to grant; here every client gets it.
    start_as_user env LIBGL_ALWAYS_SOFTWARE=1 KWIN_WAYLAND_NO_PERMISSION_CHECKS=1 \
        QT_LOGGING_RULES='kwin_scripting.debug=true' \
        "$BEFTA_WAYLAND/kwin_wayland" --virtual --xwayland --socket befta-wayland \
        --width 1280 --height 1024 --no-lockscreen --no-global-shortcuts --no-kactivities \
        >"$BEFTA_WAYLAND/kwin.log" 2>&1
    if ! wait_until 60 test -S "$WAYLAND_DISPLAY"; then
        echo "skipped: KWin Wayland cannot run here:"$'\n'"$(tail -20 "$BEFTA_WAYLAND/kwin.log")"
        exit 77
    fi
    wait_until 60 wayland_x_up || die "Xwayland did not start:"$'\n'"$(tail -20 "$BEFTA_WAYLAND/kwin.log")"
    local socket
    socket=$(compgen -G '/tmp/.X11-unix/X*' | head -1)
    # For clients through Xwayland: xdotool, and programs without the
    # Wayland plugin. KWin lets in the clients of its own user only, as in a
    # login; the test's tools run as that user (run_as_user).
    export BEFTA_XWAYLAND_DISPLAY=:${socket#/tmp/.X11-unix/X}
    # As in a Plasma session, where KWin hands it to every program.
    export DISPLAY=$BEFTA_XWAYLAND_DISPLAY
    # KWin answers scripts once it is ready.
    wait_until 60 kwin_ready || die "KWin does not answer scripts:"$'\n'"$(tail -20 "$BEFTA_WAYLAND/kwin.log")"
    # A virtual session has no mouse: each fake_input's device alone would
    # give the seat a pointer, and take it away again when it ends. Xwayland
    # then makes its pointer anew at every fake_input, and under load a click
    # reaches it before that pointer exists and is lost. One device held for
    # the whole session keeps the seat's pointer, as a desktop's mouse does.
    start_as_user "$BEFTA_WAYLAND/fakeinput" sleep 86400000
}

kwin_ready() { [[ $(kwin_script 'print("ready")' 2>/dev/null) == ready ]]; }

# kwin_script JS: runs JS in KWin and prints what it printed, one line per
# print. KWin 5 and 6 name the list of windows differently: JS may use
# windows(), which is either.
kwin_script() {
    local n file id
    # Counted in a file: the callers run it in subshells.
    n=$(($(cat "$BEFTA_WAYLAND/scripts" 2>/dev/null || echo 0) + 1))
    echo "$n" >"$BEFTA_WAYLAND/scripts"
    file=$BEFTA_WAYLAND/script-$n.js
    {
        echo 'function windows() { return workspace.windowList ? workspace.windowList() : workspace.clientList(); }'
        echo "function out(text) { print('befta-$n ' + text); }"
        # print writes to KWin's log; out() marks what is this script's.
        printf '%s\n' "$1" | sed "s/\bprint(/out(/g"
        echo "print('befta-$n-end');"
    } >"$file"
    chmod 644 "$file"
    id=$(run_as_user dbus-send --session --print-reply --dest=org.kde.KWin /Scripting \
        org.kde.kwin.Scripting.loadScript "string:$file" "string:befta-$n" | awk '/int32/ { print $2 }')
    [[ -n $id && $id != -1 ]] || { echo "KWin did not load $file" >&2; return 1; }
    # KWin 6 puts the script at /Scripting/ScriptN, KWin 5 at /N.
    run_as_user dbus-send --session --print-reply --dest=org.kde.KWin "/Scripting/Script$id" org.kde.kwin.Script.run >/dev/null 2>&1 ||
        run_as_user dbus-send --session --print-reply --dest=org.kde.KWin "/$id" org.kde.kwin.Script.run >/dev/null
    wait_until 30 wayland_log_has "befta-$n-end" || { echo "script $n did not end" >&2; return 1; }
    run_as_user dbus-send --session --print-reply --dest=org.kde.KWin /Scripting \
        org.kde.kwin.Scripting.unloadScript "string:befta-$n" >/dev/null 2>&1 || true
    sed -n "s/^.*js: befta-$n //p" "$BEFTA_WAYLAND/kwin.log"
}

# wayland_windows: one line per window: pid, dialog or normal, native (a
# Wayland client) or xwayland, the client area's x y width height, the frame's x y width
# height, the work area's centre x y, maximizable, resizeable, then the
# caption after a "|".
wayland_windows() {
    kwin_script '
for (const w of windows()) {
    // KWin 5 has no clientGeometry; the buffer of a Wayland window is its client area.
    const c = w.clientGeometry || w.bufferGeometry, f = w.frameGeometry;
    const a = workspace.clientArea(KWin.PlacementArea, w);
    print([w.pid, w.dialog ? "dialog" : "normal", String(w.resourceClass).toLowerCase() == "befehlstafel" ? "xwayland" : "native",
           c.x, c.y, c.width, c.height, f.x, f.y, f.width, f.height,
           a.x + a.width / 2, a.y + a.height / 2,
           w.maximizable, w.resizeable, "|" + w.caption].join(" "));
}'
}

# wayland_window_of PID [TYPE]: the line of wayland_windows for the first
# window of the process PID of that type (normal, or dialog).
wayland_window_of() {
    wayland_windows | awk -v pid="$1" -v type="${2:-normal}" '$1 == pid && $2 == type { print; exit }'
}

# fake_input STEP...: input as a person gives it (see probe/fakeinput.c).
fake_input() {
    run_as_user "$BEFTA_WAYLAND/fakeinput" "$@"
}

# fake_type TEXT: TEXT typed through fake_input, with KWin's default US
# keymap: letters, digits, space, "&" and "$" (what the tests type).
fake_type() {
    local rows=(1234567890 qwertyuiop asdfghjkl zxcvbnm) firsts=(2 16 30 44) steps=() c lower r i
    for ((i = 0; i < ${#1}; i++)); do
        c=${1:i:1} lower=${c,,}
        case $c in
        ' ') steps+=(key 57); continue ;;
        '&') steps+=(shifted 8); continue ;;
        '$') steps+=(shifted 5); continue ;;
        esac
        for r in 0 1 2 3; do
            [[ ${rows[r]} == *"$lower"* ]] || continue
            local before=${rows[r]%%"$lower"*}
            [[ $c == "$lower" ]] && steps+=(key) || steps+=(shifted)
            steps+=($((firsts[r] + ${#before})))
            continue 2
        done
        die "fake_type cannot type '$c'"
    done
    fake_input "${steps[@]}"
}
