// SPDX-FileCopyrightText: 2026 The Befehlstafel authors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <sys/types.h>

// While a terminal runs, the main window waits for it: only one command runs
// at a time. It still answers the window manager's pings and repaints itself,
// or the desktop would take it for hung and offer to kill it; but it takes no
// input, and nothing given meanwhile is carried out afterwards.
namespace Befehlstafel::BlockedInput {

// Returns once CHILD has ended, and reaps it. Meanwhile the event loop runs,
// and every input event to this program (pointer, keys, wheel, touch, tablet,
// drops, input method) is dropped; the cursor shows the wait, and a click or
// key brings CHILD's window to the front (see terminalfront.h). A window
// closed meanwhile is closed once CHILD has ended, after the caller has
// returned; the close request itself is refused. So is a request to quit the
// application (QEvent::Quit, or QCoreApplication::exit()), which is carried
// out the same way.
void waitFor(pid_t child);

// True while waitFor waits. A button pressed then without any input event,
// as a screen reader's action presses it, must start nothing either.
bool waiting();

} // namespace Befehlstafel::BlockedInput
