# The source tarball builds and passes the unit tests on its own.
add_test(NAME packaging_tarball
    COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/tarball.sh ${PROJECT_SOURCE_DIR} ${CMAKE_CURRENT_BINARY_DIR}/tarball)
# A build takes every core: it runs alone, so that the whole-program tests,
# which wait for windows with time limits, never run beside it.
set_tests_properties(packaging_tarball PROPERTIES
    RUN_SERIAL TRUE
    SKIP_RETURN_CODE 77
    TIMEOUT 900)
