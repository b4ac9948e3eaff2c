# Befehlstafel against huge, binary and hostile input.
befta_add_qtest(test_eingaben
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/test_eingaben.cpp
    LIBS befehlstafel_core
    BOTH_USERS)
target_include_directories(test_eingaben PRIVATE ${CMAKE_CURRENT_LIST_DIR}/../support)
