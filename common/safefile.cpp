#include "safefile.h"
namespace Befta {
int openForRewrite(const char *) { return -1; }
int createAnew(const char *) { return -1; }
bool removeEntry(const char *) { return false; }
void writeAndClose(int, std::string_view, const char *) {}
int openRegularForReading(const char *) { return -1; }
}
