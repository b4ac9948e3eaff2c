include(${CMAKE_CURRENT_LIST_DIR}/lib.cmake)
befta_add_system_test(system_kdesu_adapter kdesu-adapter.sh BOTH_USERS)
set_property(TEST system_kdesu_adapter system_kdesu_adapter_user APPEND PROPERTY
    ENVIRONMENT "BEFTA_KDESU=${BEFTA_KDESU_BUILD_DIR}/kdesu")
