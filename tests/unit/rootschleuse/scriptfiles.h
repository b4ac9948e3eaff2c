// SPDX-FileCopyrightText: 2026 The Befehlstafel authors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "filereading.h"
#include "uniquefd.h"

#include <QTest>

#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

// Byte-exact file helpers for the tests: folder names here need not be UTF-8,
// so they never pass through QString.
namespace Files {

// Creates PATH (which must not exist) with exactly MODE and TEXT.
inline void create(const std::string &path, const std::string &text, mode_t mode)
{
    Befta::UniqueFd fd(
        ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600));
    QVERIFY2(fd.valid(), path.c_str());
    QCOMPARE(::write(fd.get(), text.data(), text.size()), static_cast<ssize_t>(text.size()));
    QCOMPARE(::fchmod(fd.get(), mode), 0);
    QCOMPARE(fd.close(), 0);
}

inline struct stat entry(const std::string &path)
{
    struct stat status = {};
    if (::lstat(path.c_str(), &status) != 0)
        status.st_ino = 0;
    return status;
}

} // namespace Files
