// SPDX-FileCopyrightText: 2026 The Befehlstafel authors
// SPDX-License-Identifier: GPL-3.0-or-later

// The stand-in `konsole` of the click benchmark (scripts/bench-click): as its
// very first action it appends the wall-clock time, in nanoseconds since the
// epoch, to the file named by BEFTA_STAMP, then ends at once, as a terminal
// window closed right away would. Linked statically, so that nothing but the
// kernel's exec stands between its start and the time it takes.

#include "uniquefd.h"

#include <fcntl.h>
#include <time.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>

int main()
{
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    const char *file = std::getenv("BEFTA_STAMP");
    if (!file)
        return 2;
    char line[32];
    const int length = std::snprintf(line, sizeof line, "%lld%09ld\n",
                                     static_cast<long long>(now.tv_sec), now.tv_nsec);
    const Befta::UniqueFd fd(::open(file, O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0644));
    if (!fd.valid() || ::write(fd.get(), line, static_cast<size_t>(length)) != length)
        return 1;
    return 0;
}
