// SPDX-FileCopyrightText: 2026 The Befehlstafel authors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QString>
#include <string>

// The package commands: the texts that become the script's arguments and
// the konsole command lines.
namespace Befehlstafel::Commands {

// "konsole --noclose -e /tmp/./PiSi-Skript.sh " MODUS " " BEFEHL " " PAKETNAME " " ZUSATZ
std::string scriptCall(const QString &mode, const QString &command, const QString &packageName,
                       const QString &extra);

inline constexpr char KonsoleCommand[] = "konsole --noclose";

// The permission step: a background konsole running chmod 755 on PATH.
std::string permissionCommand(const char *path);

} // namespace Befehlstafel::Commands
