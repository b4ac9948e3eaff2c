befta_add_qtest(test_contrast
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/test_contrast.cpp ${CMAKE_CURRENT_LIST_DIR}/../support/colourschemes.h
    LIBS befehlstafel_core)
target_include_directories(test_contrast PRIVATE ${CMAKE_CURRENT_LIST_DIR}/../support)
