// SPDX-FileCopyrightText: 2026 The Befehlstafel authors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <cerrno>
#include <cstddef>

#include <linux/audit.h>
#include <linux/filter.h>
#include <linux/seccomp.h>
#include <sys/prctl.h>
#include <sys/syscall.h>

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

// A kernel before Linux 5.3, or a container that refuses the call: no
// pidfds, for the rest of this process's life.
inline bool refusePidfds()
{
    if (AuditArch == 0)
        return false;
    sock_filter code[] = {
        BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, arch)),
        BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, AuditArch, 1, 0),
        BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW),
        BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, nr)),
        BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, SYS_pidfd_open, 0, 1),
        BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ERRNO | ENOSYS),
        BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW),
    };
    return install(code);
}

} // namespace Seccomp
