# Both scripts against a hostile /tmp, as root and as a plain user.
set(support ${CMAKE_CURRENT_LIST_DIR}/../support)
befta_add_qtest(test_tmp_befehlstafel
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/test_tmp_befehlstafel.cpp ${CMAKE_CURRENT_LIST_DIR}/tmp_angriffe.h
    LIBS befehlstafel_core
    BOTH_USERS)
befta_add_qtest(test_tmp_rootschleuse
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/test_tmp_rootschleuse.cpp ${CMAKE_CURRENT_LIST_DIR}/tmp_angriffe.h
    LIBS rootschleuse_core
    BOTH_USERS)
target_include_directories(test_tmp_befehlstafel PRIVATE ${support})
target_include_directories(test_tmp_rootschleuse PRIVATE ${support})
