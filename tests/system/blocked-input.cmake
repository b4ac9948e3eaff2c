include(${CMAKE_CURRENT_LIST_DIR}/lib.cmake)
befta_add_system_test(system_blocked_input blocked-input.sh BOTH_USERS)
