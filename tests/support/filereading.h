// SPDX-FileCopyrightText: 2026 The Befehlstafel authors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "uniquefd.h"

#include <QByteArray>

#include <optional>
#include <string>

#include <fcntl.h>
#include <unistd.h>

namespace FileReading {

// The whole file at PATH, byte for byte, or nothing when it cannot be opened.
// A planted symlink is not followed and a planted fifo does not block.
inline std::optional<QByteArray> whole(const std::string &path)
{
    const Befta::UniqueFd fd(::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
    if (!fd.valid())
        return std::nullopt;
    QByteArray content;
    char buffer[65536];
    ssize_t n;
    while ((n = ::read(fd.get(), buffer, sizeof buffer)) > 0)
        content.append(buffer, n);
    return content;
}

// What whole() reads, or Missing when the file cannot be opened.
inline constexpr char Missing[] = "<missing>";
inline QByteArray content(const std::string &path) { return whole(path).value_or(Missing); }

} // namespace FileReading
