foreach(name commandline processlauncher errorreport)
    befta_add_qtest(test_${name}
        SOURCES ${CMAKE_CURRENT_LIST_DIR}/test_${name}.cpp
        LIBS befta_common)
endforeach()
target_include_directories(test_errorreport PRIVATE ${CMAKE_CURRENT_LIST_DIR}/../support)

befta_add_qtest(test_dialogs
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/test_dialogs.cpp
    LIBS befta_common)

# Attacks on the script paths look different for root and for a plain user.
befta_add_qtest(test_safefile
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/test_safefile.cpp
    LIBS befta_common
    BOTH_USERS)
# Lets a row act between the removal of the old script and the creation of
# the new one.
target_link_options(test_safefile PRIVATE -Wl,--wrap=unlink)
