// SPDX-FileCopyrightText: 2026 The Befehlstafel authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "startscript.h"

#include "safefile.h"
#include "shellword.h"
#include "startscripthead.h"

#include <algorithm>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace Rootschleuse::Startskript {

std::string text(std::string_view folder)
{
    std::string program(folder);
    program += "Befehlstafel";
    return std::string(Head) + "exec " + Befta::shellWord(program) + "\nexit 0\n";
}

namespace {

bool mayStay(const struct stat &status, uid_t user)
{
    return S_ISREG(status.st_mode) && status.st_nlink == 1
           && (status.st_uid == user || status.st_uid == 0)
           && (status.st_mode & (S_IWGRP | S_IWOTH)) == 0;
}

// The script's text, read from FD, in a file made anew at PATH (0755 from
// the start; see Befta::replaceFile). Returns FD, back at its start, which
// still reads that text for the caller, or none when the text is too long or
// the file cannot be made. Throws like Befta::readScript and
// Befta::replaceFile when reading or writing fails.
Befta::UniqueFd copyAnew(Befta::UniqueFd fd, const char *path)
{
    const std::optional<std::string> text = Befta::readScript(fd.get(), path);
    if (text && ::lseek(fd.get(), 0, SEEK_SET) == 0 && Befta::replaceFile(path, *text))
        return fd;
    return Befta::UniqueFd();
}

} // namespace

Befta::UniqueFd openExisting(const char *path)
{
    const uid_t user = ::geteuid();
    struct stat entry;
    if (::lstat(path, &entry) != 0 || !mayStay(entry, user))
        return Befta::UniqueFd();
    Befta::UniqueFd fd(::open(path, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
    struct stat opened;
    if (!fd.valid() || ::fstat(fd.get(), &opened) != 0 || !mayStay(opened, user)
        || opened.st_dev != entry.st_dev || opened.st_ino != entry.st_ino)
        return Befta::UniqueFd();
    // A script of our own that cannot be run yet keeps its text, with the
    // folder it names, in a copy that is executable from the start: the
    // chmod step runs alongside the script's start and may come too late.
    // Not a chmod of the file found: while a rename replaces a hardlink at
    // the path, the linked file reads as one with one link, so the checks
    // above cannot rule out that FD is another file of ours.
    constexpr mode_t executableByAll = S_IXUSR | S_IXGRP | S_IXOTH;
    if (opened.st_uid == user && (opened.st_mode & executableByAll) != executableByAll)
        return copyAnew(std::move(fd), path);
    return fd;
}

std::optional<std::string> namedProgram(int fd)
{
    const std::optional<std::string> script = Befta::readScript(fd, Path);
    if (!script)
        return {};
    const std::string &head = *script;

    std::size_t begin = 0;
    for (int line = 1; line < 10; ++line) {
        begin = head.find('\n', begin);
        if (begin == std::string::npos)
            return {};
        ++begin;
    }
    const std::size_t end = head.find('\n', begin);
    if (end == std::string::npos)
        return {};
    const std::string_view line = std::string_view(head).substr(begin, end - begin);
    if (!line.starts_with("exec "))
        return {};
    std::optional<std::string> word = Befta::unquotedShellWord(line.substr(5));
    // Only the eleven lines written for that program: a hand-edited or a
    // cut-short script might run something else.
    constexpr std::string_view program = "Befehlstafel";
    if (!word || !word->ends_with(program)
        || head != text(std::string_view(*word).substr(0, word->size() - program.size())))
        return {};
    return word;
}

} // namespace Rootschleuse::Startskript
