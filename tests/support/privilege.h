// SPDX-FileCopyrightText: 2026 The Befehlstafel authors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <fstream>
#include <functional>

#include <grp.h>
#include <sys/wait.h>
#include <unistd.h>

namespace Privilege {

// Whether the test runs as the machine's root, who may act as other users.
// A normal user's tests run as root of a user namespace (tests/private-tmp),
// and so may a package build: there geteuid() is 0, but no other user
// exists, so nothing can be made to belong to one. /proc/self/uid_map tells
// which uid of the machine uid 0 is, and whether other users (nobody among
// them) are mapped at all.
inline bool realRoot()
{
    if (::geteuid() != 0)
        return false;
    std::ifstream map("/proc/self/uid_map");
    long long inside = 0, outside = 0, count = 0;
    while (map >> inside >> outside >> count)
        if (inside == 0 && count > 0)
            return outside == 0 && count > 65534;
    return false;
}

// Runs ACTION in a child that has become UID (its group too, and no others)
// and returns the action's result, the child's exit code; CANNOTSWITCH when
// the uid cannot be taken, -1 when the child did not end by itself.
inline int asUser(uid_t uid, const std::function<int()> &action, int cannotSwitch)
{
    const pid_t child = ::fork();
    if (child == 0) {
        if (::setgroups(0, nullptr) != 0 || ::setresgid(uid, uid, uid) != 0
            || ::setresuid(uid, uid, uid) != 0)
            ::_exit(cannotSwitch);
        ::_exit(action());
    }
    int status = 0;
    if (child < 0 || ::waitpid(child, &status, 0) != child || !WIFEXITED(status))
        return -1;
    return WEXITSTATUS(status);
}

} // namespace Privilege
