// SPDX-FileCopyrightText: 2026 The Befehlstafel authors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

class QWidget;

// While a terminal runs, the main window waits for it and reacts to nothing.
// X keeps the clicks and keys given meanwhile, though, and Qt would deliver
// them once the wait returns: a second command would then start unasked.
namespace BlockedInput {

// Drops every mouse and key event of this program that the X server made
// before this call; input made afterwards is delivered as usual. Called
// right after a wait returns. On platforms other than X11 it does nothing.
void dropQueued(QWidget &window);

} // namespace BlockedInput
