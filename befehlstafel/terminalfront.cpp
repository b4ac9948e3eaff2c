// SPDX-FileCopyrightText: 2026 The Befehlstafel authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "terminalfront.h"

#include "xcbreply.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QMultiHash>
#include <QWindow>

#include <algorithm>
#include <cstring>
#include <xcb/xcb.h>

using namespace Qt::Literals::StringLiterals;

namespace Befehlstafel::TerminalFront {

namespace {

// The parent in /proc/PID/stat: the field after the state, which follows the
// last ')' (the program's name may hold any character).
pid_t parentOf(const QString &pid)
{
    // A process may end between the listing of /proc and this open; it then gets parent 0, like a
    // line that cannot be parsed.
    QFile stat(u"/proc/"_s + pid + u"/stat"_s);
    if (!stat.open(QIODevice::ReadOnly))
        return 0;
    // The parent stands near the start of the line, so a tail cut off at 1024 bytes does not
    // matter.
    const QByteArray line = stat.read(1024);
    const qsizetype close = line.lastIndexOf(')');
    if (close < 0)
        return 0;
    // Skips ") " so that the state is field 0 and the parent field 1: "4242 (a) b) S 4200 ..."
    // leaves "S 4200 ..." and gives 4200.
    const QList<QByteArray> fields = line.mid(close + 2).split(' ');
    return fields.size() > 1 ? fields.at(1).toInt() : 0;
}

xcb_atom_t atom(xcb_connection_t *connection, const char *name)
{
    // The 1 means only-if-exists: a name nobody has interned comes back as XCB_ATOM_NONE instead
    // of being created.
    const auto cookie =
        xcb_intern_atom(connection, 1, static_cast<uint16_t>(std::strlen(name)), name);
    const Befta::XcbReply<xcb_intern_atom_reply_t> reply(
        xcb_intern_atom_reply(connection, cookie, nullptr));
    return reply ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
}

// The 32-bit values of PROPERTY on WINDOW.
std::vector<uint32_t> cardinals(xcb_connection_t *connection, xcb_window_t window,
                                xcb_atom_t property, xcb_atom_t type)
{
    // The length counts 32-bit units, so at most 4096 values are fetched; anything beyond is left
    // out.
    const auto cookie = xcb_get_property(connection, 0, window, property, type, 0, 4096);
    const Befta::XcbReply<xcb_get_property_reply_t> reply(
        xcb_get_property_reply(connection, cookie, nullptr));
    // A property that is not set has format 0 and ends here too, so callers see an empty list for
    // both absence and error.
    if (!reply || reply->format != 32)
        return {};
    const auto *values = static_cast<const uint32_t *>(xcb_get_property_value(reply.get()));
    // The length is in bytes: 12 bytes make 3 values. They are copied out, as the reply does not
    // outlive this function.
    return {values, values + xcb_get_property_value_length(reply.get()) / 4};
}

} // namespace

std::vector<pid_t> family(pid_t pid)
{
    // One pass files each process under its parent; names such as "sys" or "self" are not numbers
    // and are skipped.
    QMultiHash<pid_t, pid_t> children;
    const QStringList entries = QDir(u"/proc"_s).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QString &entry : entries) {
        bool number = false;
        const pid_t child = entry.toInt(&number);
        if (number)
            children.insert(parentOf(entry), child);
    }
    std::vector<pid_t> result{pid};
    // The list grows while it is walked, level by level, hence an index: insert may move the
    // elements and invalidate iterators. With 101 below 100 and 102 below 101, {100} becomes {100,
    // 101}, then {100, 101, 102}.
    for (std::size_t i = 0; i < result.size(); ++i) {
        const QList<pid_t> below = children.values(result[i]);
        result.insert(result.end(), below.begin(), below.end());
    }
    return result;
}

void bring(pid_t terminal)
{
    // Null when Qt runs on another platform than X11, where the call then does nothing.
    const auto *x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    if (!x11 || !x11->connection())
        return;
    xcb_connection_t *const connection = x11->connection();
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
    const xcb_atom_t clientList = atom(connection, "_NET_CLIENT_LIST");
    const xcb_atom_t wmPid = atom(connection, "_NET_WM_PID");
    const xcb_atom_t activeWindow = atom(connection, "_NET_ACTIVE_WINDOW");
    if (clientList == XCB_ATOM_NONE || wmPid == XCB_ATOM_NONE || activeWindow == XCB_ATOM_NONE)
        return;

    const std::vector<pid_t> pids = family(terminal);
    for (const uint32_t window : cardinals(connection, root, clientList, XCB_ATOM_WINDOW)) {
        const std::vector<uint32_t> pid = cardinals(connection, window, wmPid, XCB_ATOM_CARDINAL);
        // A window without _NET_WM_PID gives an empty list, which must be ruled out before pid[0]
        // is read.
        if (pid.empty() || std::ranges::find(pids, pid_t(pid[0])) == pids.end())
            continue;
        xcb_client_message_event_t message = {};
        message.response_type = XCB_CLIENT_MESSAGE;
        message.format = 32;
        message.window = window;
        message.type = activeWindow;
        message.data.data32[0] = 2; // a pager's request, not an application's
        message.data.data32[1] = XCB_CURRENT_TIME;
        const QWindow *focused = QGuiApplication::focusWindow();
        message.data.data32[2] = focused ? static_cast<uint32_t>(focused->winId()) : 0;
        // Sent to the root window with the substructure masks, which is where a window manager
        // listens; the window to activate is named inside the message.
        xcb_send_event(connection, 0, root,
                       XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                       reinterpret_cast<const char *>(&message));
        // xcb buffers requests, so without the flush this one could wait until something else is
        // sent. The first matching window ends the search.
        xcb_flush(connection);
        return;
    }
}

} // namespace Befehlstafel::TerminalFront
