include(${CMAKE_CURRENT_LIST_DIR}/lib.cmake)
befta_add_system_test(system_run_without_display run-without-display.sh)
