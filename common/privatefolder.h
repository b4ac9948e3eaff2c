// SPDX-FileCopyrightText: 2026 The Befehlstafel authors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "uniquefd.h"

#include <string>

namespace Befta {

// An empty folder that only this user may enter, made anew below PARENT as
// STEM.XXXXXX (mkdtemp: a fresh name, mode 0700, this user's) and open as a
// descriptor,
// so that a start in it cannot be led elsewhere by a rename. Removed again
// when the object goes; when something has been put into it meanwhile, it
// stays with its contents, and a line on stderr says where.
//
// The command script's terminal starts in such a folder: the script hands
// "$2 $3 $4" to pisi unquoted, and in an empty folder no pattern in them
// matches a file, so pisi gets the words as they were given. The private
// bus listens in one, so that nobody else can connect to it.
class PrivateFolder
{
public:
    // Throws Error when the folder cannot be made.
    explicit PrivateFolder(const std::string &parent = "/tmp",
                           const std::string &stem = "befehlstafel-terminal");
    ~PrivateFolder();
    PrivateFolder(const PrivateFolder &) = delete;
    PrivateFolder &operator=(const PrivateFolder &) = delete;

    int fd() const { return m_fd.get(); }
    const std::string &path() const { return m_path; }

private:
    std::string m_path;
    UniqueFd m_fd;
};

} // namespace Befta
