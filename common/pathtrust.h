// SPDX-FileCopyrightText: 2026 The Befehlstafel authors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <string_view>

#include <sys/types.h>

namespace Befta {

// Who may change a path: the checks that keep another local user from
// choosing what a script runs or where it is written.

// A fixed name in a shared folder is only safe when nobody else can rename
// over it: true when the folder that holds PATH is a directory owned by root
// or by the effective user and, when group or others may write it, sticky.
bool holdingFolderIsSafe(const char *path);

// True when someone other than root and USER could change what the absolute
// PATH runs: an entry on the way to it (folders, links and the program
// itself, each link followed) that another user owns or that group or others
// may write, without the sticky bit for a folder; or, where the path ends
// early, a folder in which others may create the missing entry. A relative
// path is looked up on PATH and cannot be judged here: false.
bool othersCanChange(std::string_view path, uid_t user);

} // namespace Befta
