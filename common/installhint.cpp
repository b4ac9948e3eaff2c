// SPDX-FileCopyrightText: 2026 The Befehlstafel authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "installhint.h"

#include <unistd.h>

namespace Befta::InstallHint {

namespace {

bool present(const std::string &root, const char *path)
{
    return ::access((root + path).c_str(), F_OK) == 0;
}

} // namespace

System detect(const std::string &root)
{
    const std::string base = root.ends_with('/') ? root.substr(0, root.size() - 1) : root;
    const bool pisi = present(base, "/etc/pisilinux-release") || present(base, "/usr/bin/pisi");
    const bool debian = present(base, "/etc/debian_version") || present(base, "/usr/bin/apt-get");
    if (pisi == debian)
        return System::Unknown;
    return pisi ? System::Pisi : System::Debian;
}

std::string commands(System system, std::string_view debian, std::string_view pisi)
{
    std::string lines;
    if (system != System::Pisi)
        lines.append("    sudo apt-get install ").append(debian).append("\n");
    if (system != System::Debian)
        lines.append("    sudo pisi it ").append(pisi).append("\n");
    return lines;
}

} // namespace Befta::InstallHint
