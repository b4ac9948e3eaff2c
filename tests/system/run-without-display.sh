#!/bin/bash
# SPDX-FileCopyrightText: 2026 The Befehlstafel authors
# SPDX-License-Identifier: GPL-3.0-or-later
# scripts/run without a display says that one is needed and how to get one,
# and stops before it builds anything, instead of leaving Qt to abort.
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
echo "run-without-display: all checks passed"
