#!/bin/bash
# SPDX-FileCopyrightText: 2026 The Befehlstafel authors
# SPDX-License-Identifier: GPL-3.0-or-later
# At twice the scale on a 1366x768 screen neither window fits: the frames of
# the main window and of the help window keep their top-left corner on the
# screen, so that their title bars and the flags can be reached.
#
#   window-on-screen.sh root|user
source "${BASH_SOURCE[0]%/*}/lib.sh"
run_mode "${1-}"
sandbox "$@"
start_x 1366x768

export PATH="$STANDIN_DIR:/usr/bin:/bin" QT_SCALE_FACTOR=2

# on_screen WINDOW: its frame's top-left corner is on the screen, and the
# frame reaches no further right or down than it must.
on_screen() {
    local x y width height
    read -r x y width height <<<"$(window_frame "$1")"
    ((x >= 0 && y >= 0 && x < 1366 && y < 768)) || return 1
    ((x == 0 || x + width <= 1366)) && ((y == 0 || y + height <= 768))
}

# expect_on_screen WINDOW NAME: the window manager frames the window, then
# the program places it again.
expect_on_screen() {
    local x y width height
    wait_until 30 framed "$1" || die "$2 got no frame"
    if ! wait_until 30 on_screen "$1"; then
        read -r x y width height <<<"$(window_frame "$1")"
        die "$2: its frame ${width}x$height lies at ($x, $y), off the 1366x768 screen"
    fi
    read -r x y width height <<<"$(window_frame "$1")"
    ((width > 1366 || height > 768)) || die "$2 fits (${width}x$height): the case tests nothing"
    screenshot "$(artifact "window-on-screen-$2-$BEFTA_MODE.png")"
}

start_befehlstafel_de
expect_on_screen "$win" main
# The help button is the third tab stop, from the first focus.
focus_window "$win"
key Tab Tab space
help=$(wait_window '^Befehlstafel \(Hilfe / Lizenz\)$')
expect_on_screen "$help" help
focus_window "$help"
key Escape
wait_gone "$help"
close_window "$win"
expect_ended "$app" Befehlstafel 10
echo "window-on-screen: both windows on the screen"
