// SPDX-FileCopyrightText: 2026 The Befehlstafel authors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <cstddef>

#include <linux/audit.h>
#include <linux/filter.h>
#include <linux/seccomp.h>
#include <sys/prctl.h>

// Seccomp filters, for a test process that must meet what an older kernel or
// a strict container does to the programs.
namespace Seccomp {

// The architecture a filter checks first; 0 where the tests know none, and
// then no filter can be set.
#if defined(__x86_64__)
inline constexpr unsigned AuditArch = AUDIT_ARCH_X86_64;
#elif defined(__aarch64__)
inline constexpr unsigned AuditArch = AUDIT_ARCH_AARCH64;
#else
inline constexpr unsigned AuditArch = 0;
#endif

// Sets CODE as a filter of this process, for the rest of its life.
template <std::size_t N>
bool install(sock_filter (&code)[N])
{
    const sock_fprog program{static_cast<unsigned short>(N), code};
    return ::prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) == 0
           && ::prctl(PR_SET_SECCOMP, SECCOMP_MODE_FILTER, &program) == 0;
}

} // namespace Seccomp
