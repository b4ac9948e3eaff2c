# shellcheck shell=bash
# SPDX-FileCopyrightText: 2026 The Befehlstafel authors
# SPDX-License-Identifier: GPL-3.0-or-later
# The one failure counter of the shell tests. Two verbs that cannot be
# mistaken:
#   fail MESSAGE [DETAIL...]  notes a failed check in $failures and goes on;
#                             each DETAIL goes on a line of its own, indented
#   die MESSAGE [DETAIL...]   notes it and ends the test at once (status 1);
#                             calls befta_on_die first, when a test defines it
#                             (lib.sh takes a screenshot there)
# A test that fails and goes on ends with: ((failures == 0)) || die "..."
failures=0
fail() {
    printf 'FAIL: %s\n' "$1" >&2
    shift
    (($# == 0)) || printf '%s\n' "$@" | sed 's/^/    /' >&2
    failures=$((failures + 1))
}
die() {
    fail "$@"
    if declare -F befta_on_die >/dev/null; then befta_on_die || true; fi
    exit 1
}
