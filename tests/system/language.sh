#!/bin/bash
# SPDX-FileCopyrightText: 2026 The Befehlstafel authors
# SPDX-License-Identifier: GPL-3.0-or-later
# The interface language as a person switches it: the flags write the choice
# into the command script, the dialogs follow it, the help window shows the
# stored language, and the next start keeps it.
#
#   language.sh root|user
source "${BASH_SOURCE[0]%/*}/lib.sh"
source "${BASH_SOURCE[0]%/*}/befehlstafel-layout.sh"
run_mode "${1-}"
sandbox "$@"
start_x

export PATH="$STANDIN_DIR:/usr/bin:/bin"
unset LC_ALL LC_MESSAGES LANG

marker() { sed -n '2s/.*Sprache=//p' /tmp/PiSi-Skript.sh; }
has_marker() { [[ $(marker) == "$1" ]]; }
expect_marker() {
    wait_until 10 has_marker "$1" || die "the script's marker is '$(marker)', not '$1'"
}

start_befehlstafel_de
expect_marker de

for flag in SpeedButtonEnglisch:en SpeedButtonNiederlaendisch:nl SpeedButtonDeutsch:de \
    SpeedButtonEnglisch:en; do
    click_control "$win" "${flag%%:*}"
    expect_marker "${flag#*:}"
    # The window caption never changes.
    [[ $(xdotool getwindowname "$win") == 'Befehlstafel (Befta V. 1.4)' ]] ||
        die "the window caption changed to '$(xdotool getwindowname "$win")'"
    screenshot "$(artifact "language-${flag#*:}-$BEFTA_MODE.png")" "$win"
done

# The same flag again writes nothing: a line added by hand survives.
echo '# von Hand' >>/tmp/PiSi-Skript.sh
click_control "$win" SpeedButtonEnglisch
sleep 0.5
[[ $(tail -n 1 /tmp/PiSi-Skript.sh) == '# von Hand' ]] || die "the same flag wrote the script again"

# The help window comes up modal over the main window and reads the script.
click_control "$win" BitBtnLizenz
help=$(wait_window '^Befehlstafel \(Hilfe / Lizenz\)$')
sleep 0.5
screenshot "$(artifact "hilfe-en-$BEFTA_MODE.png")" "$help"
focus_window "$help"
key Escape
wait_gone "$help"

# The language stays for the next start, whatever the environment says.
click_control "$win" SpeedButtonNiederlaendisch
expect_marker nl
close_window "$win"
expect_ended "$app" Befehlstafel 10

start_as_user env LANG=de_DE.UTF-8 "$PROGRAM_DIR/Befehlstafel"
win=$(wait_window '^Befehlstafel \(Befta V\. 1\.4\)$')
expect_marker nl
[[ $(grep -c 'Sprache=' /tmp/PiSi-Skript.sh) == 1 ]] || die "the script was not written anew at start"
echo "ok"
