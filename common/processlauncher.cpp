#include "processlauncher.h"
namespace Befta {
void ProcessLauncher::execute() {}
}
