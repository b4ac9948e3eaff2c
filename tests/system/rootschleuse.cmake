include(${CMAKE_CURRENT_LIST_DIR}/lib.cmake)
befta_add_system_test(system_rootschleuse rootschleuse.sh BOTH_USERS)
befta_add_system_test(system_rootschleuse_fehler rootschleuse-fehler.sh BOTH_USERS)
