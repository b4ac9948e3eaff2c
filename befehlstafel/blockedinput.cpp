// SPDX-FileCopyrightText: 2026 The Befehlstafel authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "blockedinput.h"

#include <QAbstractNativeEventFilter>
#include <QGuiApplication>
#include <QWidget>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <xcb/xcb.h>

// The end of the wait is marked in the event stream itself: a client
// message sent to the window comes back behind every event the server made
// before it handled the request, since X delivers one client's events in
// the order it makes them. So everything in front of the marker was given
// while the window waited (or in the moment before the server saw the
// marker), and everything behind it afterwards. Comparing event times with
// the server's time at the end of the wait would come to the same: the
// server tells its time only in an event, which queues behind the very
// input it is to judge.

namespace BlockedInput {

namespace {

constexpr char kMarkerName[] = "BEFTA_END_OF_WAIT";
constexpr char kXInputName[] = "XInputExtension";

// The XInput 2 event types of keys, buttons, motion and touch (XI2.h).
constexpr std::uint16_t kXiKeyPress = 2;
constexpr std::uint16_t kXiMotion = 6;
constexpr std::uint16_t kXiTouchBegin = 18;
constexpr std::uint16_t kXiTouchEnd = 20;

bool isXInputInput(std::uint16_t type)
{
    return (type >= kXiKeyPress && type <= kXiMotion)
           || (type >= kXiTouchBegin && type <= kXiTouchEnd);
}

class Marker : public QAbstractNativeEventFilter
{
public:
    explicit Marker(xcb_connection_t *connection) : m_connection(connection)
    {
        const auto atomCookie =
            xcb_intern_atom(m_connection, 0, sizeof kMarkerName - 1, kMarkerName);
        const auto xinputCookie =
            xcb_query_extension(m_connection, sizeof kXInputName - 1, kXInputName);
        if (xcb_intern_atom_reply_t *reply =
                xcb_intern_atom_reply(m_connection, atomCookie, nullptr)) {
            m_atom = reply->atom;
            std::free(reply);
        }
        if (xcb_query_extension_reply_t *reply =
                xcb_query_extension_reply(m_connection, xinputCookie, nullptr)) {
            if (reply->present)
                m_xinputOpcode = reply->major_opcode;
            std::free(reply);
        }
    }

    void send(xcb_window_t window)
    {
        if (m_atom == XCB_ATOM_NONE)
            return;
        xcb_client_message_event_t message;
        std::memset(&message, 0, sizeof message);
        message.response_type = XCB_CLIENT_MESSAGE;
        message.format = 32;
        message.window = window;
        message.type = m_atom;
        // Only the newest marker ends the dropping, should waits follow
        // each other before the first marker is back.
        message.data.data32[0] = ++m_sent;
        // With no event mask the server hands the message to the window's
        // creator, which is this program.
        xcb_send_event(m_connection, 0, window, XCB_EVENT_MASK_NO_EVENT,
                       reinterpret_cast<const char *>(&message));
        xcb_flush(m_connection);
        m_dropping = true;
    }

    bool nativeEventFilter(const QByteArray &type, void *message, qintptr *) override
    {
        if (!m_dropping || type != "xcb_generic_event_t")
            return false;
        const auto *event = static_cast<const xcb_generic_event_t *>(message);
        switch (event->response_type & 0x7f) {
        case XCB_KEY_PRESS:
        case XCB_KEY_RELEASE:
        case XCB_BUTTON_PRESS:
        case XCB_BUTTON_RELEASE:
        case XCB_MOTION_NOTIFY:
            return true;
        case XCB_GE_GENERIC: {
            const auto *generic = static_cast<const xcb_ge_generic_event_t *>(message);
            return m_xinputOpcode != 0 && generic->extension == m_xinputOpcode
                   && isXInputInput(generic->event_type);
        }
        case XCB_CLIENT_MESSAGE: {
            const auto *client = static_cast<const xcb_client_message_event_t *>(message);
            if (client->type != m_atom)
                return false;
            if (client->data.data32[0] == m_sent)
                m_dropping = false;
            return true;
        }
        default:
            return false;
        }
    }

private:
    xcb_connection_t *m_connection;
    xcb_atom_t m_atom = XCB_ATOM_NONE;
    std::uint8_t m_xinputOpcode = 0;
    std::uint32_t m_sent = 0;
    bool m_dropping = false;
};

} // namespace

void dropQueued(QWidget &window)
{
    const auto *x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    if (!x11 || !x11->connection())
        return;
    // Made once and never freed: the event filter must outlive every event
    // that Qt still hands it while the program ends.
    static Marker *const marker = [&] {
        auto *made = new Marker(x11->connection());
        qGuiApp->installNativeEventFilter(made);
        return made;
    }();
    marker->send(static_cast<xcb_window_t>(window.window()->winId()));
}

} // namespace BlockedInput
