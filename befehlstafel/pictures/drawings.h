// SPDX-FileCopyrightText: 2026 The Befehlstafel authors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QImage>

// Each function draws one picture from scratch; the same build always gives
// the same pixels, so the committed files can be compared with a fresh run.

// 64x64, a white kitten in an open orange box; everything drawn lies within
// columns 14-49 and rows 2-61.
QImage kitten();

enum class Flag { Germany, England, Netherlands };

// 32x32, the flag fills columns 1-30 and rows 5-26, opaque, with a soft
// shadow around it.
QImage flag(Flag country);

// The window icon: at 32 pixels an indexed image of at most 16 colours, at
// other sizes the same design smoothly drawn in ARGB.
QImage icon(int size);
