#!/bin/bash
# SPDX-FileCopyrightText: 2026 The Befehlstafel authors
# SPDX-License-Identifier: GPL-3.0-or-later
# tests/run-ctest fails a run in which every test skipped, and says why the
# tests skipped; a run in which one test ran passes, and ctest's own failure
# comes through. The test projects are CTest files written by hand, in the
# working folder (the build tree).
#
#   run-ctest.sh
set -uo pipefail
run_ctest=$(cd "${BASH_SOURCE[0]%/*}/.." && pwd)/run-ctest
source "${BASH_SOURCE[0]%/*}/../support/failures.sh"

work=$(mktemp -d "$PWD/run-ctest-test.XXXXXX") || exit 1
trap 'rm -rf "$work"' EXIT

# project NAME TEST=EXIT...: a CTest project in which each test exits with
# its code, 77 counting as skipped.
project() {
    local dir=$work/$1 test
    shift
    mkdir -p "$dir"
    for test in "$@"; do
        printf 'add_test(%s sh -c "echo skipped: reason of %s; exit %s")\n' "${test%=*}" "${test%=*}" "${test#*=}"
        printf 'set_tests_properties(%s PROPERTIES SKIP_RETURN_CODE 77)\n' "${test%=*}"
    done >"$dir/CTestTestfile.cmake"
}

# expect NAME STATUS PATTERN: run-ctest in project NAME ends with STATUS and
# prints a line that matches PATTERN.
expect() {
    local out status=0
    out=$(cd "$work/$1" && "$run_ctest" 2>&1) || status=$?
    [[ $status == "$2" ]] || fail "$1 ended with $status, not $2: $out"
    grep -Eq -- "$3" <<<"$out" || fail "$1 printed no line matching '$3': $out"
}

project all-skipped a=77 b=77
expect all-skipped 1 '^FAIL: all 2 tests skipped, so nothing was tested'
expect all-skipped 1 '^ +1 skipped: reason of b$'
project one-ran a=77 b=0
expect one-ran 0 '^100% tests passed'
project one-failed a=77 b=1
expect one-failed 8 'tests failed out of 2'
project none
expect none 0 'No tests were found'

((failures == 0)) || die "$failures run-ctest checks failed"
echo "run-ctest: all checks passed"
