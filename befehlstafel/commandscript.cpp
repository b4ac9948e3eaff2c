// SPDX-FileCopyrightText: 2026 The Befehlstafel authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "commandscript.h"

#include "pathtrust.h"
#include "safefile.h"
#include "uniquefd.h"

#include <algorithm>
#include <cstdlib>
#include <utility>

#include <sys/stat.h>
#include <unistd.h>

namespace Befehlstafel::Befehlsskript {

namespace {
// marker() searches for the "Sprache=" that ends this prefix, and ownTextLanguage compares the
// prefix and Body byte for byte: after a change to either, scripts already on disk no longer count
// as the program's own.
constexpr std::string_view MarkerPrefix = "# 13.01.2010 - 60!   ><>   Sprache=";
// With $2 "lu", pisi ur runs first, under sudo even when $1 is "0".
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

std::optional<std::string> marker(std::string_view script)
{
    constexpr std::string_view Marker = "Sprache=";
    const auto printable = [](unsigned char c) { return c >= 0x20 && c <= 0x7e; };
    std::optional<std::string> code;
    // CRLF gives an empty line between, which changes nothing.
    for (std::size_t begin = 0; begin <= script.size();) {
        // On the last line find_first_of gives npos, which min turns into the size; begin then
        // becomes size + 1 and ends the loop.
        const std::size_t end = std::min(script.find_first_of("\r\n", begin), script.size());
        const std::string_view line = script.substr(begin, end - begin);
        if (const std::size_t at = line.find(Marker); at != std::string_view::npos) {
            // With nothing after the marker this is empty and passes all_of, so the code becomes
            // an empty string, not nullopt.
            const std::string_view found = line.substr(at + Marker.size(), 2);
            // Adopted, a control byte would make bash refuse the script as
            // binary on every click.
            if (std::ranges::all_of(found, printable))
                code = found;
        }
        begin = end + 1;
    }
    return code;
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
    const std::optional<std::string> script = Befta::readScript(fd, path);
    return script ? marker(*script) : std::nullopt;
}

std::optional<std::string> ownTextLanguage(std::string_view script)
{
    // With an empty code the second line feed sits right after "Sprache=", so codeAt is where a
    // real script's code begins.
    const std::string head = text("");
    const std::size_t codeAt = head.find('\n', head.find('\n') + 1);
    if (!script.starts_with(std::string_view(head).substr(0, codeAt)))
        return std::nullopt;
    const std::size_t lineEnd = script.find('\n', codeAt);
    if (lineEnd == std::string_view::npos || lineEnd - codeAt > 2)
        return std::nullopt;
    std::string code(script.substr(codeAt, lineEnd - codeAt));
    // Rebuilding the text compares every remaining byte. The marker() test also rejects a code
    // that would be read back differently: "d\r" rebuilds the same text, but marker() ends the
    // line at the carriage return and gives "d".
    if (script != text(code) || marker(script) != code)
        return std::nullopt;
    return code;
}

std::optional<CheckedScript> openOwnScript(const char *path, bool rootOnly)
{
    CheckedScript script;
    script.fd = Befta::openRegularForReading(path);
    if (!script.fd.valid())
        return std::nullopt;
    struct stat status;
    // Asked of the descriptor, not the path, so that owner, mode and content belong to one file.
    // The mask includes the setuid, setgid and sticky bits, so 04755 fails as 0775 does.
    if (::fstat(script.fd.get(), &status) != 0 || status.st_nlink != 1
        || (status.st_uid != 0 && (rootOnly || status.st_uid != ::geteuid()))
        || (status.st_mode & 07777) != 0755)
        return std::nullopt;
    const std::optional<std::string> content = Befta::readScript(script.fd.get(), path);
    std::optional<std::string> language = content ? ownTextLanguage(*content) : std::nullopt;
    if (!language)
        return std::nullopt;
    script.device = status.st_dev;
    script.inode = status.st_ino;
    script.language = std::move(*language);
    return script;
}

bool stillNames(const char *path, const CheckedScript &script)
{
    struct stat status;
    // lstat does not follow a link, so a symbolic link put at the path does not match even when it
    // leads to the checked file.
    return ::lstat(path, &status) == 0 && status.st_dev == script.device
           && status.st_ino == script.inode;
}

std::optional<std::string> rootsScriptLanguage(const char *path)
{
    if (!Befta::holdingFolderIsSafe(path))
        return std::nullopt;
    const std::optional<CheckedScript> script = openOwnScript(path, true);
    if (!script)
        return std::nullopt;
    // A script for "ge", or one with an empty code, can pass openOwnScript but gives nothing here.
    for (const char *language : {"de", "en", "nl"}) {
        if (script->language == language)
            return language;
    }
    return std::nullopt;
}

std::string languageFromEnvironment()
{
    std::string_view value;
    // The first variable that is not empty decides alone: LC_ALL "C" with LANG "de_DE.UTF-8" gives
    // "en", while that LANG by itself gives "de".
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
    // "ge" is written even after "ge", while "de" after "de" is not.
    return language == "ge" || previousLanguage == ".." || previousLanguage != language;
}

} // namespace Befehlstafel::Befehlsskript
