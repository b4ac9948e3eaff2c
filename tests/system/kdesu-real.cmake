include(${CMAKE_CURRENT_LIST_DIR}/lib.cmake)
befta_add_system_test(system_kdesu_real kdesu-real.sh)
set_property(TEST system_kdesu_real APPEND PROPERTY
    ENVIRONMENT "BEFTA_KDESU=${BEFTA_KDESU_BUILD_DIR}/kdesu")
