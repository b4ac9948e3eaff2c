// SPDX-FileCopyrightText: 2026 The Befehlstafel authors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "uniquefd.h"

#include <optional>
#include <string>
#include <string_view>

#include <sys/types.h>

// The command script /tmp/PiSi-Skript.sh: its text, the language marker in it,
// and the rules that decide whether it is written again. No window here.
namespace Befehlstafel::Befehlsskript {

inline constexpr char Path[] = "/tmp/PiSi-Skript.sh";
// The form in which the terminal runs it (by path, so it must be executable).
inline constexpr char CallPath[] = "/tmp/./PiSi-Skript.sh";

// The twelve lines, line 2 ending in "Sprache=" and SPRACHE.
std::string text(std::string_view language);

// The language marker in the text of a script. A line ends at LF, CR or
// CRLF. In each line the first "Sprache=" counts and the (at most two) bytes
// after it on the same line are its code; the last line with a marker
// decides. The script is plain text: a code with a byte that is not
// printable ASCII makes its line count as one without a marker.
// Returns the code, or nothing when no line holds a marker.
std::optional<std::string> marker(std::string_view script);

// Result of reading the marker from a file.
struct ReadResult
{
    bool opened = false;             // the file could be opened for reading
    std::optional<std::string> code; // the last marker's code, if any
};

// Opens PATH (a regular file only, no link followed) and reads its marker.
// Throws Befta::Error when a read fails after the open; the file is closed
// on every path.
ReadResult readMarker(const char *path);

// Reads the marker from the open descriptor FD of the file PATH. A file
// whose owner is neither root nor the effective user, or one longer than any
// script (Befta::MaxScriptBytes), holds no marker.
// Throws Befta::Error naming PATH when a read fails; FD stays open.
std::optional<std::string> readMarker(int fd, const char *path);

// The code C when SCRIPT is exactly text(C) for a code that marker() reads
// back as C: the program's own script for one language.
std::optional<std::string> ownTextLanguage(std::string_view script);

// The script file at a path as it was checked, held open: while the
// descriptor is open, its inode cannot be given to another file.
struct CheckedScript
{
    Befta::UniqueFd fd;
    dev_t device = 0;
    ino_t inode = 0;
    std::string language; // see ownTextLanguage
};

// Opens PATH without following a link and checks on that descriptor what a
// terminal would run: a regular file with one link, owned by root or (unless
// ROOTONLY) by the effective user, with the mode 0755 that the program gives
// it (so executable and writable by nobody else), holding the program's own
// text for one language. Nothing otherwise. Throws Befta::Error naming PATH
// when a read fails.
std::optional<CheckedScript> openOwnScript(const char *path, bool rootOnly);

// True while PATH still names the file SCRIPT checked. In a sticky folder
// only the file's owner (the user or root) can rename or remove the entry,
// so a file that passed openOwnScript stays at the path until one of them
// changes it.
bool stillNames(const char *path, const CheckedScript &script);

// The language of the script at PATH, when the program may run it as it is
// although it cannot replace it: after a root run it is root's, and in the
// sticky /tmp nobody else may remove it. Only a file that root alone can
// have written counts: openOwnScript's file owned by root, in a folder where
// nobody else can rename over it, for "de", "en" or "nl". Anything else
// gives nothing. Throws Befta::Error naming PATH when a read fails.
std::optional<std::string> rootsScriptLanguage(const char *path);

// The language from the environment: the first two bytes of the first of
// LC_ALL, LC_MESSAGES and LANG that is set and not empty; anything but "de",
// "en" and "nl" (exact) becomes "en".
std::string languageFromEnvironment();

// The script is written when SPRACHE is "ge", SPRACHEALT is ".." or the two
// differ.
bool mustWrite(std::string_view language, std::string_view previousLanguage);

} // namespace Befehlstafel::Befehlsskript
