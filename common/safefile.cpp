// SPDX-FileCopyrightText: 2026 The Befehlstafel authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "safefile.h"

#include "error.h"
#include "pathtrust.h"
#include "randomname.h"

#include <cerrno>
#include <cstring>
#include <ctime>
#include <dirent.h>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace Befta {

namespace {

constexpr int kCreateExclusive = O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC;

// A name beside PATH that nobody else can foresee: another user cannot
// plant an entry there in advance, and would only make the creation fail.
std::string temporaryName(std::string_view path)
{
    const std::size_t slash = path.rfind('/') + 1; // npos + 1 is 0
    std::string name(path.substr(0, slash));
    name += '.';
    name += path.substr(slash);
    name += '.';
    return randomName(name, 8);
}

// The untranslated description: the report is English whatever the locale.
[[noreturn]] void throwFailure(const char *what, const char *path, int error)
{
    const char *reason = ::strerrordesc_np(error);
    throw Error(std::string(what) + " \"" + path
                + "\": " + (reason ? reason : "error " + std::to_string(error)));
}

} // namespace

void removeLeftovers(const char *path)
{
    const std::string_view whole(path);
    const std::size_t slash = whole.rfind('/');
    if (slash == std::string_view::npos)
        return;
    const std::string folder(slash == 0 ? "/" : whole.substr(0, slash));
    const std::string prefix = "." + std::string(whole.substr(slash + 1)) + ".";
    const UniqueFd folderFd(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    DIR *const entries = folderFd.valid() ? ::fdopendir(::dup(folderFd.get())) : nullptr;
    if (!entries)
        return;
    const auto temporary = [&prefix](std::string_view name) {
        return name.size() == prefix.size() + 16 && name.starts_with(prefix)
               && name.substr(prefix.size()).find_first_not_of("0123456789abcdef")
                      == std::string_view::npos;
    };
    timespec now{};
    ::clock_gettime(CLOCK_REALTIME, &now);
    while (const dirent *entry = ::readdir(entries)) {
        struct stat status;
        // In a sticky folder nobody else can rename an entry of the user's,
        // so the one examined is the one removed.
        if (temporary(entry->d_name)
            && ::fstatat(folderFd.get(), entry->d_name, &status, AT_SYMLINK_NOFOLLOW) == 0
            && S_ISREG(status.st_mode) && status.st_uid == ::geteuid()
            && now.tv_sec - status.st_mtim.tv_sec > LeftoverSeconds)
            ::unlinkat(folderFd.get(), entry->d_name, 0);
    }
    ::closedir(entries);
}

bool replaceFile(const char *path, std::string_view data)
{
    if (!holdingFolderIsSafe(path))
        return false;
    removeLeftovers(path);
    const std::string temporary = temporaryName(path);
    if (temporary.empty())
        return false;
    UniqueFd fd(::open(temporary.c_str(), kCreateExclusive, 0600));
    if (!fd.valid())
        return false;
    const auto discard = [&temporary] { ::unlink(temporary.c_str()); };
    if (::fchmod(fd.get(), 0755) != 0) {
        fd.close();
        discard();
        return false;
    }
    try {
        writeAndClose(std::move(fd), data, path);
    } catch (...) {
        discard();
        throw;
    }
    // A rename does not replace a folder, so an empty one is removed first.
    struct stat status;
    const bool folder = ::lstat(path, &status) == 0 && S_ISDIR(status.st_mode);
    if ((folder && ::rmdir(path) != 0) || ::rename(temporary.c_str(), path) != 0) {
        discard();
        return false;
    }
    return true;
}

void writeAndClose(UniqueFd fd, std::string_view data, const char *path)
{
    while (!data.empty()) {
        const ssize_t written = ::write(fd.get(), data.data(), data.size());
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0) {
            const int error = written < 0 ? errno : EIO;
            fd.close();
            throwFailure("Cannot write", path, error);
        }
        data.remove_prefix(static_cast<std::size_t>(written));
    }
    if (fd.close() != 0)
        throwFailure("Cannot close", path, errno);
}

UniqueFd openRegularForReading(const char *path)
{
    // O_NONBLOCK: a FIFO planted at the path must not hang the open.
    UniqueFd fd(::open(path, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
    struct stat status;
    if (fd.valid() && (::fstat(fd.get(), &status) != 0 || !S_ISREG(status.st_mode)))
        return UniqueFd();
    return fd;
}

std::optional<std::string> readScript(int fd, const char *path)
{
    std::string text(MaxScriptBytes + 1, '\0');
    std::size_t length = 0;
    while (length < text.size()) {
        const ssize_t n = ::read(fd, text.data() + length, text.size() - length);
        if (n == 0)
            break;
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            throwFailure("Cannot read", path, errno);
        length += static_cast<std::size_t>(n);
    }
    if (length > MaxScriptBytes)
        return std::nullopt;
    text.resize(length);
    return text;
}

} // namespace Befta
