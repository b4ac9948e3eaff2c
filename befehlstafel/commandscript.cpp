// SPDX-FileCopyrightText: 2026 The Befehlstafel authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "commandscript.h"

#include "error.h"
#include "pathtrust.h"
#include "safefile.h"
#include "uniquefd.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>

#include <sys/stat.h>
#include <unistd.h>

namespace Befehlsskript {

namespace {
constexpr std::string_view MarkerPrefix = "# 13.01.2010 - 60!   ><>   Sprache=";
constexpr std::string_view Body = "echo \"Start PiSi-Skript - Bitte haben Sie etwas Geduld!\"\n"
                                  "if [ \"$2\" = \"lu\" ]; then\n"
                                  "sudo pisi ur\n"
                                  "fi\n"
                                  "if [ \"$1\" = \"0\" ]; then\n"
                                  "pisi $2 $3 $4\n"
                                  "else\n"
                                  "sudo pisi $2 $3 $4\n"
                                  "fi\n"
                                  "echo \"Ende PiSi-Skript   ><>\"\n";

constexpr std::size_t ChunkSize = std::size_t{64} * 1024;
} // namespace

std::string text(std::string_view language)
{
    std::string s = "#!/bin/bash\n";
    s += MarkerPrefix;
    s += language;
    s += '\n';
    s += Body;
    return s;
}

// Inlined into feed: a file of nothing but the marker's first byte takes
// this path for every byte, at twice the speed of a call.
[[gnu::always_inline]] inline void MarkerReader::step(char c)
{
    if (c == '\n' || c == '\r') {
        // CRLF gives an empty line between, which changes nothing.
        m_matched = 0;
        m_codeLeft = 0;
        m_lineDone = false;
    } else if (m_codeLeft > 0) {
        if (const auto byte = static_cast<unsigned char>(c); byte < 0x20 || byte > 0x7e) {
            // Adopted, a control byte would make bash refuse the
            // script as binary on every click.
            m_code = m_before;
            m_codeLeft = 0;
        } else {
            // m_codeLeft is only set once markerFound has made m_code.
            m_code->push_back(c); // NOLINT(bugprone-unchecked-optional-access)
            --m_codeLeft;
        }
    } else if (!m_lineDone) {
        if (c == Marker[m_matched]) {
            if (++m_matched == Marker.size())
                markerFound();
        } else {
            // The marker's first byte does not recur in it, so a failed
            // match can only start again at this byte.
            static_assert(Marker.find(Marker[0], 1) == std::string_view::npos);
            m_matched = c == Marker[0] ? 1 : 0;
        }
    }
}

void MarkerReader::markerFound()
{
    m_matched = 0;
    m_before.swap(m_code);
    m_code.emplace();
    m_codeLeft = 2;
    m_lineDone = true;
}

void MarkerReader::feed(std::string_view chunk)
{
    // Most bytes change nothing, so they are skipped with memchr: in a line
    // whose marker is found, up to its end; in any other, up to the marker's
    // next first byte, since a line end there only resets what is reset
    // already. A whole marker there is taken at once; the bytes of a code,
    // and of a marker cut short or by the chunk's end, go one by one. A line
    // end is looked for again only once the one found has been passed.
    const char *const data = chunk.data();
    const std::size_t size = chunk.size();
    constexpr auto Unknown = static_cast<std::size_t>(-1);
    const auto next = [data, size](std::size_t &at, char wanted, std::size_t from) {
        if (at == Unknown || at < from) {
            const void *found = std::memchr(data + from, wanted, size - from);
            at = found ? static_cast<std::size_t>(static_cast<const char *>(found) - data) : size;
        }
        return at;
    };
    std::size_t lf = Unknown, cr = Unknown;
    std::size_t i = 0;
    while (i < size) {
        if (m_matched != 0 || m_codeLeft != 0) {
            step(data[i++]);
        } else if (m_lineDone) {
            i = std::min(next(lf, '\n', i), next(cr, '\r', i));
            if (i < size)
                step(data[i++]);
        } else {
            const void *found = std::memchr(data + i, Marker[0], size - i);
            if (!found)
                break;
            i = static_cast<std::size_t>(static_cast<const char *>(found) - data);
            if (size - i >= Marker.size()
                && std::memcmp(data + i, Marker.data(), Marker.size()) == 0) {
                i += Marker.size();
                markerFound();
            } else {
                // Not a marker, or one this chunk only begins.
                step(data[i++]);
            }
        }
    }
}

ReadResult readMarker(const char *path)
{
    const int fd = Befta::openRegularForReading(path);
    if (fd < 0)
        return {};
    const Befta::UniqueFd closer(fd);
    return {true, readMarker(fd, path)};
}

std::optional<std::string> readMarker(int fd, const char *path)
{
    // Another user's file at the path holds no setting of ours.
    struct stat status;
    if (::fstat(fd, &status) != 0 || (status.st_uid != 0 && status.st_uid != ::geteuid()))
        return {};
    MarkerReader reader;
    std::string buffer(ChunkSize, '\0');
    for (std::size_t total = 0; total < MaxReadBytes;) {
        const ssize_t n = ::read(fd, buffer.data(), std::min(buffer.size(), MaxReadBytes - total));
        if (n == 0)
            break;
        if (n < 0) {
            if (errno == EINTR)
                continue;
            const int error = errno;
            throw Befta::Error(std::string("Cannot read ") + path + ": " + std::strerror(error));
        }
        total += static_cast<std::size_t>(n);
        reader.feed(std::string_view(buffer.data(), static_cast<std::size_t>(n)));
    }
    return reader.code();
}

std::optional<std::string> rootsScriptLanguage(const char *path)
{
    if (!Befta::holdingFolderIsSafe(path))
        return std::nullopt;
    const int fd = Befta::openRegularForReading(path);
    if (fd < 0)
        return std::nullopt;
    const Befta::UniqueFd closer(fd);
    // Checked on the descriptor that is read, so that no swap comes between.
    struct stat status;
    const std::size_t size = text("de").size();
    if (::fstat(fd, &status) != 0 || status.st_uid != 0 || status.st_nlink != 1
        || (status.st_mode & 07777) != 0755 || std::size_t(status.st_size) != size)
        return std::nullopt;
    // A regular file gives all its few hundred bytes in one read; a byte
    // more than its size shows one that grew meanwhile.
    std::string content(size + 1, '\0');
    const ssize_t got = ::read(fd, content.data(), content.size());
    if (got < 0)
        return std::nullopt;
    content.resize(std::size_t(got));
    for (const char *language : {"de", "en", "nl"}) {
        if (content == text(language))
            return language;
    }
    return std::nullopt;
}

std::string languageFromEnvironment()
{
    std::string_view value;
    for (const char *name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char *v = std::getenv(name);
        if (v && *v) {
            value = v;
            break;
        }
    }
    const std::string_view language = value.substr(0, 2);
    if (language == "de" || language == "en" || language == "nl")
        return std::string(language);
    return "en";
}

bool mustWrite(std::string_view language, std::string_view previousLanguage)
{
    return language == "ge" || previousLanguage == ".." || previousLanguage != language;
}

} // namespace Befehlsskript
