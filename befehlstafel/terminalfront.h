// SPDX-FileCopyrightText: 2026 The Befehlstafel authors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <sys/types.h>
#include <vector>

// While the main window waits for a terminal, a click on it would raise it
// over the terminal, which may be asking for sudo's password. The window
// takes no input then, so it hands the click on: the terminal comes to the
// front.
namespace Befehlstafel::TerminalFront {

// PID and every process below it, read from /proc: the terminal may be a
// wrapper whose window belongs to a child.
std::vector<pid_t> family(pid_t pid);

// Asks the window manager to activate the window of TERMINAL or of a process
// below it, found by _NET_WM_PID among the windows it manages, as a pager
// asks (source indication 2), which focus stealing prevention lets through.
// On X11 only: Wayland has no way to name another program's window, and the
// Qt this is built with offers no activation token to hand the terminal at
// its start.
void bring(pid_t terminal);

} // namespace Befehlstafel::TerminalFront
