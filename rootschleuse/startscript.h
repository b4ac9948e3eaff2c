// SPDX-FileCopyrightText: 2026 The Befehlstafel authors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "uniquefd.h"

#include <optional>
#include <string>
#include <string_view>

#include <sys/types.h>

// The start script /tmp/KDESU-PiSi-Skript.sh: its text, the test whether a
// script found there may be run as it is, and the konsole calls that run it.
// No window here.
namespace Rootschleuse::Startskript {

inline constexpr char Path[] = "/tmp/KDESU-PiSi-Skript.sh";
// Makes the script executable; started without waiting.
inline constexpr char PermissionCommand[] =
    "konsole --background-mode -e chmod 755 /tmp/KDESU-PiSi-Skript.sh";
// Runs the script by path in a hidden terminal; waited for.
inline constexpr char CallCommand[] = "konsole --background-mode -e /tmp/./KDESU-PiSi-Skript.sh";

// Where line 4 of the script looks for kdesu, KDE 4's place for it.
inline constexpr char KdesuPath[] = "/usr/lib/kde4/libexec/kdesu";

// The eleven lines; line 10 replaces the script with the Befehlstafel in
// FOLDER (a folder with its trailing "/", or empty for a PATH look-up).
std::string text(std::string_view folder);

// Opens the script at PATH for reading when it may be run as it is: a
// regular file with one link, owned by the effective user or by root, that
// neither group nor others may write. No link is followed, a FIFO does not
// block, and the descriptor is checked again, so an entry swapped in between
// does not pass. A file of the user's own that lacks execute bits is
// replaced by a copy of its text made anew 0755, so it is executable before
// it runs; the descriptor still reads the same text (none when the copy
// cannot be made; a failed write throws, see Befta::replaceFile).
// Returns a descriptor to read the script, or none when it has to be written
// anew.
Befta::UniqueFd openExisting(const char *path);

// The program that line 10 of the script open at FD names: the word after
// "exec ", unquoted as Befta::shellWord writes it. Nothing unless the script, read
// from FD's offset, is exactly the eleven lines that text writes for that
// program (in a folder, or alone for a PATH look-up): not for a line in
// another form, a script cut short, an empty one or one longer than
// Befta::MaxScriptBytes. Throws Befta::Error naming Path when a read fails.
std::optional<std::string> namedProgram(int fd);

} // namespace Rootschleuse::Startskript
