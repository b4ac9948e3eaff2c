// SPDX-FileCopyrightText: 2026 The Befehlstafel authors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <cstdlib>
#include <cstring>
#include <unistd.h>

namespace Privilege {

// Whether the test runs as the machine's root, who may act as other users.
// A normal user's tests run as root of a user namespace (tests/private-tmp):
// there geteuid() is 0, but no other user exists, so nothing can be made to
// belong to one. private-tmp tells the uid it was started with.
inline bool realRoot()
{
    if (::geteuid() != 0)
        return false;
    const char *outer = std::getenv("BEFTA_REAL_UID");
    return outer == nullptr || std::strcmp(outer, "0") == 0;
}

} // namespace Privilege
