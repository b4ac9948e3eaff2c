// SPDX-FileCopyrightText: 2026 The Befehlstafel authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "pathtrust.h"

#include <cerrno>
#include <deque>
#include <string>

#include <sys/stat.h>
#include <unistd.h>

namespace Befta {

bool holdingFolderIsSafe(const char *path)
{
    const std::string_view whole(path);
    const std::size_t slash = whole.rfind('/');
    const std::string folder = slash == std::string_view::npos ? std::string(".")
                               : slash == 0                    ? std::string("/")
                                            : std::string(whole.substr(0, slash));
    // A link to the folder is fine: its own folder decides where it points.
    struct stat status;
    if (::stat(folder.c_str(), &status) != 0 || !S_ISDIR(status.st_mode))
        return false;
    if (status.st_uid != 0 && status.st_uid != ::geteuid())
        return false;
    const bool shared = (status.st_mode & (S_IWGRP | S_IWOTH)) != 0;
    return !shared || (status.st_mode & S_ISVTX) != 0;
}

bool othersCanChange(std::string_view path, uid_t user)
{
    if (!path.starts_with('/'))
        return false;
    const auto foreign = [user](const struct stat &status) {
        if (status.st_uid != 0 && status.st_uid != user)
            return true;
        const bool shared = (status.st_mode & (S_IWGRP | S_IWOTH)) != 0;
        return shared && !(S_ISDIR(status.st_mode) && (status.st_mode & S_ISVTX));
    };
    // Splits TEXT at "/" onto the front of PENDING, in order.
    std::deque<std::string> pending;
    const auto prepend = [&pending](std::string_view text) {
        std::deque<std::string> parts;
        while (!text.empty()) {
            const std::size_t slash = text.find('/');
            const std::string_view part = text.substr(0, slash);
            if (!part.empty() && part != ".")
                parts.emplace_back(part);
            text = slash == std::string_view::npos ? std::string_view() : text.substr(slash + 1);
        }
        pending.insert(pending.begin(), parts.begin(), parts.end());
    };

    struct stat status;
    if (::lstat("/", &status) != 0 || foreign(status))
        return true;
    // The folders resolved so far, below "/", each known to be safe.
    std::string current;
    struct stat folder = status;
    prepend(path);
    for (int links = 0; !pending.empty();) {
        const std::string part = pending.front();
        pending.pop_front();
        if (part == "..") {
            current.erase(current.empty() ? 0 : current.rfind('/'));
            if (::lstat(current.empty() ? "/" : current.c_str(), &folder) != 0)
                return true;
            continue;
        }
        std::string next = current;
        next += '/';
        next += part;
        if (::lstat(next.c_str(), &status) != 0)
            return errno != ENOENT || (folder.st_mode & (S_IWGRP | S_IWOTH)) != 0;
        if (S_ISLNK(status.st_mode)) {
            // The link itself only changes with its folder, checked already.
            std::string target(4096, '\0');
            const ssize_t n = ::readlink(next.c_str(), target.data(), target.size());
            if (n <= 0 || std::size_t(n) >= target.size() || ++links > 40)
                return true;
            target.resize(std::size_t(n));
            if (target.starts_with('/')) {
                current.clear();
                if (::lstat("/", &folder) != 0)
                    return true;
            }
            prepend(target);
            continue;
        }
        if (foreign(status))
            return true;
        current = next;
        folder = status;
    }
    return false;
}

} // namespace Befta
