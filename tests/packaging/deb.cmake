# Builds the Debian package from the source tarball and checks it unpacked
# into a throwaway root, where its Befehlstafel also runs.
add_test(NAME packaging_deb
    COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/deb.sh ${PROJECT_SOURCE_DIR} ${CMAKE_CURRENT_BINARY_DIR}/deb)
# A build takes every core: it runs alone, so that the whole-program tests,
# which wait for windows with time limits, never run beside it.
set_tests_properties(packaging_deb PROPERTIES
    ENVIRONMENT "BEFTA_ARTIFACTS=${CMAKE_CURRENT_BINARY_DIR}/artifacts"
    RUN_SERIAL TRUE
    SKIP_RETURN_CODE 77
    TIMEOUT 900)
