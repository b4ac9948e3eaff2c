befta_add_qtest(test_beschriftung
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/test_beschriftung.cpp
    LIBS befehlstafel_core)
target_include_directories(test_beschriftung PRIVATE ${CMAKE_CURRENT_LIST_DIR}/../support)
