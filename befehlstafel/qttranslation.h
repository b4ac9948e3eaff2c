// SPDX-FileCopyrightText: 2026 The Befehlstafel authors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QString>

#include <string_view>

// Qt's own translations (qtbase_LANG.qm, Debian's qt6-translations-l10n), so
// that the message boxes' buttons speak the window's language: Ja/Nein,
// Ja/Nee.
namespace QtTranslation {

// Replaces the Qt translation in force by that of LANGUAGE ("de", "nl") from
// FOLDER, Qt's own translations folder unless given. English, any other code,
// and a translation that is not installed leave Qt's English texts, without
// an error.
void use(std::string_view language, const QString &folder = QString());

} // namespace QtTranslation
