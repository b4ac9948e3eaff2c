# The source tarball and the PiSi recipe written beside it.
add_test(NAME packaging_pisi
    COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/pisi.sh ${CMAKE_COMMAND} ${PROJECT_BINARY_DIR} ${PROJECT_SOURCE_DIR})
set_tests_properties(packaging_pisi PROPERTIES SKIP_RETURN_CODE 77 TIMEOUT 120)
