#pragma once

#include <QStringList>
#include <string_view>

// The texts of the help and licence window.
namespace Hilfetexte {

// Lines of each help text; the window replaces that many of its lines.
inline constexpr int Hilfezeilen = 62;
// Lines the window is designed with; the ones past the help text never change.
inline constexpr int Entwurfszeilen = 74;

// The help lines of SPRACHE: German for "de" and "ge", English for "en",
// Dutch for "nl"; an empty list for any other code.
QStringList hilfe(std::string_view sprache);

// The lines the window is designed with.
QStringList entwurf();

} // namespace Hilfetexte
