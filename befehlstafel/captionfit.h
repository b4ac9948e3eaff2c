// SPDX-FileCopyrightText: 2026 The Befehlstafel authors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QFont>
#include <QRectF>
#include <QString>

class QWidget;

// The main window's controls have fixed sizes, made for a 9 pt font; a
// desktop with a larger one would clip their captions. A control whose
// caption would not fit takes a smaller font instead, its own only.
namespace Befehlstafel::CaptionFit {

// The room for the caption of CONTROL (a command button, a panel or the edit
// field): inside its frame, and inside a command button's focus ring.
QRectF room(const QWidget &control);

// FONT where TEXT fits ROOM with it (one line, ascent to descent), else FONT
// stepped down by half a point until it does, to 6 pt at the least. An empty
// TEXT is measured by its height alone.
QFont fitted(const QFont &font, const QString &text, const QSizeF &room);

// Gives CONTROL the font with which TEXT fits it: the one it had at the
// first call, or a smaller one. Called again for each new caption.
void fit(QWidget &control, const QString &text);

} // namespace Befehlstafel::CaptionFit
