// SPDX-FileCopyrightText: 2026 The Befehlstafel authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "privatefolder.h"

#include "error.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace Befta {

namespace {

std::string made(const std::string &parent, const std::string &stem)
{
    std::string path = parent + '/' + stem + ".XXXXXX";
    if (::mkdtemp(path.data()) == nullptr)
        throw Error("Cannot create a working folder in " + parent + ": " + std::strerror(errno));
    return path;
}

int opened(const std::string &path)
{
    const int fd = ::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) {
        const int error = errno;
        ::rmdir(path.c_str());
        throw Error("Cannot open the working folder " + path + ": " + std::strerror(error));
    }
    return fd;
}

} // namespace

PrivateFolder::PrivateFolder(const std::string &parent, const std::string &stem)
    : m_path(made(parent, stem)),
      m_fd(opened(m_path))
{}

PrivateFolder::~PrivateFolder()
{
    // Only the folder made here: in a folder that others may rename in, the
    // name could lead to another one by now.
    struct stat byName;
    struct stat byFd;
    if (::lstat(m_path.c_str(), &byName) != 0 || ::fstat(m_fd.get(), &byFd) != 0
        || byName.st_dev != byFd.st_dev || byName.st_ino != byFd.st_ino)
        return;
    if (::rmdir(m_path.c_str()) != 0)
        std::fprintf(stderr, "%s: the private folder %s is kept: %s\n",
                     program_invocation_short_name, m_path.c_str(), std::strerror(errno));
}

} // namespace Befta
