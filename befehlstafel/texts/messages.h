// SPDX-FileCopyrightText: 2026 The Befehlstafel authors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QString>
#include <optional>
#include <string_view>

// The main window's dialogs and messages.
namespace Befehlstafel::Texts {

// The commands' dialogs; an empty optional for a language code other than
// "ge", "de", "en" and "nl", for which no dialog is shown. CR separates the
// lines of a prompt.
enum class Dialog { PackageNamePrompt, DatePrompt, DeleteConfirmation };
std::optional<QString> dialogText(Dialog dialog, std::string_view language);

// German in every language.
inline constexpr char16_t CannotCreateScript[] =
    u"PiSi-Skript.sh kann nicht anlegen werden! Bitte Verzeichnisse und Rechte prüfen!";

// The program's own messages, in German, English and Dutch as the dialogs
// ("ge" is German); English for any other code, since a message must be
// shown whatever the code. %1 is filled in by the caller.
enum class Message {
    // %1 the command script's path, which belongs to root.
    RootsScript,
    // %1 the command script's path, where something other than the
    // program's own script was found before a command.
    ScriptChanged,
};
QString message(Message message, std::string_view language);

} // namespace Befehlstafel::Texts
