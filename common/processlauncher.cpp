#include "processlauncher.h"

#include "commandline.h"
#include "error.h"

#include <cerrno>
#include <csignal>
#include <cstdint>
#include <cstdlib>
#include <sched.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

extern char **environ;

namespace Befta {

namespace {

// Exit status of the intermediate process when it could not fork the program.
constexpr int kInnerForkFailed = 71;

// A child shares this process's memory until its exec (see startChild), so
// it may make only async-signal-safe calls, and everything it needs is
// ready here.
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

// The stack a child runs on while it shares this process's memory.
class ChildStack
{
public:
    void *top()
    {
        const auto end = reinterpret_cast<std::uintptr_t>(m_memory.data() + m_memory.size());
        return reinterpret_cast<void *>(end & ~std::uintptr_t(15));
    }

private:
    std::vector<char> m_memory = std::vector<char>(64 * 1024);
};

struct Start
{
    const ExecPlan *plan;
    sigset_t callerMask;
    ChildStack *programStack; // for the program behind an intermediate process
};

// In a child: a handler of this process would run on this process's memory,
// so every caught signal goes back to its default before the caller's signal
// mask returns.
void defaultSignals(const sigset_t &callerMask)
{
    struct sigaction byDefault{};
    byDefault.sa_handler = SIG_DFL;
    for (int signal = 1; signal < NSIG; ++signal) {
        struct sigaction current{};
        if (::sigaction(signal, nullptr, &current) == 0 && current.sa_handler != SIG_DFL
            && current.sa_handler != SIG_IGN)
            ::sigaction(signal, &byDefault, nullptr);
    }
    ::sigprocmask(SIG_SETMASK, &callerMask, nullptr);
}

int programChild(void *start)
{
    const Start &s = *static_cast<const Start *>(start);
    defaultSignals(s.callerMask);
    execInChild(*s.plan);
}

int intermediateChild(void *start)
{
    const Start &s = *static_cast<const Start *>(start);
    const pid_t child = ::clone(programChild, s.programStack->top(), CLONE_VM | CLONE_VFORK | SIGCHLD, start);
    ::_exit(child < 0 ? kInnerForkFailed : 0);
}

// Runs fn in a new process that shares this process's memory, on a stack of
// its own, until it execs or ends; this thread waits until then, with every
// signal blocked. A fork would copy the page tables of a Qt program, and each
// page written afterwards would fault to be copied: at start that cost more
// than building the whole window.
pid_t startChild(int (*fn)(void *), Start &start, ChildStack &stack)
{
    sigset_t all;
    ::sigfillset(&all);
    ::pthread_sigmask(SIG_SETMASK, &all, &start.callerMask);
    const pid_t child = ::clone(fn, stack.top(), CLONE_VM | CLONE_VFORK | SIGCHLD, &start);
    ::pthread_sigmask(SIG_SETMASK, &start.callerMask, nullptr);
    return child;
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

    ChildStack stack;
    Start start{&plan, {}, nullptr};
    if (m_options & WaitOnExit) {
        const pid_t child = startChild(programChild, start, stack);
        if (child < 0)
            failedToFork();
        waitFor(child);
        return;
    }

    // Without waiting, the program runs as a grandchild: the intermediate
    // process ends at once and is reaped here, so nothing is left to reap.
    ChildStack programStack;
    start.programStack = &programStack;
    const pid_t intermediate = startChild(intermediateChild, start, stack);
    if (intermediate < 0)
        failedToFork();
    const int status = waitFor(intermediate);
    if (WIFEXITED(status) && WEXITSTATUS(status) == kInnerForkFailed)
        failedToFork();
}

} // namespace Befta
