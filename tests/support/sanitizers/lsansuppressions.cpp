// SPDX-FileCopyrightText: 2026 The Befehlstafel authors
// SPDX-License-Identifier: GPL-3.0-or-later

// Linked into every program and test of a LeakSanitizer build. Built in, not
// read from a file or the environment: the root Befehlstafel that kdesu
// starts gets neither from the test.
extern "C" const char *__lsan_default_suppressions();

extern "C" const char *__lsan_default_suppressions()
{
    // Qt's Wayland plugin leaves libwayland-client's allocations when it
    // cannot connect, as for root through kdesu, which falls back to X11.
    return "leak:libwayland-client.so\n";
}
