# The committed pictures: their geometry, and that the generator still draws
# exactly them.
befta_add_qtest(test_bilder SOURCES test_bilder.cpp LIBS Qt6::Gui)
target_compile_definitions(test_bilder PRIVATE
    BILDER_DIR="${PROJECT_SOURCE_DIR}/befehlstafel/pictures"
    BILDMALER="$<TARGET_FILE:bildmaler>")
add_dependencies(test_bilder bildmaler)
