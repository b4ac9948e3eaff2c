// SPDX-FileCopyrightText: 2026 The Befehlstafel authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "safefile.h"

#include "error.h"
#include "pathtrust.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace Befta {

namespace {

constexpr int kCreateExclusive = O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC;

int makeExecutable(int fd)
{
    if (::fchmod(fd, 0755) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

// The untranslated description: the report is English whatever the locale.
[[noreturn]] void throwFailure(const char *what, const char *path, int error)
{
    const char *reason = ::strerrordesc_np(error);
    throw Error(std::string(what) + " \"" + path
                + "\": " + (reason ? reason : "error " + std::to_string(error)));
}

} // namespace

bool removeEntry(const char *path)
{
    if (::unlink(path) == 0 || errno == ENOENT)
        return true;
    if (errno != EISDIR && errno != EPERM)
        return false;
    return ::rmdir(path) == 0 || errno == ENOENT;
}

int createAnew(const char *path)
{
    if (!holdingFolderIsSafe(path) || !removeEntry(path))
        return -1;
    const int fd = ::open(path, kCreateExclusive, 0600);
    if (fd < 0)
        return -1;
    return makeExecutable(fd);
}

void writeAndClose(int fd, std::string_view data, const char *path)
{
    while (!data.empty()) {
        const ssize_t written = ::write(fd, data.data(), data.size());
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0) {
            const int error = written < 0 ? errno : EIO;
            ::close(fd);
            throwFailure("Cannot write", path, error);
        }
        data.remove_prefix(static_cast<std::size_t>(written));
    }
    if (::close(fd) != 0)
        throwFailure("Cannot close", path, errno);
}

int openRegularForReading(const char *path)
{
    // O_NONBLOCK: a FIFO planted at the path must not hang the open.
    const int fd = ::open(path, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return -1;
    struct stat status;
    if (::fstat(fd, &status) != 0 || !S_ISREG(status.st_mode)) {
        ::close(fd);
        return -1;
    }
    return fd;
}

} // namespace Befta
