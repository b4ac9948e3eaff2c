// SPDX-FileCopyrightText: 2026 The Befehlstafel authors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "displayguard.h"
#include "privatebus.h"

#include <QApplication>

namespace Befta {

// Running as root, clears what would make Qt, the loader, the shells or the
// tools that the terminals run load code from a place that the user who
// started it (or another) may name: Qt's plugin and style variables, LD_*,
// bash's start files and exported functions, the interpreters' paths, the
// XDG folders of configuration and data (a konsole profile names a command).
// PATH keeps only the absolute entries that nobody but root can change
// (see changeableEntry in pathtrust.h): of the PATH that kdesu hands on, the
// system's folders before the user's own, the system's folders. Not as
// root, nothing changes. Made before anything is loaded that reads them.
void clearRootsEnvironment();

// The start of each program, in the order that matters: root's environment
// and PATH first (with the konsole adapter first on it, for the programs
// that call konsole), then the private bus (see PrivateBus), then the check
// that a window can be opened (see DisplayGuard), then the application
// object. Made in main after --help and --version have been answered.
class Startup
{
public:
    enum Adapter { WithoutAdapter, WithAdapter };

    Startup(int &argc, char **argv, const char *program, Adapter adapter);

    QApplication &application() { return m_application; }

private:
    struct Environment
    {
        Environment(Adapter adapter);
    };

    Environment m_environment;
    PrivateBus m_bus;
    DisplayGuard m_displayGuard;
    QApplication m_application;
};

} // namespace Befta
