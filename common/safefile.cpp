#include "safefile.h"

#include "fehler.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace Befta {

namespace {

constexpr int kCreateExclusive = O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC;

// A file we may rewrite in place: a regular file of ours that nobody else
// can have written to.
bool isOwnPrivateFile(const struct stat &status)
{
    return S_ISREG(status.st_mode) && status.st_uid == ::geteuid()
        && (status.st_mode & (S_IWGRP | S_IWOTH)) == 0;
}

// The descriptor is kept only when it really is that file under this one
// name: no hardlink to somebody else's file, nothing swapped in since lstat.
// The path is looked at again after the descriptor: a hardlink that was
// opened and then replaced leaves its target with one link, so the link
// count of the descriptor alone would pass the other file.
bool isSoleOwnPrivateFile(int fd, const char *path)
{
    struct stat status;
    struct stat atPath;
    return ::fstat(fd, &status) == 0 && isOwnPrivateFile(status) && status.st_nlink == 1
        && ::lstat(path, &atPath) == 0 && atPath.st_dev == status.st_dev
        && atPath.st_ino == status.st_ino && atPath.st_nlink == 1;
}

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
    throw Fehler(std::string(what) + " \"" + path + "\": "
                 + (reason ? reason : "error " + std::to_string(error)));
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

int openForRewrite(const char *path)
{
    struct stat status;
    if (::lstat(path, &status) == 0 && !isOwnPrivateFile(status) && !removeEntry(path))
        return -1;

    // O_NONBLOCK: a FIFO put there after the lstat must not block the open.
    int fd = ::open(path, O_WRONLY | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0600);
    if (fd >= 0 && !isSoleOwnPrivateFile(fd, path)) {
        ::close(fd);
        fd = -1;
    }
    if (fd < 0) {
        removeEntry(path);
        fd = ::open(path, kCreateExclusive, 0600);
        if (fd < 0)
            return -1;
    }

    if (::ftruncate(fd, 0) != 0) {
        ::close(fd);
        return -1;
    }
    return makeExecutable(fd);
}

int createAnew(const char *path)
{
    if (!removeEntry(path))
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
