// SPDX-FileCopyrightText: 2026 The Befehlstafel authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "konsoleadapter.h"

#include "programfolder.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>

#include <sys/stat.h>

namespace Befta {

void useKonsoleAdapter(const char *exe)
{
    std::string folder = programFolder(exe);
    if (folder.empty())
        return;
    folder += BEFTA_ADAPTER_SUBDIR;

    struct stat status;
    const std::string adapter = folder + "/konsole";
    if (::stat(adapter.c_str(), &status) != 0 || !S_ISREG(status.st_mode)
        || ::access(adapter.c_str(), X_OK) != 0)
        return;
    if (folder.front() != '/' || folder.find(':') != std::string::npos) {
        std::fprintf(
            stderr,
            "%s: the konsole adapter in %s is not put on PATH, since its folder is relative "
            "or holds a ':'; konsole is looked up on PATH as it is\n",
            program_invocation_short_name, folder.c_str());
        return;
    }

    const char *old = std::getenv("PATH");
    const std::string path = old ? old : "";
    if (path == folder || path.starts_with(folder + ':'))
        return;
    // An empty PATH would otherwise gain an empty entry, the working folder.
    const std::string updated = path.empty() ? folder : folder + ':' + path;
    ::setenv("PATH", updated.c_str(), 1);
}

} // namespace Befta
