// SPDX-FileCopyrightText: 2026 The Befehlstafel authors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "privatefolder.h"

#include <memory>

#include <sys/types.h>

namespace Befta {

// A session bus of the program's own, for a program that has none: a root
// program started through kdesu or pkexec, or a user's without a desktop
// session. Qt and the terminals would otherwise have libdbus autolaunch one
// for the whole X session (dbus-launch and a dbus-daemon), which stays until
// the user logs out and leaves its socket in /tmp. The private bus serves the
// program and its children only and ends with the program, also when that is
// killed. It activates no services, so nothing else is started through it.
// Its socket lies in a fresh folder of its own that only this user may
// enter (PrivateFolder), not in the abstract socket space, which every user
// can read and connect to: nobody else can connect, learn its guid, flood it
// or take its name once it has ended. The folder goes with the bus.
//
// The simplest sound way: the terminals want a bus (konsole is a KDE
// program), so none at all is no choice, and libdbus knows no address that
// just forbids the autolaunch. The daemon is the program's own child, not one
// that forks away, so that the kernel ends it when the program ends, also
// when the program is killed.
//
// Made before the application object. When DBUS_SESSION_BUS_ADDRESS names a
// bus, or the user's bus is at $XDG_RUNTIME_DIR/bus, nothing happens; else a
// dbus-daemon is started and DBUS_SESSION_BUS_ADDRESS names it. When none
// can be started, a line on stderr says why and the program goes on without.
class PrivateBus
{
public:
    explicit PrivateBus(const char *program);
    ~PrivateBus();
    PrivateBus(const PrivateBus &) = delete;
    PrivateBus &operator=(const PrivateBus &) = delete;

    // The daemon's process id, or -1 when none was started.
    pid_t pid() const { return m_pid; }

    // How long stop() lets the daemon end by itself after SIGTERM.
    static constexpr int StopMilliseconds = 2000;

    // Ends the daemon: SIGTERM, then SIGKILL when it has not ended within
    // StopMilliseconds; reaps it and takes its socket and folder away. Also
    // for an end that skips the destructor.
    void stop();

private:
    pid_t m_pid = -1;
    std::unique_ptr<PrivateFolder> m_folder;
};

} // namespace Befta
