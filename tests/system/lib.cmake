include_guard(GLOBAL)

# befta_add_system_test(NAME SCRIPT [BOTH_USERS])
# A bash test that sources lib.sh. With BOTH_USERS it is registered twice:
# NAME runs the programs as the test's own user (root in CI), NAME_user as
# nobody; the script gets "root" or "user" as its argument. Exit code 77
# counts as skipped.
function(befta_add_system_test name script)
    cmake_parse_arguments(T "BOTH_USERS" "" "" ${ARGN})
    set(script ${CMAKE_CURRENT_LIST_DIR}/${script})
    if(T_BOTH_USERS)
        add_test(NAME ${name} COMMAND bash ${script} root)
        add_test(NAME ${name}_user COMMAND bash ${script} user)
        set(runs ${name} ${name}_user)
    else()
        add_test(NAME ${name} COMMAND bash ${script})
        set(runs ${name})
    endif()
    set_tests_properties(${runs} PROPERTIES
        ENVIRONMENT "BEFTA_BEFEHLSTAFEL=$<TARGET_FILE:Befehlstafel>;BEFTA_ROOTSCHLEUSE=$<TARGET_FILE:Rootschleuse>;BEFTA_ADAPTER=${BEFTA_ADAPTER_BUILD_DIR}/konsole;BEFTA_NOTICE=$<TARGET_FILE:befta_notice>;BEFTA_ARTIFACTS=${CMAKE_CURRENT_BINARY_DIR}/artifacts"
        SKIP_RETURN_CODE 77
        TIMEOUT 300)
endfunction()
