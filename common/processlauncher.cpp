#include "processlauncher.h"

#include "commandline.h"
#include "fehler.h"

#include <cerrno>
#include <cstdlib>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

extern char **environ;

namespace Befta {

namespace {

// Exit status of the intermediate process when it could not fork the program.
constexpr int kInnerForkFailed = 71;

// Between fork and exec only async-signal-safe calls are allowed (the
// process has Qt's threads), so everything the child needs is ready here.
struct ExecPlan
{
    std::string path;
    std::vector<char *> argv;
    int highestDescriptor;
};

int highestPossibleDescriptor()
{
    struct rlimit limit;
    if (::getrlimit(RLIMIT_NOFILE, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY
        || limit.rlim_cur > (1u << 20))
        return 1 << 20;
    return static_cast<int>(limit.rlim_cur) - 1;
}

// Runs in the child: hands over nothing but the standard descriptors, then
// becomes the program. 127 is the shell's status for a program not run.
[[noreturn]] void execInChild(const ExecPlan &plan)
{
    if (::close_range(3, ~0U, CLOSE_RANGE_CLOEXEC) != 0) {
        for (int fd = 3; fd <= plan.highestDescriptor; ++fd)
            ::close(fd);
    }
    ::execve(plan.path.c_str(), plan.argv.data(), environ);
    ::_exit(127);
}

int waitFor(pid_t pid)
{
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0) {
        if (errno != EINTR)
            return -1;
    }
    return status;
}

[[noreturn]] void failedToFork()
{
    throw Fehler("Failed to Fork process");
}

} // namespace

void ProcessLauncher::execute()
{
    std::vector<std::string> words = splitCommandLine(m_commandLine);
    if (words.empty())
        throw Fehler("Executable not found: \"\"");
    const std::optional<std::string> path = findProgram(words.front(), std::getenv("PATH"));
    if (!path)
        throw Fehler("Executable not found: \"" + words.front() + '"');

    ExecPlan plan{*path, {}, highestPossibleDescriptor()};
    for (std::string &word : words)
        plan.argv.push_back(word.data());
    plan.argv.push_back(nullptr);

    if (m_options & WaitOnExit) {
        const pid_t child = ::fork();
        if (child < 0)
            failedToFork();
        if (child == 0)
            execInChild(plan);
        waitFor(child);
        return;
    }

    // Without waiting, the program runs as a grandchild: the intermediate
    // process ends at once and is reaped here, so nothing is left to reap.
    const pid_t intermediate = ::fork();
    if (intermediate < 0)
        failedToFork();
    if (intermediate == 0) {
        const pid_t child = ::fork();
        if (child < 0)
            ::_exit(kInnerForkFailed);
        if (child == 0)
            execInChild(plan);
        ::_exit(0);
    }
    const int status = waitFor(intermediate);
    if (WIFEXITED(status) && WEXITSTATUS(status) == kInnerForkFailed)
        failedToFork();
}

} // namespace Befta
