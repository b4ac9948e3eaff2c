// SPDX-FileCopyrightText: 2026 The Befehlstafel authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "processlauncher.h"

#include "childreaper.h"
#include "commandwords.h"
#include "error.h"

#include <QCoreApplication>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <spawn.h>
#include <unistd.h>

extern char **environ;

namespace Befta {

namespace {

// What posix_spawn reports when no process could be made (its stack or the
// clone). Any other error comes from the child before or at its exec: the
// program could not be run, which the caller is not told (the child ended
// with 127). An exec that fails for want of memory reads the same as a failed
// clone and is reported as one.
bool noProcessMade(int error) { return error == EAGAIN || error == ENOMEM || error == ENOSPC; }

// Starts PATH with ARGV as posix_spawn does, with what every start hands
// over: nothing but the standard descriptors, default dispositions for every
// signal and an empty signal mask, as a freshly started process has,
// whatever this program has set. Returns 0 or posix_spawn's error.
int spawn(const std::string &path, std::vector<char *> &argv, int workingFolder, pid_t &pid)
{
    posix_spawn_file_actions_t actions;
    posix_spawnattr_t attributes;
    ::posix_spawn_file_actions_init(&actions);
    ::posix_spawnattr_init(&attributes);
    // Every bit, not sigfillset: that leaves out glibc's two internal
    // signals, which its spawn child then leaves ignored in the program.
    sigset_t everySignal;
    std::memset(&everySignal, 0xff, sizeof everySignal);
    sigset_t none;
    ::sigemptyset(&none);
    // The change of folder comes before the descriptors are closed, the
    // folder's among them. These fail only for want of memory, and a start
    // without its closefrom would hand over every descriptor.
    int error = 0;
    if ((workingFolder >= 0
         && ::posix_spawn_file_actions_addfchdir_np(&actions, workingFolder) != 0)
        || ::posix_spawn_file_actions_addclosefrom_np(&actions, 3) != 0
        || ::posix_spawnattr_setsigdefault(&attributes, &everySignal) != 0
        || ::posix_spawnattr_setsigmask(&attributes, &none) != 0
        || ::posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK)
               != 0)
        error = ENOMEM;
    else
        error = ::posix_spawn(&pid, path.c_str(), &actions, &attributes, argv.data(), environ);
    ::posix_spawnattr_destroy(&attributes);
    ::posix_spawn_file_actions_destroy(&actions);
    return error;
}

[[noreturn]] void failedToFork() { throw Error("Failed to Fork process"); }

} // namespace

void ProcessLauncher::execute()
{
    std::vector<std::string> words = splitCommandLine(m_commandLine);
    if (words.empty())
        throw Error("Executable not found: \"\"");
    std::optional<std::string> path = findProgram(words.front(), std::getenv("PATH"));
    if (!path)
        throw Error("Executable not found: \"" + words.front() + '"');
    // The child looks the path up after its change of folder.
    if (m_workingFolder >= 0 && !path->starts_with('/')) {
        char here[4096];
        if (::getcwd(here, sizeof here) == nullptr)
            throw Error("Executable not found: \"" + words.front() + '"');
        *path = std::string(here) + '/' + *path;
    }

    std::vector<char *> argv;
    argv.reserve(words.size() + 1);
    for (std::string &word : words)
        argv.push_back(word.data());
    argv.push_back(nullptr);
    pid_t child = 0;
    const int error = spawn(*path, argv, m_workingFolder, child);
    if (error != 0) {
        if (noProcessMade(error))
            failedToFork();
        return; // posix_spawn has reaped the child that could not exec
    }
    // A watch still running when the application ends goes with it.
    if (!(m_options & WaitOnExit))
        reapWhenEnded(child, QCoreApplication::instance());
    else if (m_waiter)
        m_waiter(child);
    else
        reap(child);
}

} // namespace Befta
