#include "bundledterminal.h"

#include <cstdlib>
#include <string>
#include <unistd.h>

#include <sys/stat.h>

namespace Befta {

void useBundledTerminal()
{
    char exe[4096];
    const ssize_t length = ::readlink("/proc/self/exe", exe, sizeof exe);
    if (length <= 0 || static_cast<size_t>(length) >= sizeof exe)
        return;
    std::string folder(exe, static_cast<size_t>(length));
    folder.erase(folder.rfind('/') + 1);
    folder += BEFTA_ADAPTER_SUBDIR;

    struct stat status;
    const std::string adapter = folder + "/konsole";
    if (::stat(adapter.c_str(), &status) != 0 || !S_ISREG(status.st_mode)
        || ::access(adapter.c_str(), X_OK) != 0)
        return;

    const char *old = std::getenv("PATH");
    const std::string path = old ? old : "";
    if (path == folder || path.starts_with(folder + ':'))
        return;
    // An empty PATH would otherwise gain an empty entry, the working folder.
    const std::string updated = path.empty() ? folder : folder + ':' + path;
    ::setenv("PATH", updated.c_str(), 1);
}

} // namespace Befta
