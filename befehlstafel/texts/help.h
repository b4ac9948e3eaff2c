// SPDX-FileCopyrightText: 2026 The Befehlstafel authors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QStringList>
#include <string_view>

// The texts of the help and licence window.
namespace Befehlstafel::Texts {

// The same in every language.
inline constexpr char16_t HelpWindowCaption[] = u"Befehlstafel (Hilfe / Lizenz)";

// Lines of each help text; the window replaces that many of its lines.
inline constexpr int HelpLines = 62;
// Lines the window is designed with; the ones past the help text never change.
inline constexpr int HelpDesignLines = 74;

// The help lines of SPRACHE: German for "de" and "ge", English for "en",
// Dutch for "nl"; an empty list for any other code.
QStringList help(std::string_view language);

// The lines the window is designed with.
QStringList helpDesign();

} // namespace Befehlstafel::Texts
