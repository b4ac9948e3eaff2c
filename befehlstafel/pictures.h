// SPDX-FileCopyrightText: 2026 The Befehlstafel authors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QPixmap>

// The main window's pictures, drawn when the window is made at the device
// pixel ratio of its screen (1, 1.25, 1.5, 2 ...), so that they are sharp
// there; their size in the window's own pixels is always the same. The
// code in befehlstafel/pictures/ draws each from scratch, the same pixels
// at every start.
namespace Befehlstafel::Pictures {

// 64x64: a white kitten in an open orange box; everything drawn lies within
// columns 14-49 and rows 2-61.
QPixmap kitten(qreal ratio);

enum class Flag { Germany, England, Netherlands };

// 32x32: the flag fills columns 1-29 and rows 5-26, opaque, with a soft
// shadow around it. Shown centred on a 29 or 31 pixel wide button, the
// whole flag stays on it.
QPixmap flag(Flag country, qreal ratio);

} // namespace Befehlstafel::Pictures
