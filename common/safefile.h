// SPDX-FileCopyrightText: 2026 The Befehlstafel authors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "uniquefd.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace Befta {

// Creation of the scripts in the shared /tmp, without following links and
// without touching a file that somebody else may have put there. Every
// script is made rwxr-xr-x through its descriptor before anything is written,
// so it is executable before anything runs it.

// Writes DATA as the file PATH, made anew: first whole under a name of its
// own beside PATH, created exclusively, without following a link and made
// 0755 before anything is written; then renamed over whatever stands at PATH
// (a link itself, not its target; an empty folder is removed first). So a
// write that fails half-way never leaves a broken script at PATH.
// Returns false, with nothing left behind, when the folder is not safe (see
// holdingFolderIsSafe in pathtrust.h) or the file cannot be created or put
// in place; PATH is then as it was, but for an empty folder there. Throws
// Error naming PATH when a write fails (see writeAndClose); PATH is then as
// it was.
bool replaceFile(const char *path, std::string_view data);

// A write is done within milliseconds: a temporary file older than this was
// left by a run that was killed between its write and its rename.
inline constexpr long LeftoverSeconds = 300;

// Removes such leftovers beside PATH: entries named as replaceFile names its
// temporary files (".NAME." and 16 hex digits), regular files of the
// effective user, last changed more than LeftoverSeconds ago. replaceFile
// calls it first.
void removeLeftovers(const char *path);

// Writes all of DATA, then closes FD (also on error). Throws Error naming
// PATH when a write or the close fails, in English whatever the locale:
// Cannot write "/tmp/PiSi-Skript.sh": No space left on device
void writeAndClose(UniqueFd fd, std::string_view data, const char *path);

// Opens PATH for reading when it is a regular file, without following a link
// and without blocking on a FIFO. Returns the descriptor, or none.
UniqueFd openRegularForReading(const char *path);

// The most of a script file that is read. The programs' scripts are a few
// hundred bytes; the longest, a start script naming a folder of PATH_MAX
// bytes that are all quotes, stays below 17 KiB. A file longer than this is
// none of theirs, and a file of any size (a sparse one costs nothing on
// tmpfs) or one that grows while it is read costs at most this much.
inline constexpr std::size_t MaxScriptBytes = std::size_t{64} * 1024;

// Reads FD from its offset to its end. Returns nothing when it holds more
// than MaxScriptBytes (only one byte more is read). Throws Error naming PATH
// when a read fails; FD stays open.
std::optional<std::string> readScript(int fd, const char *path);

} // namespace Befta
