// SPDX-FileCopyrightText: 2026 The Befehlstafel authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "processlauncher.h"

#include "childreaper.h"
#include "commandwords.h"
#include "error.h"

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

// posix_spawn with what every start hands over: nothing but the standard
// descriptors, default dispositions for every signal and an empty signal
// mask, as a freshly started process has, whatever this program has set.
class Spawn
{
public:
    Spawn(const std::string &path, std::vector<char *> &argv, int workingFolder)
        : m_path(path),
          m_argv(argv)
    {
        ::posix_spawn_file_actions_init(&m_actions);
        // Before the descriptors are closed, the folder's among them.
        if (workingFolder >= 0
            && ::posix_spawn_file_actions_addfchdir_np(&m_actions, workingFolder) != 0)
            m_setupError = ENOMEM;
        ::posix_spawnattr_init(&m_attributes);
        // Every bit, not sigfillset: that leaves out glibc's two internal
        // signals, which its spawn child then leaves ignored in the program.
        sigset_t everySignal;
        std::memset(&everySignal, 0xff, sizeof everySignal);
        sigset_t none;
        ::sigemptyset(&none);
        // These fail only for want of memory, and a start without its
        // closefrom would hand over every descriptor.
        if (m_setupError != 0 || ::posix_spawn_file_actions_addclosefrom_np(&m_actions, 3) != 0
            || ::posix_spawnattr_setsigdefault(&m_attributes, &everySignal) != 0
            || ::posix_spawnattr_setsigmask(&m_attributes, &none) != 0
            || ::posix_spawnattr_setflags(&m_attributes,
                                          POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK)
                   != 0)
            m_setupError = ENOMEM;
    }
    ~Spawn()
    {
        ::posix_spawnattr_destroy(&m_attributes);
        ::posix_spawn_file_actions_destroy(&m_actions);
    }
    Spawn(const Spawn &) = delete;
    Spawn &operator=(const Spawn &) = delete;

    // Returns 0 or posix_spawn's error; everything it needs is ready here.
    int start(pid_t &pid) const
    {
        if (m_setupError != 0)
            return m_setupError;
        return ::posix_spawn(&pid, m_path.c_str(), &m_actions, &m_attributes, m_argv.data(),
                             environ);
    }

private:
    const std::string &m_path;
    std::vector<char *> &m_argv;
    posix_spawn_file_actions_t m_actions;
    posix_spawnattr_t m_attributes;
    int m_setupError = 0;
};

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
    Spawn spawn(*path, argv, m_workingFolder);

    pid_t child = 0;
    const int error = spawn.start(child);
    if (error != 0) {
        if (noProcessMade(error))
            failedToFork();
        return; // posix_spawn has reaped the child that could not exec
    }
    if (!(m_options & WaitOnExit))
        reapWhenEnded(child, nullptr);
    else if (m_waiter)
        m_waiter(child);
    else
        reap(child);
}

} // namespace Befta
