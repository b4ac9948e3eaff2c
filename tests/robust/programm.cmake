# The real program under X: long use, leaks of children, descriptors and
# memory; and odd locale values at start.
include(${PROJECT_SOURCE_DIR}/tests/system/lib.cmake)
befta_add_system_test(robust_dauerlauf dauerlauf.sh)
befta_add_system_test(robust_fremde_locale fremde-locale.sh)
