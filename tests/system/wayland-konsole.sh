#!/bin/bash
# SPDX-FileCopyrightText: 2026 The Befehlstafel authors
# SPDX-License-Identifier: GPL-3.0-or-later
# A command through Debian's real konsole in a KWin Wayland session: the
# native Befehlstafel's click opens konsole (natively, or through Xwayland
# where KF's Qt has no Wayland plugin) with the command script and its
# arguments; the window waits until konsole is closed, then takes clicks
# again. Only sudo and pisi are stand-ins.
#
#   wayland-konsole.sh root|user
source "${BASH_SOURCE[0]%/*}/lib.sh"
source "${BASH_SOURCE[0]%/*}/befehlstafel-layout.sh"
source "${BASH_SOURCE[0]%/*}/wayland.sh"
run_mode "${1-}"
if [[ ! -x /usr/bin/konsole ]]; then
    echo "skipped: /usr/bin/konsole is missing (Debian: konsole, in scripts/packages.sh)"
    exit 77
fi
wayland_require
PROGRAM_DIR=/mnt/befehlstafel
ADAPTER_DIR=$PROGRAM_DIR/terminal
sandbox "$@"
rm "$STANDIN_DIR/konsole"
start_wayland

export PATH="$STANDIN_DIR:/usr/bin:/bin"
start_as_user env LANG=de_DE.UTF-8 "$PROGRAM_DIR/Befehlstafel"
app=$BEFTA_STARTED
main_shown() { [[ $(wayland_window_of "$app") == *'|Befehlstafel (Befta V. 1.4)' ]]; }
wait_until 30 main_shown || die "the main window did not appear:"$'\n'"$(wayland_windows)"
read -r _ _ kind cx cy _ < <(wayland_window_of "$app")
[[ $kind == native ]] || die "the main window came through Xwayland"
read -r _ left top width height <<<"${BEFTA_CONTROL[BitBtnLI]}"
li=($((cx + 16 + left + width / 2)) $((cy + 192 + top + height / 2)))

# The konsole child of Befehlstafel, and its window.
konsole_pid() { pgrep -P "$app" -x konsole; }
konsole_window() { [[ -n $(wayland_window_of "$(konsole_pid)") ]]; }
open_konsole() {
    fake_input move "${li[@]}" click
    wait_until 60 konsole_window || die "no konsole window opened:"$'\n'"$(wayland_windows)"
    pid=$(konsole_pid)
    [[ $(readlink "/proc/$pid/exe") == /usr/bin/konsole ]] || die "the window belongs to $(readlink "/proc/$pid/exe")"
    [[ $(ps -o uid= -p "$pid" | tr -d ' ') == "$(user_uid)" ]] || die "konsole runs as uid $(ps -o uid= -p "$pid")"
    local -a argv
    mapfile -d '' argv <"/proc/$pid/cmdline"
    # The adapter hands on the command script's private, empty folder.
    [[ "${argv[*]:1}" == *"--noclose -p LocalTabTitleFormat=Befehlstafel : %n --workdir /tmp/befehlstafel-terminal."??????" -e /tmp/./PiSi-Skript.sh 0 li" ]] ||
        die "konsole runs: ${argv[*]}"
}
close_konsole() {
    kwin_script 'for (const w of windows()) if (w.pid == '"$pid"') w.closeWindow();' >/dev/null
    wait_until 30 befta_gone "$pid" || die "konsole ($pid) still runs after its window was closed"
}

open_konsole
wait_record pisi li
close_konsole
# The window takes clicks again.
open_konsole
two_records() { [[ $(wc -l <"$BEFTA_LOG/pisi.log") == 2 ]]; }
wait_until 30 two_records || die "the second command did not run"
close_konsole
expect_log pisi li li

kwin_script 'for (const w of windows()) if (w.pid == '"$app"') w.closeWindow();' >/dev/null
expect_ended "$app" Befehlstafel
echo "wayland-konsole ($BEFTA_MODE): all checks passed"
