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

namespace Befehlstafel::Befehlsskript {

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

void MarkerReader::feed(std::string_view chunk)
{
    // A line ends at LF or CR: each LF line is split at its CRs. CRLF gives
    // an empty line between, which changes nothing; so does any run of line
    // ends, taken at once (a file of nothing else costs no call a byte).
    const auto atLineEnd = [&chunk] {
        return !chunk.empty() && (chunk.front() == '\n' || chunk.front() == '\r');
    };
    for (;;) {
        if (atLineEnd()) {
            endLine();
            do
                chunk.remove_prefix(1);
            while (atLineEnd());
        }
        const std::size_t lf = chunk.find('\n');
        for (std::string_view line = chunk.substr(0, lf);;) {
            const std::size_t cr = line.find('\r');
            takeLinePart(line.substr(0, cr));
            if (cr == std::string_view::npos)
                break;
            endLine();
            line.remove_prefix(cr + 1);
        }
        if (lf == std::string_view::npos)
            return;
        endLine();
        chunk.remove_prefix(lf + 1);
    }
}

void MarkerReader::takeLinePart(std::string_view part)
{
    if (part.empty())
        return;
    if (m_codeLeft > 0)
        takeCode(part);
    if (m_lineDone)
        return;
    // The marker may begin in the carry, the line's last bytes before this
    // part, and end in this part's head; else it lies in this part whole.
    constexpr std::size_t Kept = Marker.size() - 1;
    std::size_t codeAt = std::string::npos;
    if (!m_carry.empty()) {
        codeAt = (m_carry + std::string(part.substr(0, Kept))).find(Marker);
        if (codeAt != std::string::npos)
            codeAt += Marker.size() - m_carry.size();
    }
    if (codeAt == std::string::npos && (codeAt = part.find(Marker)) != std::string_view::npos)
        codeAt += Marker.size();
    if (codeAt != std::string::npos) {
        markerFound();
        takeCode(part.substr(codeAt));
        return;
    }
    m_carry.append(part.substr(part.size() - std::min(part.size(), Kept)));
    m_carry.erase(0, m_carry.size() - std::min(m_carry.size(), Kept));
}

void MarkerReader::markerFound()
{
    m_carry.clear();
    m_before.swap(m_code);
    m_code.emplace();
    m_codeLeft = 2;
    m_lineDone = true;
}

void MarkerReader::takeCode(std::string_view part)
{
    const std::string_view bytes = part.substr(0, m_codeLeft);
    m_codeLeft -= bytes.size();
    for (const char c : bytes) {
        if (const auto byte = static_cast<unsigned char>(c); byte < 0x20 || byte > 0x7e) {
            // Adopted, a control byte would make bash refuse the script as
            // binary on every click.
            m_code = m_before;
            m_codeLeft = 0;
            return;
        }
        // m_codeLeft is only set once markerFound has made m_code.
        m_code->push_back(c); // NOLINT(bugprone-unchecked-optional-access)
    }
}

void MarkerReader::endLine()
{
    m_carry.clear();
    m_codeLeft = 0;
    m_lineDone = false;
}

ReadResult readMarker(const char *path)
{
    const Befta::UniqueFd fd = Befta::openRegularForReading(path);
    if (!fd.valid())
        return {};
    return {true, readMarker(fd.get(), path)};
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
    const Befta::UniqueFd fd = Befta::openRegularForReading(path);
    if (!fd.valid())
        return std::nullopt;
    // Checked on the descriptor that is read, so that no swap comes between.
    struct stat status;
    const std::size_t size = text("de").size();
    if (::fstat(fd.get(), &status) != 0 || status.st_uid != 0 || status.st_nlink != 1
        || (status.st_mode & 07777) != 0755 || std::size_t(status.st_size) != size)
        return std::nullopt;
    // A regular file gives all its few hundred bytes in one read; a byte
    // more than its size shows one that grew meanwhile.
    std::string content(size + 1, '\0');
    const ssize_t got = ::read(fd.get(), content.data(), content.size());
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

} // namespace Befehlstafel::Befehlsskript
