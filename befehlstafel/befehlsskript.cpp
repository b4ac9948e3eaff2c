/*
 * Gives fixed answers that ignore the arguments: texts and markers are empty, the language is
 * "en", and mussSchreiben is true.
 */
#include "befehlsskript.h"

namespace Befehlsskript {

std::string text(std::string_view) { return {}; }
void MarkerReader::feed(std::string_view) {}
Gelesen markerLesen(const char *) { return {}; }
std::optional<std::string> markerLesen(int, const char *) { return {}; }
std::string spracheAusUmgebung() { return "en"; }
bool mussSchreiben(std::string_view, std::string_view) { return true; }

} // namespace Befehlsskript
