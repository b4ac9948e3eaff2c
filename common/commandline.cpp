#include "commandline.h"
namespace Befta {
std::vector<std::string> splitCommandLine(std::string_view) { return {}; }
std::optional<std::string> findProgram(const std::string &, const char *) { return {}; }
}
