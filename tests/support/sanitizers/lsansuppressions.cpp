// SPDX-FileCopyrightText: 2026 The Befehlstafel authors
// SPDX-License-Identifier: GPL-3.0-or-later

// Linked into every program and test of a LeakSanitizer build. Built in, not
// read from a file or the environment: the root Befehlstafel that kdesu
// starts gets neither from the test.
extern "C" const char *__lsan_default_suppressions();
extern "C" const char *__lsan_default_options();

extern "C" const char *__lsan_default_suppressions()
{
    // Qt's Wayland plugin leaves libwayland-client's allocations when it
    // cannot connect, as for root through kdesu, which falls back to X11.
    // Qt 6.8's QGenericUnixServices, the platform services every X11
    // program gets at start, keeps 344 bytes that nothing frees at the exit;
    // Qt's own, made once. The pattern names Qt's class, which no code of
    // ours runs inside, so that no leak of ours can hide behind it.
    return "leak:libwayland-client.so\n"
           "leak:QGenericUnixServices\n";
}

extern "C" const char *__lsan_default_options()
{
    // At the exit LeakSanitizer would list the suppressions it used on
    // standard error, which the tests read as the programs' own output.
    return "print_suppressions=0";
}
