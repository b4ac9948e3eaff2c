# Installs the build tree into temporary folders and checks what lands there.
add_test(NAME system_install
    COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/install.sh
        ${CMAKE_COMMAND} ${PROJECT_BINARY_DIR} ${PROJECT_SOURCE_DIR})
set_tests_properties(system_install PROPERTIES TIMEOUT 120)
