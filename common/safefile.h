// SPDX-FileCopyrightText: 2026 The Befehlstafel authors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <string_view>

namespace Befta {

// Creation of the scripts in the shared /tmp, without following links and
// without touching a file that somebody else may have put there. Every
// script is made rwxr-xr-x through its descriptor before anything is written,
// so it is executable before anything runs it.

// Removes any entry at PATH (a link itself, not its target) and creates the
// file anew, exclusively and without following a link, made 0755.
// Returns the descriptor, or -1 when the folder is not safe (see
// holdingFolderIsSafe in pathtrust.h) or the removal or the creation fails.
int createAnew(const char *path);

// Removes the entry at PATH without following a link; an empty directory is
// removed too. True when nothing is left there.
bool removeEntry(const char *path);

// Writes all of DATA, then closes FD (also on error). Throws Error naming
// PATH when a write or the close fails, in English whatever the locale:
// Cannot write "/tmp/PiSi-Skript.sh": No space left on device
void writeAndClose(int fd, std::string_view data, const char *path);

// Opens PATH for reading when it is a regular file, without following a link
// and without blocking on a FIFO. Returns the descriptor or -1.
int openRegularForReading(const char *path);

} // namespace Befta
