// SPDX-FileCopyrightText: 2026 The Befehlstafel authors
// SPDX-License-Identifier: GPL-3.0-or-later

// clicktime WINDOW X Y RUNS STAMPFILE
//
// Clicks RUNS times with the left button at X,Y of the X window WINDOW, the
// way a mouse does it (through the XTEST extension, so the X server delivers
// real button events), and times each click from the moment the button
// release is sent until the program's stand-in terminal (stampkonsole) has
// written its start time to STAMPFILE. Prints one line per click,
//
//   click_ms=<milliseconds>
//
// and exits with status 1 after a message when a click starts nothing within
// five seconds. Between clicks it waits until the program has had time to
// take input again.

#include "xcbreply.h"

#include <xcb/xcb.h>
#include <xcb/xtest.h>

#include <time.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace {

using Befta::XcbReply;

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
        std::fprintf(stderr, "usage: clicktime WINDOW X Y RUNS STAMPFILE\n");
        return 2;
    }
    const auto window = static_cast<xcb_window_t>(std::strtoul(argv[1], nullptr, 0));
    const auto x = static_cast<int16_t>(std::atoi(argv[2]));
    const auto y = static_cast<int16_t>(std::atoi(argv[3]));
    const int runs = std::atoi(argv[4]);
    const char *stampFile = argv[5];

    int screenNumber = 0;
    xcb_connection_t *connection = xcb_connect(nullptr, &screenNumber);
    if (xcb_connection_has_error(connection))
        fail("cannot connect to the X server named by DISPLAY");
    const xcb_query_extension_reply_t *xtest = xcb_get_extension_data(connection, &xcb_test_id);
    if (!xtest || !xtest->present)
        fail("the X server has no XTEST extension");
    auto screens = xcb_setup_roots_iterator(xcb_get_setup(connection));
    for (int i = 0; i < screenNumber && screens.rem > 0; ++i)
        xcb_screen_next(&screens);
    const xcb_window_t root = screens.data->root;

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

        const std::size_t before = stamps(stampFile).size();
        fakeInput(connection, XCB_BUTTON_RELEASE, 1, XCB_NONE, 0, 0);
        const long long released = nowNs();
        xcb_flush(connection);

        std::vector<long long> seen;
        for (int wait = 0; (seen = stamps(stampFile)).size() == before; ++wait) {
            if (wait > 5000)
                fail("the click started nothing within 5 s");
            usleep(1000);
        }
        std::printf("click_ms=%.3f\n", static_cast<double>(seen.back() - released) / 1e6);
        std::fflush(stdout);
        // The stand-in ends at once; the program then returns from its wait.
        usleep(300 * 1000);
    }
    xcb_disconnect(connection);
    return 0;
}
