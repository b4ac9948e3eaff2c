// SPDX-FileCopyrightText: 2026 The Befehlstafel authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "privatebus.h"

#include "error.h"
#include "uniquefd.h"

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include <fcntl.h>
#include <poll.h>
#include <sys/mman.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

namespace Befta {

namespace {

// The descriptors the daemon finds its configuration and reports its
// address on.
constexpr int ConfigFd = 3;
constexpr int AddressFd = 4;

bool hasSessionBus()
{
    const char *address = std::getenv("DBUS_SESSION_BUS_ADDRESS");
    if (address && *address)
        return true;
    // Where libdbus looks when the variable is not set.
    const char *runtime = std::getenv("XDG_RUNTIME_DIR");
    if (!runtime || !*runtime)
        return false;
    struct stat status;
    const std::string socket = std::string(runtime) + "/bus";
    return ::stat(socket.c_str(), &status) == 0 && S_ISSOCK(status.st_mode)
           && status.st_uid == ::geteuid();
}

// A session bus for the owner alone (EXTERNAL: the same uid), without
// service activation. The policy is that of dbus's own session.conf; without
// its second rule no reply would be let through.
std::string configuration(const std::string &socket)
{
    return "<!DOCTYPE busconfig PUBLIC \"-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN\"\n"
           " \"http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd\">\n"
           "<busconfig>\n"
           "  <type>session</type>\n"
           "  <listen>unix:path="
           + socket
           + "</listen>\n"
             "  <auth>EXTERNAL</auth>\n"
             "  <policy context=\"default\">\n"
             "    <allow send_destination=\"*\" eavesdrop=\"true\"/>\n"
             "    <allow eavesdrop=\"true\"/>\n"
             "    <allow own=\"*\"/>\n"
             "  </policy>\n"
             "</busconfig>\n";
}

const char *daemonPath()
{
    // Fixed paths: a root program must not take the daemon from PATH.
    for (const char *path : {"/usr/bin/dbus-daemon", "/bin/dbus-daemon"}) {
        if (::access(path, X_OK) == 0)
            return path;
    }
    return nullptr;
}

bool writeAll(int fd, const std::string &data)
{
    std::size_t done = 0;
    while (done < data.size()) {
        const ssize_t n = ::write(fd, data.data() + done, data.size() - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        done += std::size_t(n);
    }
    return true;
}

// The first line the daemon writes to FD, within ten seconds; empty when it
// ended or said nothing.
std::string readAddress(int fd)
{
    std::string address;
    char buffer[256];
    while (address.find('\n') == std::string::npos) {
        pollfd ready{fd, POLLIN, 0};
        const int polled = ::poll(&ready, 1, 10000);
        if (polled < 0 && errno == EINTR)
            continue;
        if (polled <= 0)
            return {};
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return {};
        address.append(buffer, std::size_t(n));
    }
    address.resize(address.find('\n'));
    return address;
}

// The daemon's command line, made before the fork: the child calls only
// what is safe there.
struct DaemonCall
{
    const char *daemon;
    std::string config = "--config-file=/proc/self/fd/" + std::to_string(ConfigFd);
    std::string address = "--print-address=" + std::to_string(AddressFd);
};

[[noreturn]] void runDaemon(const DaemonCall &call, pid_t parent, int config, int address)
{
    // As a fresh process would start: a signal blocked or ignored by the
    // program would otherwise keep the daemon from ending at its stop or at
    // the program's death.
    sigset_t none;
    ::sigemptyset(&none);
    ::sigprocmask(SIG_SETMASK, &none, nullptr);
    for (int signal = 1; signal < NSIG; ++signal)
        ::signal(signal, SIG_DFL);
    // The bus ends with the program, however that ends.
    if (::prctl(PR_SET_PDEATHSIG, SIGTERM) != 0 || ::getppid() != parent)
        ::_exit(127);
    const int configCopy = ::fcntl(config, F_DUPFD_CLOEXEC, 10);
    const int addressCopy = ::fcntl(address, F_DUPFD_CLOEXEC, 10);
    if (configCopy < 0 || addressCopy < 0 || ::dup2(configCopy, ConfigFd) < 0
        || ::dup2(addressCopy, AddressFd) < 0)
        ::_exit(127);
    // Its notes go to the system log, not into the program's stderr: as
    // root without CAP_SYS_RESOURCE (in a container, say) it notes that it
    // could not raise its descriptor limit, at every start.
    ::execl(call.daemon, call.daemon, "--nofork", "--nopidfile", "--syslog-only",
            call.config.c_str(), call.address.c_str(), static_cast<char *>(nullptr));
    ::_exit(127);
}

// True once PID has ended within MILLISECONDS and been reaped.
bool reapedWithin(pid_t pid, int milliseconds)
{
    const UniqueFd pidfd(static_cast<int>(::syscall(SYS_pidfd_open, pid, 0)));
    if (pidfd.valid()) {
        pollfd ready{pidfd.get(), POLLIN, 0};
        int polled = 0;
        do
            polled = ::poll(&ready, 1, milliseconds);
        while (polled < 0 && errno == EINTR);
        return polled > 0 && ::waitpid(pid, nullptr, 0) == pid;
    }
    // Without pidfds (before Linux 5.3) it is asked every 10 ms.
    for (int waited = 0; waited < milliseconds; waited += 10) {
        if (::waitpid(pid, nullptr, WNOHANG) == pid)
            return true;
        ::usleep(10000);
    }
    return false;
}

} // namespace

PrivateBus::PrivateBus(const char *program)
{
    if (hasSessionBus())
        return;
    const char *daemon = daemonPath();
    if (!daemon) {
        // Nor could libdbus autolaunch one.
        return;
    }
    const auto failed = [program](const char *what) {
        std::fprintf(stderr, "%s: no private D-Bus session: %s\n", program, what);
    };
    try {
        m_folder = std::make_unique<PrivateFolder>("/tmp", "befehlstafel-bus");
    } catch (const Error &error) {
        failed(error.what());
        return;
    }
    const UniqueFd config(::memfd_create("befta-bus.conf", MFD_CLOEXEC));
    int pipeFds[2];
    if (!config.valid() || !writeAll(config.get(), configuration(m_folder->path() + "/bus"))
        || ::pipe2(pipeFds, O_CLOEXEC) != 0) {
        failed(std::strerror(errno));
        return;
    }
    const UniqueFd reading(pipeFds[0]);
    UniqueFd writing(pipeFds[1]);
    const DaemonCall call{daemon};
    const pid_t parent = ::getpid();
    const pid_t pid = ::fork();
    if (pid == 0)
        runDaemon(call, parent, config.get(), writing.get());
    const int forkError = errno;
    // The daemon's end stays with the daemon alone, so that the read below
    // sees the end of the pipe when it ends.
    writing.close();
    if (pid < 0) {
        failed(std::strerror(forkError));
        return;
    }
    m_pid = pid;
    const std::string address = readAddress(reading.get());
    if (address.empty()) {
        failed("dbus-daemon gave no address");
        stop();
        return;
    }
    ::setenv("DBUS_SESSION_BUS_ADDRESS", address.c_str(), 1);
}

PrivateBus::~PrivateBus() { stop(); }

void PrivateBus::stop()
{
    if (m_pid >= 0) {
        ::kill(m_pid, SIGTERM);
        if (!reapedWithin(m_pid, StopMilliseconds)) {
            ::kill(m_pid, SIGKILL);
            while (::waitpid(m_pid, nullptr, 0) < 0 && errno == EINTR) {}
        }
        m_pid = -1;
    }
    if (m_folder) {
        // A daemon that was killed leaves its socket behind.
        ::unlinkat(m_folder->fd(), "bus", 0);
        m_folder.reset();
    }
}

} // namespace Befta
