# SPDX-FileCopyrightText: 2026 The Befehlstafel authors
# SPDX-License-Identifier: GPL-3.0-or-later
# Checks that note each failure and go on, for tests that report all of
# them at the end: fail MESSAGE [DETAIL...] counts in $failures.
failures=0
fail() {
    printf 'FAIL: %s\n' "$1"
    shift
    (($# == 0)) || printf '%s\n' "$@" | sed 's/^/    /'
    failures=$((failures + 1))
}
