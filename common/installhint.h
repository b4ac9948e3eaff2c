// SPDX-FileCopyrightText: 2026 The Befehlstafel authors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <string>
#include <string_view>

// The command that installs a package, for the messages that tell the user
// what is missing: Debian's and Pisi Linux's, or only the one of the system
// the program runs on. installhint.sh beside this file makes the same choice
// for the adapters and scripts.
namespace Befta::InstallHint {

enum class System { Debian, Pisi, Unknown };

// Which system ROOT (normally "/") holds: Pisi Linux where
// /etc/pisilinux-release or /usr/bin/pisi is there, Debian where
// /etc/debian_version or /usr/bin/apt-get is; neither or both: Unknown.
System detect(const std::string &root = "/");

// The indented lines "    sudo apt-get install DEBIAN" and
// "    sudo pisi it PISI" that fit SYSTEM, each ended by a line feed.
std::string commands(System system, std::string_view debian, std::string_view pisi);

} // namespace Befta::InstallHint
