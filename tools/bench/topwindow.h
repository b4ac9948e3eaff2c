// SPDX-FileCopyrightText: 2026 The Befehlstafel authors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// What the benchmarks see of top-level windows on an X server without a
// window manager, where a client's window is mapped directly as a child of
// the root window.

#include "xcbreply.h"

#include <xcb/xcb.h>

#include <poll.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <set>
#include <string_view>

namespace Bench {

using Clock = std::chrono::steady_clock;

// The root window of the screen that xcb_connect named.
inline xcb_window_t rootWindow(xcb_connection_t *connection, int screenNumber)
{
    auto screens = xcb_setup_roots_iterator(xcb_get_setup(connection));
    for (int i = 0; i < screenNumber && screens.rem > 0; ++i)
        xcb_screen_next(&screens);
    return screens.data->root;
}

inline xcb_atom_t atom(xcb_connection_t *connection, std::string_view name)
{
    const auto cookie =
        xcb_intern_atom(connection, 0, static_cast<uint16_t>(name.size()), name.data());
    const Befta::XcbReply<xcb_intern_atom_reply_t> reply(
        xcb_intern_atom_reply(connection, cookie, nullptr));
    return reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
}

// Asks WINDOW to close, as a window manager's close button does.
inline void askToClose(xcb_connection_t *connection, xcb_window_t window)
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

// Has the server report every top-level window that is made, mapped or
// destroyed from now on; false when it refuses.
inline bool watchTopWindows(xcb_connection_t *connection, xcb_window_t root)
{
    const uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
    const auto cookie =
        xcb_change_window_attributes_checked(connection, root, XCB_CW_EVENT_MASK, &mask);
    return !Befta::XcbReply<xcb_generic_error_t>(xcb_request_check(connection, cookie));
}

// Follows the top-level windows (see watchTopWindows) from its making on.
class TopWindows
{
public:
    TopWindows(xcb_connection_t *connection, xcb_window_t root)
        : m_connection(connection),
          m_root(root)
    {}

    // The next window made since then that is mapped before DEADLINE; zero
    // when the time runs out, the connection fails or GIVE_UP, asked every
    // 20 ms, says so.
    xcb_window_t nextMapped(Clock::time_point deadline, const std::function<bool()> &giveUp = {})
    {
        return wait(deadline, giveUp, [this](const xcb_generic_event_t *event) -> xcb_window_t {
            if ((event->response_type & 0x7f) != XCB_MAP_NOTIFY)
                return XCB_NONE;
            const auto *map = reinterpret_cast<const xcb_map_notify_event_t *>(event);
            const bool fresh = m_created.erase(map->window) != 0;
            return fresh && map->event == m_root && !map->override_redirect ? map->window
                                                                            : XCB_NONE;
        });
    }

    // True once WINDOW is destroyed, before DEADLINE.
    bool destroyed(xcb_window_t window, Clock::time_point deadline)
    {
        return wait(deadline, {},
                    [window](const xcb_generic_event_t *event) -> xcb_window_t {
                        const bool gone =
                            (event->response_type & 0x7f) == XCB_DESTROY_NOTIFY
                            && reinterpret_cast<const xcb_destroy_notify_event_t *>(event)->window
                                   == window;
                        return gone ? window : XCB_NONE;
                    })
               != XCB_NONE;
    }

private:
    template <typename Found>
    xcb_window_t wait(Clock::time_point deadline, const std::function<bool()> &giveUp, Found found)
    {
        pollfd watch{xcb_get_file_descriptor(m_connection), POLLIN, 0};
        for (;;) {
            while (const Befta::XcbReply<xcb_generic_event_t> event{
                xcb_poll_for_event(m_connection)}) {
                const auto *create =
                    reinterpret_cast<const xcb_create_notify_event_t *>(event.get());
                if ((event->response_type & 0x7f) == XCB_CREATE_NOTIFY && create->parent == m_root)
                    m_created.insert(create->window);
                if (const xcb_window_t window = found(event.get()))
                    return window;
            }
            if (xcb_connection_has_error(m_connection) || (giveUp && giveUp()))
                return XCB_NONE;
            const auto left =
                std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
            if (left.count() <= 0)
                return XCB_NONE;
            poll(&watch, 1, static_cast<int>(std::min<long long>(left.count(), 20)));
        }
    }

    xcb_connection_t *m_connection;
    xcb_window_t m_root;
    std::set<xcb_window_t> m_created;
};

} // namespace Bench
