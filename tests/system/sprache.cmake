include(${CMAKE_CURRENT_LIST_DIR}/lib.cmake)
befta_add_system_test(system_sprache sprache.sh BOTH_USERS)
