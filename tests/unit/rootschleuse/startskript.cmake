befta_add_qtest(test_startskript
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/test_startskript.cpp ${CMAKE_CURRENT_LIST_DIR}/dateien.h
    LIBS rootschleuse_core
    BOTH_USERS)

befta_add_qtest(test_rootschleuse_formcreate
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/test_formcreate.cpp ${CMAKE_CURRENT_LIST_DIR}/dateien.h
    LIBS rootschleuse_core
    BOTH_USERS)
