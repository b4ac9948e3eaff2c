befta_add_qtest(test_befehlsskript
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/test_befehlsskript.cpp
    LIBS befehlstafel_core)
