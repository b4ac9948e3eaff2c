// SPDX-FileCopyrightText: 2026 The Befehlstafel authors
// SPDX-License-Identifier: GPL-3.0-or-later

// What a window manager does to a window, for the whole-program tests:
//
//   windowprobe ping WINDOW [SECONDS]
//       sends WINDOW a _NET_WM_PING, as KWin does, and ends with 0 once the
//       answer is back on the root window, with 1 when none came within
//       SECONDS (5).
//   windowprobe cover WINDOW SECONDS
//       lays a red window over WINDOW for SECONDS and takes it away again,
//       so that WINDOW must repaint what was covered.
#include "xcbreply.h"

#include <xcb/xcb.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <poll.h>
#include <string>
#include <thread>
#include <unistd.h>

namespace {

xcb_atom_t atom(xcb_connection_t *connection, const char *name)
{
    const auto cookie =
        xcb_intern_atom(connection, 0, static_cast<uint16_t>(std::strlen(name)), name);
    const Befta::XcbReply<xcb_intern_atom_reply_t> reply(
        xcb_intern_atom_reply(connection, cookie, nullptr));
    return reply ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
}

int ping(xcb_connection_t *connection, xcb_screen_t *screen, xcb_window_t window, int seconds)
{
    // Clients answer to the root window, some with StructureNotify (Qt),
    // some with SubstructureNotify in the mask.
    const uint32_t mask[] = {XCB_EVENT_MASK_STRUCTURE_NOTIFY | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY};
    xcb_change_window_attributes(connection, screen->root, XCB_CW_EVENT_MASK, mask);
    const xcb_atom_t protocols = atom(connection, "WM_PROTOCOLS");
    const xcb_atom_t netWmPing = atom(connection, "_NET_WM_PING");
    // The timestamp field tells this ping's answer from any other.
    const auto stamp = static_cast<uint32_t>(::getpid());

    xcb_client_message_event_t message;
    std::memset(&message, 0, sizeof message);
    message.response_type = XCB_CLIENT_MESSAGE;
    message.format = 32;
    message.window = window;
    message.type = protocols;
    message.data.data32[0] = netWmPing;
    message.data.data32[1] = stamp;
    message.data.data32[2] = window;
    xcb_send_event(connection, 0, window, XCB_EVENT_MASK_NO_EVENT,
                   reinterpret_cast<const char *>(&message));
    xcb_flush(connection);

    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    pollfd fd{xcb_get_file_descriptor(connection), POLLIN, 0};
    while (std::chrono::steady_clock::now() < deadline) {
        while (const Befta::XcbReply<xcb_generic_event_t> event{xcb_poll_for_event(connection)}) {
            const auto *answer = reinterpret_cast<const xcb_client_message_event_t *>(event.get());
            const bool pong =
                (event->response_type & 0x7f) == XCB_CLIENT_MESSAGE && answer->type == protocols
                && answer->window == screen->root && answer->data.data32[0] == netWmPing
                && answer->data.data32[1] == stamp && answer->data.data32[2] == window;
            if (pong) {
                std::puts("answered");
                return 0;
            }
        }
        if (xcb_connection_has_error(connection))
            break;
        ::poll(&fd, 1, 100);
    }
    std::puts("no answer");
    return 1;
}

int cover(xcb_connection_t *connection, xcb_screen_t *screen, xcb_window_t window, int seconds)
{
    const Befta::XcbReply<xcb_get_geometry_reply_t> geometry(
        xcb_get_geometry_reply(connection, xcb_get_geometry(connection, window), nullptr));
    const Befta::XcbReply<xcb_translate_coordinates_reply_t> origin(xcb_translate_coordinates_reply(
        connection, xcb_translate_coordinates(connection, window, screen->root, 0, 0), nullptr));
    if (!geometry || !origin) {
        std::fprintf(stderr, "windowprobe: no window %#x\n", window);
        return 2;
    }
    const xcb_window_t red = xcb_generate_id(connection);
    const uint32_t values[] = {0xff0000, 1};
    xcb_create_window(connection, XCB_COPY_FROM_PARENT, red, screen->root, origin->dst_x,
                      origin->dst_y, geometry->width, geometry->height, 0,
                      XCB_WINDOW_CLASS_INPUT_OUTPUT, screen->root_visual,
                      XCB_CW_BACK_PIXEL | XCB_CW_OVERRIDE_REDIRECT, values);
    xcb_map_window(connection, red);
    xcb_flush(connection);
    std::this_thread::sleep_for(std::chrono::seconds(seconds));
    xcb_destroy_window(connection, red);
    xcb_flush(connection);
    // A reply makes sure the server has taken the window away.
    const Befta::XcbReply<xcb_get_input_focus_reply_t> focus(
        xcb_get_input_focus_reply(connection, xcb_get_input_focus(connection), nullptr));
    return 0;
}

} // namespace

int main(int argc, char **argv)
{
    if (argc < 3 || (std::strcmp(argv[1], "ping") != 0 && std::strcmp(argv[1], "cover") != 0)) {
        std::fputs("usage: windowprobe ping WINDOW [SECONDS] | cover WINDOW SECONDS\n", stderr);
        return 2;
    }
    const auto window = static_cast<xcb_window_t>(std::stoul(argv[2], nullptr, 0));
    const int seconds = argc > 3 ? std::atoi(argv[3]) : 5;
    int screenNumber = 0;
    xcb_connection_t *connection = xcb_connect(nullptr, &screenNumber);
    if (xcb_connection_has_error(connection)) {
        std::fputs("windowprobe: cannot open the display\n", stderr);
        return 2;
    }
    xcb_screen_iterator_t screens = xcb_setup_roots_iterator(xcb_get_setup(connection));
    for (int i = 0; i < screenNumber; ++i)
        xcb_screen_next(&screens);
    const int result = std::strcmp(argv[1], "ping") == 0
                           ? ping(connection, screens.data, window, seconds)
                           : cover(connection, screens.data, window, seconds);
    xcb_disconnect(connection);
    return result;
}
