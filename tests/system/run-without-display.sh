#!/bin/bash
# SPDX-FileCopyrightText: 2026 The Befehlstafel authors
# SPDX-License-Identifier: GPL-3.0-or-later
# scripts/run without a display says that one is needed and how to get one,
# and stops before it builds anything, instead of leaving Qt to abort. Where
# xvfb-run is missing too, it gives the whole line that brings it, for root,
# through sudo or for a root shell.
#
#   run-without-display.sh
source "${BASH_SOURCE[0]%/*}/lib.sh"
sandbox "$@"

run=$BEFTA_LIB_DIR/../../scripts/run
status=0
output=$(env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$run" 2>&1) || status=$?
[[ $status == 1 ]] || die "scripts/run ended with status $status:"$'\n'"$output"
[[ $output == "scripts/run: no display."* && $output == *"xvfb-run -a scripts/run"* ]] ||
    die "scripts/run said:"$'\n'"$output"

# Without xvfb-run and apt-get on PATH (so that nothing is installed here),
# with an id that answers the uid of the case, and sudo there or not.
bin=/mnt/no-xvfb
mkdir "$bin"
ln -s "$(type -P dirname)" "$(type -P cat)" "$bin/"
printf '#!/bin/bash\necho "$BEFTA_CASE_UID"\n' >"$bin/id"
chmod 755 "$bin/id"
source "$BEFTA_LIB_DIR/../../common/installhint.sh"
case $(befta_system) in
pisi) as_root='pisi it xorg-server-xvfb xauth' with_sudo="sudo $as_root" ;;
*) as_root='apt-get update && apt-get install xvfb xauth'
    with_sudo='sudo apt-get update && sudo apt-get install xvfb xauth' ;;
esac
while IFS='|' read -r uid sudo hint; do
    rm -f "$bin/sudo"
    if [[ $sudo == sudo ]]; then printf '#!/bin/sh\nexit 1\n' >"$bin/sudo" && chmod 755 "$bin/sudo"; fi
    status=0
    output=$(env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM PATH="$bin" BEFTA_CASE_UID="$uid" \
        "$run" 2>&1) || status=$?
    [[ $status == 1 && $'\n'$output$'\n' == *$'\n'"xvfb-run comes with: $hint"$'\n'* ]] ||
        fail "uid $uid, ${sudo:-no sudo}: status $status, the hint should be: $hint" "$output"
done <<CASES
0||$as_root
1000||$as_root   (as root: su -)
1000|sudo|$with_sudo
CASES
((failures == 0)) || die "scripts/run's hints for xvfb-run were wrong"
echo "run-without-display: all checks passed"
