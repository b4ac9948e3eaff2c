// SPDX-FileCopyrightText: 2026 The Befehlstafel authors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <optional>
#include <string>
#include <string_view>

#include <sys/types.h>

namespace Befta {

// Who may change a path: the checks that keep another local user from
// choosing what a script runs or where it is written.

// The first entry on the way to the absolute PATH that someone other than
// root and USER could change, so that PATH would lead elsewhere: a folder,
// a link or the end itself (each link followed) that another user owns, or
// that group or others may write, without the sticky bit for a folder; or,
// where the path ends early, the folder in which others may create the
// missing entry (or the entry that cannot be examined). Nothing when there
// is none; a relative path is looked up on PATH and cannot be judged here,
// so nothing for it too.
std::optional<std::string> changeableEntry(std::string_view path, uid_t user);

inline bool othersCanChange(std::string_view path, uid_t user)
{
    return changeableEntry(path, user).has_value();
}

// A fixed name in a shared folder is only safe when nobody else can rename
// over it or change where the folder leads: true when the folder that holds
// the absolute PATH exists, is a directory, nobody but root and the
// effective user can change any entry on the way to it (changeableEntry),
// and its real path is a plain shell word, so that the start script's
// "sh /tmp/..." line stays one word. Checked before a script is written and
// again before it is run.
bool holdingFolderIsSafe(const char *path);

} // namespace Befta
