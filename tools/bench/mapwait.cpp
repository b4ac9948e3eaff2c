// SPDX-FileCopyrightText: 2026 The Befehlstafel authors
// SPDX-License-Identifier: GPL-3.0-or-later

// mapwait PROGRAM [ARGS...]
//
// Starts PROGRAM and measures the time from its start until the X server
// maps its first new top-level window, and the program's peak resident set.
// Meant for an X server without a window manager, where a client's window is
// mapped directly as a child of the root window. Once the window is mapped it
// is asked to close (WM_DELETE_WINDOW), so the program's first paint counts
// towards its peak; a program that does not end in time is killed. Prints
//
//   map_ms=<milliseconds> maxrss_kb=<kilobytes>
//
// on success, and exits with status 1 after a message on standard error when
// no window is mapped within ten seconds or the program ends before mapping.

#include "topwindow.h"

#include <xcb/xcb.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

using Bench::Clock;
constexpr auto MapTimeout = std::chrono::seconds(10);
constexpr auto CloseTimeout = std::chrono::seconds(5);

[[noreturn]] void fail(const char *message)
{
    std::fprintf(stderr, "mapwait: %s\n", message);
    std::exit(1);
}

// Reaps the child if it has ended; true then.
bool reaped(pid_t child, int &status, rusage &usage)
{
    return wait4(child, &status, WNOHANG, &usage) == child;
}

} // namespace

int main(int argc, char *argv[])
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: mapwait PROGRAM [ARGS...]\n");
        return 2;
    }

    int screenNumber = 0;
    xcb_connection_t *connection = xcb_connect(nullptr, &screenNumber);
    if (xcb_connection_has_error(connection))
        fail("cannot connect to the X server named by DISPLAY");
    const xcb_window_t root = Bench::rootWindow(connection, screenNumber);

    if (!Bench::watchTopWindows(connection, root))
        fail("cannot watch the root window");
    Bench::TopWindows windows(connection, root);
    fcntl(xcb_get_file_descriptor(connection), F_SETFD, FD_CLOEXEC);

    const Clock::time_point start = Clock::now();
    const pid_t child = fork();
    if (child < 0)
        fail("cannot fork");
    if (child == 0) {
        execvp(argv[1], argv + 1);
        std::fprintf(stderr, "mapwait: cannot run %s: %s\n", argv[1], std::strerror(errno));
        _exit(127);
    }

    int status = 0;
    rusage usage{};
    const xcb_window_t window =
        windows.nextMapped(start + MapTimeout, [&] { return reaped(child, status, usage); });
    const Clock::time_point mapped = Clock::now();
    if (!window) {
        if (kill(child, 0) == 0) {
            kill(child, SIGKILL);
            wait4(child, &status, 0, &usage);
            fail("no window was mapped within 10 s");
        }
        fail("the program ended before it mapped a window");
    }

    Bench::askToClose(connection, window);
    const Clock::time_point closeDeadline = Clock::now() + CloseTimeout;
    while (!reaped(child, status, usage)) {
        if (Clock::now() > closeDeadline) {
            std::fprintf(stderr, "mapwait: the window did not close; killing the program\n");
            kill(child, SIGKILL);
            wait4(child, &status, 0, &usage);
            break;
        }
        usleep(2000);
    }
    xcb_disconnect(connection);

    const std::chrono::duration<double, std::milli> elapsed = mapped - start;
    std::printf("map_ms=%.3f maxrss_kb=%ld\n", elapsed.count(), usage.ru_maxrss);
    return 0;
}
