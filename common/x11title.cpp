// SPDX-FileCopyrightText: 2026 The Befehlstafel authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "x11title.h"

#include "xcbreply.h"

#include <QGuiApplication>
#include <QWidget>

#include <xcb/xcb.h>

namespace Befta::X11Title {

// The order matters here: the native window has to exist before its properties can be set, and the
// atoms have to be known before the UTF-8 title can be written.
void clear(QWidget &window)
{
    const auto *x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    // Under another platform plugin, such as Wayland's, Qt offers no X11 interface and the title
    // stays as it is.
    if (!x11 || !x11->connection())
        return;
    xcb_connection_t *const connection = x11->connection();
    const auto id = static_cast<xcb_window_t>(window.winId());

    static constexpr char netWmName[] = "_NET_WM_NAME";
    static constexpr char utf8String[] = "UTF8_STRING";
    // Both requests go out before either reply is awaited, so the two look-ups share one round
    // trip. The lengths leave out the closing zero byte: 12 for _NET_WM_NAME.
    const auto nameCookie = xcb_intern_atom(connection, 0, sizeof netWmName - 1, netWmName);
    const auto typeCookie = xcb_intern_atom(connection, 0, sizeof utf8String - 1, utf8String);
    const Befta::XcbReply<xcb_intern_atom_reply_t> name(
        xcb_intern_atom_reply(connection, nameCookie, nullptr));
    const Befta::XcbReply<xcb_intern_atom_reply_t> type(
        xcb_intern_atom_reply(connection, typeCookie, nullptr));
    // Empty, not removed: without a title property a window manager shows a
    // name of its own choosing.
    if (name && type)
        xcb_change_property(connection, XCB_PROP_MODE_REPLACE, id, name->atom, type->atom, 8, 0,
                            nullptr);
    // WM_NAME and STRING are atoms predefined by X11, so this one is emptied even when a look-up
    // above failed.
    xcb_change_property(connection, XCB_PROP_MODE_REPLACE, id, XCB_ATOM_WM_NAME, XCB_ATOM_STRING, 8,
                        0, nullptr);
    xcb_flush(connection);
}

} // namespace Befta::X11Title
