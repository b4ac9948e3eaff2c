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

#include "xcbreply.h"

#include <xcb/xcb.h>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <set>
#include <string_view>

namespace {

using Clock = std::chrono::steady_clock;
constexpr auto MapTimeout = std::chrono::seconds(10);
constexpr auto CloseTimeout = std::chrono::seconds(5);

using Befta::XcbReply;

[[noreturn]] void fail(const char *message)
{
    std::fprintf(stderr, "mapwait: %s\n", message);
    std::exit(1);
}

xcb_atom_t atom(xcb_connection_t *connection, std::string_view name)
{
    const auto cookie =
        xcb_intern_atom(connection, 0, static_cast<uint16_t>(name.size()), name.data());
    const XcbReply<xcb_intern_atom_reply_t> reply(
        xcb_intern_atom_reply(connection, cookie, nullptr));
    if (!reply)
        fail("cannot intern an atom");
    return reply->atom;
}

void askToClose(xcb_connection_t *connection, xcb_window_t window)
{
    xcb_client_message_event_t message{};
    message.response_type = XCB_CLIENT_MESSAGE;
    message.format = 32;
    message.window = window;
    message.type = atom(connection, "WM_PROTOCOLS");
    message.data.data32[0] = atom(connection, "WM_DELETE_WINDOW");
    message.data.data32[1] = XCB_CURRENT_TIME;
    xcb_send_event(connection, 0, window, XCB_EVENT_MASK_NO_EVENT,
                   reinterpret_cast<const char *>(&message));
    xcb_flush(connection);
}

// Reaps the child if it has ended; true then.
bool reaped(pid_t child, int &status, rusage &usage)
{
    return wait4(child, &status, WNOHANG, &usage) == child;
}

// The first MapNotify on the root window of a window created after the
// start; zero when the time ran out or the child ended first.
xcb_window_t waitForMap(xcb_connection_t *connection, xcb_window_t root, pid_t child,
                        Clock::time_point deadline, int &status, rusage &usage)
{
    std::set<xcb_window_t> created;
    pollfd watch{xcb_get_file_descriptor(connection), POLLIN, 0};
    for (;;) {
        while (const XcbReply<xcb_generic_event_t> event{xcb_poll_for_event(connection)}) {
            switch (event->response_type & 0x7f) {
            case XCB_CREATE_NOTIFY: {
                const auto *create =
                    reinterpret_cast<const xcb_create_notify_event_t *>(event.get());
                if (create->parent == root)
                    created.insert(create->window);
                break;
            }
            case XCB_MAP_NOTIFY: {
                const auto *map = reinterpret_cast<const xcb_map_notify_event_t *>(event.get());
                if (map->event == root && !map->override_redirect && created.count(map->window))
                    return map->window;
                break;
            }
            default:
                break;
            }
        }
        if (xcb_connection_has_error(connection))
            fail("lost the connection to the X server");
        if (reaped(child, status, usage))
            return 0;
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
        if (left.count() <= 0)
            return 0;
        // A short slice, so that a child that ends early is noticed soon.
        poll(&watch, 1, static_cast<int>(std::min<long long>(left.count(), 20)));
    }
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
    auto screens = xcb_setup_roots_iterator(xcb_get_setup(connection));
    for (int i = 0; i < screenNumber && screens.rem > 0; ++i)
        xcb_screen_next(&screens);
    const xcb_window_t root = screens.data->root;

    // The round trip makes sure the server sends us every event from here on.
    const uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
    const auto cookie =
        xcb_change_window_attributes_checked(connection, root, XCB_CW_EVENT_MASK, &mask);
    if (const XcbReply<xcb_generic_error_t> error{xcb_request_check(connection, cookie)})
        fail("cannot watch the root window");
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
        waitForMap(connection, root, child, start + MapTimeout, status, usage);
    const Clock::time_point mapped = Clock::now();
    if (!window) {
        if (kill(child, 0) == 0) {
            kill(child, SIGKILL);
            wait4(child, &status, 0, &usage);
            fail("no window was mapped within 10 s");
        }
        fail("the program ended before it mapped a window");
    }

    askToClose(connection, window);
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
