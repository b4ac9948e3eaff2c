// SPDX-FileCopyrightText: 2026 The Befehlstafel authors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QPoint>
#include <QRect>

class QWidget;

// A window is centred with its frame, as a Wayland compositor centres it.
// An X11 window manager frames a window only once it is shown, and places
// the frame where the window asked for its client area: so the place is set
// before the window is shown, and once more when the frame is known.
namespace Befehlstafel::FrameCentring {

// Where the top-left corner of FRAME goes so that it lies inside AREA; where
// it is larger than AREA, its top-left corner lies inside, so that the title
// bar can be reached. A frame inside AREA stays where it is.
QPoint insideArea(const QRect &frame, const QRect &area);

// Centres WINDOW, which is about to be shown, on its screen's free area;
// one that does not fit keeps its top-left corner inside.
void onScreen(QWidget &window);

// Centres WINDOW, which is about to be shown, over the frame of OWNER, and
// keeps it on the free area of OWNER's screen as above.
void overWindow(QWidget &window, const QWidget &owner);

} // namespace Befehlstafel::FrameCentring
