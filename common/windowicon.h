// SPDX-FileCopyrightText: 2026 The Befehlstafel authors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QIcon>
#include <QImage>

// The icon of both programs' windows: a command board with sky-blue buttons
// and a package in front of it, drawn by code.
namespace Befta::WindowIcon {

// At 32 pixels an indexed image of at most 16 colours on whole pixels; at
// other sizes the same design smoothly drawn in ARGB.
QImage draw(int size);

// The icon in the sizes desktops ask for, 16 to 256 pixels.
QIcon icon();

} // namespace Befta::WindowIcon
