befta_add_qtest(test_hilfe SOURCES test_hilfe.cpp LIBS befehlstafel_core)
