#include "errorreport.h"
namespace Befta {
void runHandler(const std::function<void()> &handler) { handler(); }
}
