#pragma once

#include <QStringList>
#include <string_view>

// The texts of the help and licence window.
namespace Hilfetexte {

// The 62 help lines of SPRACHE: German for "de" and "ge", English for "en",
// Dutch for "nl"; an empty list for any other code.
QStringList hilfe(std::string_view sprache);

// The 74 lines the window is designed with.
QStringList entwurf();

} // namespace Hilfetexte
