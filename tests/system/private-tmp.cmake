include(${CMAKE_CURRENT_LIST_DIR}/lib.cmake)
befta_add_system_test(system_private_tmp private-tmp.sh)
