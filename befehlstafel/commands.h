// SPDX-FileCopyrightText: 2026 The Befehlstafel authors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QString>
#include <optional>
#include <string>
#include <string_view>

// The package commands: the texts that become the script's arguments, the
// konsole command lines and the dialog texts of the current language.
namespace Befehlstafel::Commands {

// "konsole --noclose -e /tmp/./PiSi-Skript.sh " MODUS " " BEFEHL " " PAKETNAME " " ZUSATZ
std::string scriptCall(const QString &mode, const QString &command, const QString &packageName,
                       const QString &extra);

inline constexpr char KonsoleCommand[] = "konsole --noclose";

// The permission step: a background konsole running chmod 755 on PATH.
std::string permissionCommand(const char *path);

// The dialog texts; an empty optional for a language code other than "ge",
// "de", "en" and "nl", for which no dialog is shown. CR separates prompt lines.
enum class Dialog { PackageNamePrompt, DatePrompt, DeleteConfirmation };
std::optional<QString> dialogText(Dialog dialog, std::string_view language);

} // namespace Befehlstafel::Commands
