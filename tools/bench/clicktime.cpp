// SPDX-FileCopyrightText: 2026 The Befehlstafel authors
// SPDX-License-Identifier: GPL-3.0-or-later

// clicktime WINDOW X Y RUNS STAMPFILE
// clicktime WINDOW X Y RUNS --map
//
// Clicks RUNS times with the left button at X,Y of the X window WINDOW, the
// way a mouse does it (through the XTEST extension, so the X server delivers
// real button events), and times each click from the moment the button
// release is sent until the program's stand-in terminal (stampkonsole) has
// written its start time to STAMPFILE; or, with --map, until the X server
// maps the next new top-level window (a real terminal's, on a server without
// a window manager), which is then asked to close. Prints one line per click,
//
//   click_ms=<milliseconds>
//
// and exits with status 1 after a message when a click starts nothing within
// ten seconds. Between clicks it waits until the program has had time to
// take input again.

#include "topwindow.h"

#include <xcb/xcb.h>
#include <xcb/xtest.h>

#include <time.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace {

using Befta::XcbReply;

constexpr auto Timeout = std::chrono::seconds(10);

[[noreturn]] void fail(const char *message)
{
    std::fprintf(stderr, "clicktime: %s\n", message);
    std::exit(1);
}

long long nowNs()
{
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    return now.tv_sec * 1000000000LL + now.tv_nsec;
}

std::vector<long long> stamps(const char *file)
{
    std::vector<long long> result;
    std::ifstream in(file);
    for (std::string line; std::getline(in, line);)
        result.push_back(std::atoll(line.c_str()));
    return result;
}

void fakeInput(xcb_connection_t *connection, uint8_t type, uint8_t detail, xcb_window_t root,
               int16_t x, int16_t y)
{
    xcb_test_fake_input(connection, type, detail, XCB_CURRENT_TIME, root, x, y, 0);
}

} // namespace

int main(int argc, char *argv[])
{
    if (argc != 6) {
        std::fprintf(stderr, "usage: clicktime WINDOW X Y RUNS STAMPFILE|--map\n");
        return 2;
    }
    const auto window = static_cast<xcb_window_t>(std::strtoul(argv[1], nullptr, 0));
    const auto x = static_cast<int16_t>(std::atoi(argv[2]));
    const auto y = static_cast<int16_t>(std::atoi(argv[3]));
    const int runs = std::atoi(argv[4]);
    const char *stampFile = argv[5];
    const bool byMap = std::string_view(argv[5]) == "--map";

    int screenNumber = 0;
    xcb_connection_t *connection = xcb_connect(nullptr, &screenNumber);
    if (xcb_connection_has_error(connection))
        fail("cannot connect to the X server named by DISPLAY");
    const xcb_query_extension_reply_t *xtest = xcb_get_extension_data(connection, &xcb_test_id);
    if (!xtest || !xtest->present)
        fail("the X server has no XTEST extension");
    const xcb_window_t root = Bench::rootWindow(connection, screenNumber);
    if (byMap && !Bench::watchTopWindows(connection, root))
        fail("cannot watch the root window");
    Bench::TopWindows windows(connection, root);

    const XcbReply<xcb_translate_coordinates_reply_t> onRoot(xcb_translate_coordinates_reply(
        connection, xcb_translate_coordinates(connection, window, root, x, y), nullptr));
    if (!onRoot)
        fail("no such window");

    for (int run = 0; run < runs; ++run) {
        fakeInput(connection, XCB_MOTION_NOTIFY, 0, root, onRoot->dst_x, onRoot->dst_y);
        xcb_flush(connection);
        usleep(50 * 1000);
        fakeInput(connection, XCB_BUTTON_PRESS, 1, XCB_NONE, 0, 0);
        xcb_flush(connection);
        usleep(30 * 1000);

        const std::size_t before = byMap ? 0 : stamps(stampFile).size();
        fakeInput(connection, XCB_BUTTON_RELEASE, 1, XCB_NONE, 0, 0);
        const long long released = nowNs();
        xcb_flush(connection);

        long long started = 0;
        if (byMap) {
            const xcb_window_t terminal = windows.nextMapped(Bench::Clock::now() + Timeout);
            started = nowNs();
            if (!terminal)
                fail("the click mapped no window within 10 s");
            Bench::askToClose(connection, terminal);
            if (!windows.destroyed(terminal, Bench::Clock::now() + Timeout))
                fail("the terminal did not close within 10 s");
        } else {
            std::vector<long long> seen;
            for (int wait = 0; (seen = stamps(stampFile)).size() == before; ++wait) {
                if (wait > 10000)
                    fail("the click started nothing within 10 s");
                usleep(1000);
            }
            started = seen.back();
        }
        std::printf("click_ms=%.3f\n", static_cast<double>(started - released) / 1e6);
        std::fflush(stdout);
        // The terminal has ended; the program then returns from its wait.
        usleep(300 * 1000);
    }
    xcb_disconnect(connection);
    return 0;
}
