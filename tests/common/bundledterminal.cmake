befta_add_qtest(test_bundledterminal
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/test_bundledterminal.cpp
    LIBS befta_common)
