# SPDX-FileCopyrightText: 2026 The Befehlstafel authors
# SPDX-License-Identifier: GPL-3.0-or-later

# befta_add_system_test(NAME SCRIPT [LABEL label] [BOTH_USERS])
# A bash test that sources tests/system/lib.sh; SCRIPT is relative to the
# calling folder, LABEL is system unless given. With BOTH_USERS it is
# registered twice: NAME runs the programs as the test's own user (root in
# CI), NAME_user as nobody; the script gets "root" or "user" as its argument.
# Exit code 77 counts as skipped.
function(befta_add_system_test name script)
    cmake_parse_arguments(T "BOTH_USERS" "LABEL" "" ${ARGN})
    if(NOT T_LABEL)
        set(T_LABEL system)
    endif()
    set(script ${CMAKE_CURRENT_SOURCE_DIR}/${script})
    if(T_BOTH_USERS)
        add_test(NAME ${name} COMMAND bash ${script} root)
        add_test(NAME ${name}_user COMMAND bash ${script} user)
        set(runs ${name} ${name}_user)
    else()
        add_test(NAME ${name} COMMAND bash ${script})
        set(runs ${name})
    endif()
    set_tests_properties(${runs} PROPERTIES
        ENVIRONMENT "BEFTA_BEFEHLSTAFEL=$<TARGET_FILE:Befehlstafel>;BEFTA_ROOTSCHLEUSE=$<TARGET_FILE:Rootschleuse>;BEFTA_ADAPTER=${BEFTA_ADAPTER_BUILD_DIR}/konsole;BEFTA_KDESU=${BEFTA_KDESU_BUILD_DIR}/kdesu;BEFTA_NOTICE=$<TARGET_FILE:befta_notice>;BEFTA_WINDOW_PROBE=$<TARGET_FILE:windowprobe>;BEFTA_FAKE_INPUT=${BEFTA_FAKE_INPUT};BEFTA_ARTIFACTS=${CMAKE_CURRENT_BINARY_DIR}/artifacts"
        LABELS ${T_LABEL}
        SKIP_RETURN_CODE 77
        TIMEOUT 300)
endfunction()
