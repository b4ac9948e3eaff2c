// SPDX-FileCopyrightText: 2026 The Befehlstafel authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "pathtrust.h"

#include "shellword.h"

#include <cerrno>
#include <deque>

#include <sys/stat.h>
#include <unistd.h>

namespace Befta {

namespace {

struct Walk
{
    std::optional<std::string> changeable; // see changeableEntry
    std::optional<std::string> real;       // PATH resolved, when all of it exists
};

// Follows the absolute PATH entry by entry, each link resolved, and stops at
// the first entry that someone other than root and USER could change.
Walk walk(std::string_view path, uid_t user)
{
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
        return {"/", {}};
    // The folders resolved so far, below "/", each known to be safe.
    std::string current;
    const auto here = [&current] { return current.empty() ? std::string("/") : current; };
    struct stat folder = status;
    prepend(path);
    for (int links = 0; !pending.empty();) {
        const std::string part = pending.front();
        pending.pop_front();
        if (part == "..") {
            current.erase(current.empty() ? 0 : current.rfind('/'));
            if (::lstat(here().c_str(), &folder) != 0)
                return {here(), {}};
            continue;
        }
        std::string next = current;
        next += '/';
        next += part;
        if (::lstat(next.c_str(), &status) != 0) {
            if (errno != ENOENT)
                return {next, {}};
            if ((folder.st_mode & (S_IWGRP | S_IWOTH)) != 0)
                return {here(), {}};
            return {};
        }
        if (S_ISLNK(status.st_mode)) {
            // Its folder may be sticky: then only the link's owner can
            // change where it points.
            if (status.st_uid != 0 && status.st_uid != user)
                return {next, {}};
            std::string target(4096, '\0');
            const ssize_t n = ::readlink(next.c_str(), target.data(), target.size());
            if (n <= 0 || std::size_t(n) >= target.size() || ++links > 40)
                return {next, {}};
            target.resize(std::size_t(n));
            if (target.starts_with('/')) {
                current.clear();
                if (::lstat("/", &folder) != 0)
                    return {"/", {}};
            }
            prepend(target);
            continue;
        }
        if (foreign(status))
            return {next, {}};
        current = next;
        folder = status;
    }
    return {{}, here()};
}

} // namespace

std::optional<std::string> changeableEntry(std::string_view path, uid_t user)
{
    if (!path.starts_with('/'))
        return {};
    return walk(path, user).changeable;
}

bool holdingFolderIsSafe(const char *path)
{
    const std::string_view whole(path);
    const std::size_t slash = whole.rfind('/');
    if (!whole.starts_with('/'))
        return false;
    const std::string_view folder = slash == 0 ? "/" : whole.substr(0, slash);
    const Walk found = walk(folder, ::geteuid());
    struct stat status;
    return !found.changeable && found.real && isPlainShellWord(*found.real)
           && ::lstat(found.real->c_str(), &status) == 0 && S_ISDIR(status.st_mode);
}

} // namespace Befta
