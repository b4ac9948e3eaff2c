# The pictures built into the program hold exactly the pixels of the PNGs.
befta_add_qtest(test_bilddaten SOURCES test_bilddaten.cpp LIBS befehlstafel_core)
target_compile_definitions(test_bilddaten PRIVATE
    BILDER_DIR="${PROJECT_SOURCE_DIR}/befehlstafel/pictures")
