/*
 * Both functions return an empty list, whatever language code is passed.
 */
#include "hilfetexte.h"

namespace Hilfetexte {

QStringList hilfe(std::string_view) { return {}; }
QStringList entwurf() { return {}; }

} // namespace Hilfetexte
