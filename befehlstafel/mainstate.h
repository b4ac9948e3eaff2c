// SPDX-FileCopyrightText: 2026 The Befehlstafel authors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QString>
#include <string>

namespace Befehlstafel {

// What the main window keeps between its handlers: the interface language
// and the four texts of the command in progress, which become the command
// script's arguments.
struct MainState
{
    std::string Sprache = "ge"; // the current interface language ("ge": not yet known)
    std::string SpracheAlt =
        "ge";          // the language after the previous FormCreate; ".." after a failed read
    QString Modus;     // script argument 1: "0" as the user, "1" through sudo
    QString Befehl;    // script argument 2 (and 3 when it holds a blank)
    QString PaketName; // the package name, or empty
    QString Zusatz;    // an extra option, or empty
};

} // namespace Befehlstafel
