// SPDX-FileCopyrightText: 2026 The Befehlstafel authors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "installhint.h"

#include <optional>
#include <string>
#include <string_view>

// Rootschleuse's user-visible texts. Its own messages speak German, English
// and Dutch, one after the other, since it shows them before anything has
// chosen a language; the start script's lines are in startscript.h.
namespace Rootschleuse::Texts {

// When the start script cannot be made; German only, as it always was.
inline constexpr char CannotCreate[] =
    "KDESU-PiSi-Skript.sh kann nicht anlegen werden! Bitte Verzeichnisse und Rechte prüfen!";

// For a normal user who has nothing at KDE 4's kdesu path that can be run:
// what is missing and the commands that mend it, with the kdesu adapter in
// FOLDER (the program folder, as Befta::programFolder gives it), and the
// install command of kdesu on SYSTEM. With UNTRUSTED, what lies there is not
// started since someone other than root could change that entry on its way,
// and the message names it.
std::string kdesuMissing(std::string_view folder, const std::optional<std::string> &untrusted = {},
                         Befta::InstallHint::System system = Befta::InstallHint::detect());

// For a normal user whose KDE 4 kdesu path leads straight to today's kdesu at
// TARGET, which cannot take the start script's call: the commands that link
// the adapter in FOLDER there instead.
std::string kdesuOfFrameworks(std::string_view folder, std::string_view target);

// When the start script's run ended with STATUS, 126 or 127: a program of the
// chain is missing or cannot be run, and nothing said so.
std::string chainFailed(int status);

} // namespace Rootschleuse::Texts
