// SPDX-FileCopyrightText: 2026 The Befehlstafel authors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

class QWidget;

// On X11 Qt never hands an empty window title to the window manager: it puts
// the application's name in its place. Where a title is meant to be empty,
// this sets it so on the window itself.
namespace Befta::X11Title {

// Makes the native window of WINDOW, if it has none yet, and empties its
// title properties (_NET_WM_NAME and WM_NAME). Called before the window is
// shown, so the window manager never sees another title. Does nothing on
// other platforms; a later setWindowTitle gives Qt's title back.
void clear(QWidget &window);

} // namespace Befta::X11Title
