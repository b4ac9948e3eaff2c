befta_add_qtest(test_hauptfenster
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/test_hauptfenster.cpp ${CMAKE_CURRENT_LIST_DIR}/../support/fakedialogs.h ${CMAKE_CURRENT_LIST_DIR}/../support/standin.h
    LIBS befehlstafel_core
    BOTH_USERS)
target_include_directories(test_hauptfenster PRIVATE ${CMAKE_CURRENT_LIST_DIR}/../support)
