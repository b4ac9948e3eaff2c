# The source tarball builds and passes the unit tests on its own.
add_test(NAME packaging_tarball
    COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/tarball.sh ${PROJECT_SOURCE_DIR} ${CMAKE_CURRENT_BINARY_DIR}/tarball)
set_tests_properties(packaging_tarball PROPERTIES
    ENVIRONMENT "BEFTA_JOBS=${BEFTA_PACKAGING_JOBS}"
    PROCESSORS ${BEFTA_PACKAGING_JOBS}
    RESOURCE_LOCK befta_packaging_build
    SKIP_RETURN_CODE 77
    TIMEOUT 900)
