// SPDX-FileCopyrightText: 2026 The Befehlstafel authors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

class QWidget;

// A window is centred with its frame, as a Wayland compositor centres it.
// An X11 window manager frames a window only once it is shown, and places
// the frame where the window asked for its client area: so the place is set
// before the window is shown, and once more when the frame is known.
namespace Befehlstafel::FrameCentring {

// Centres WINDOW, which is about to be shown, on its screen's free area.
void onScreen(QWidget &window);

// Centres WINDOW, which is about to be shown, over the frame of OWNER.
void overWindow(QWidget &window, const QWidget &owner);

} // namespace Befehlstafel::FrameCentring
