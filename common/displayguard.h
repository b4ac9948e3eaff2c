// SPDX-FileCopyrightText: 2026 The Befehlstafel authors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <functional>

namespace Befta {

// Without a display Qt ends the program while the application object is
// made, through qFatal: abort and a core dump, after lines that speak of
// platform plugins. Made before the application object, this guard turns
// that into one line on stderr that says no window could be opened, with
// DISPLAY, WAYLAND_DISPLAY and the reason (Qt's own, or a want of file
// descriptors), and exit code 1; beforeExit runs first, since that end
// skips every destructor. Qt's other messages in that time are held
// back and handed on by release(), which goes back to the handler in force
// before.
class DisplayGuard
{
public:
    explicit DisplayGuard(const char *program, std::function<void()> beforeExit = {});
    ~DisplayGuard() { release(); }
    DisplayGuard(const DisplayGuard &) = delete;
    DisplayGuard &operator=(const DisplayGuard &) = delete;

    void release();

private:
    bool m_active = true;
};

} // namespace Befta
