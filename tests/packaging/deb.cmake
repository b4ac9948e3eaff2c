# Builds the Debian package from the source tarball and checks it unpacked
# into a throwaway root, where its Befehlstafel also runs.
add_test(NAME packaging_deb
    COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/deb.sh ${PROJECT_SOURCE_DIR} ${CMAKE_CURRENT_BINARY_DIR}/deb)
set_tests_properties(packaging_deb PROPERTIES
    ENVIRONMENT "BEFTA_ARTIFACTS=${CMAKE_CURRENT_BINARY_DIR}/artifacts;BEFTA_JOBS=${BEFTA_PACKAGING_JOBS}"
    PROCESSORS ${BEFTA_PACKAGING_JOBS}
    RESOURCE_LOCK befta_packaging_build
    SKIP_RETURN_CODE 77
    TIMEOUT 900)
