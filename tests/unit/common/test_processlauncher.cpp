// SPDX-FileCopyrightText: 2026 The Befehlstafel authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "error.h"
#include "filereading.h"
#include "privatefolder.h"
#include "privilege.h"
#include "processlauncher.h"
#include "seccomp.h"
#include "uniquefd.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstddef>
#include <dirent.h>
#include <fcntl.h>
#include <fstream>
#include <string>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace Qt::Literals::StringLiterals;

// Started with BEFTA_RECORD_DIR set, this executable is the recording
// stand-in: it writes its argv (NUL-separated), its working directory, its
// open descriptors and its blocked and ignored signals (the SigBlk and SigIgn
// lines of /proc/self/status) there, sleeps BEFTA_RECORD_SLEEP_MS and writes
// "done" last.
// A binary rather than a script, because a script never sees its argv[0].
namespace {

// Gives the numbers with a blank after each, as "0 1 2 ", the same form as standardDescriptors(),
// so that the two can be compared as text.
std::string openDescriptors()
{
    std::string list;
    DIR *fds = ::opendir("/proc/self/fd");
    // This text matches no list of numbers, so a folder that cannot be read fails the comparison.
    if (!fds)
        return "unreadable";
    while (const dirent *entry = ::readdir(fds)) {
        // "." and ".." are no numbers, and std::stoi would throw on them. The descriptor that
        // opendir() itself holds was not inherited and is left out.
        if (entry->d_name[0] == '.' || std::stoi(entry->d_name) == ::dirfd(fds))
            continue;
        list += std::string(entry->d_name) + ' ';
    }
    ::closedir(fds);
    return list;
}

// Keeps both lines as the kernel prints them, a hexadecimal mask after a tab; a mask of zeros
// means that no signal is blocked or ignored.
std::string blockedAndIgnoredSignals()
{
    std::ifstream status("/proc/self/status");
    std::string line;
    std::string lines;
    while (std::getline(status, line))
        if (line.starts_with("SigBlk:") || line.starts_with("SigIgn:"))
            lines += line + '\n';
    return lines;
}

int record(const std::string &dir, int argc, char **argv)
{
    // Taken before the first output file is opened, which would otherwise turn up in the list as a
    // descriptor of its own.
    const std::string descriptors = openDescriptors();
    std::ofstream(dir + "/signals") << blockedAndIgnoredSignals();
    std::ofstream(dir + "/fds") << descriptors;
    char cwd[4096] = {};
    std::ofstream(dir + "/cwd") << (::getcwd(cwd, sizeof cwd) ? cwd : "");
    std::ofstream args(dir + "/argv");
    // Each argument gets a NUL, the last one too, so splitting the file at NUL yields one empty
    // piece at the end.
    for (int i = 0; i < argc; ++i)
        args << argv[i] << '\0';
    // The other streams are temporaries that close at the end of their statement. This one has a
    // name and must be closed by hand, since a test may read argv as soon as "done" exists.
    args.close();
    if (const char *ms = std::getenv("BEFTA_RECORD_SLEEP_MS"))
        ::usleep(static_cast<useconds_t>(std::atoi(ms)) * 1000);
    // Tests that do not wait for the program poll for this file, so everything they read must be
    // complete before it appears.
    std::ofstream(dir + "/done") << "done";
    return 0;
}

// Asked without reaping, so that asking again does not clear what it found.
bool noChildLeft()
{
    // ECHILD means that there is no child at all. While one still runs, waitid() returns 0 because
    // of WNOHANG, so the answer is false for a running child as well as for a zombie.
    siginfo_t info{};
    return ::waitid(P_ALL, 0, &info, WEXITED | WNOHANG | WNOWAIT) == -1 && errno == ECHILD;
}

// What a launched program should have open. It is asked of the test process instead of taken to be
// 0, 1 and 2, because the test may itself have been started with one of them closed.
QString standardDescriptors()
{
    QString fds;
    for (int fd = 0; fd <= 2; ++fd)
        if (::fcntl(fd, F_GETFD) != -1)
            fds += QString::number(fd) + u' ';
    return fds;
}

// Sets a caller's signal state for one test and puts the old one back.
class CallerSignals
{
public:
    // With false, the signal state is only saved, and the caller stays as it was started. With
    // true, SIGUSR1 is blocked and SIGPIPE ignored.
    explicit CallerSignals(bool blockUsr1IgnorePipe)
    {
        ::pthread_sigmask(SIG_SETMASK, nullptr, &m_mask);
        ::sigaction(SIGPIPE, nullptr, &m_pipe);
        if (!blockUsr1IgnorePipe)
            return;
        // A blocked signal and an ignored one both outlast fork() and exec(), so a launcher that
        // does nothing about them hands them to the program.
        sigset_t usr1;
        ::sigemptyset(&usr1);
        ::sigaddset(&usr1, SIGUSR1);
        ::pthread_sigmask(SIG_BLOCK, &usr1, nullptr);
        ::signal(SIGPIPE, SIG_IGN);
    }
    // Runs on an early return too, so a failed check does not leave SIGUSR1 blocked for the tests
    // that follow.
    ~CallerSignals()
    {
        ::pthread_sigmask(SIG_SETMASK, &m_mask, nullptr);
        ::sigaction(SIGPIPE, &m_pipe, nullptr);
    }
    // A copy would put the old state back a second time, perhaps while another test has set its
    // own.
    CallerSignals(const CallerSignals &) = delete;
    CallerSignals &operator=(const CallerSignals &) = delete;

private:
    sigset_t m_mask;
    struct sigaction m_pipe;
};

// Returns -1 when the folder cannot be read. The descriptor used for reading is left out, as it is
// closed again on return.
int highestOpenDescriptor()
{
    int highest = -1;
    DIR *fds = ::opendir("/proc/self/fd");
    if (!fds)
        return -1;
    while (const dirent *entry = ::readdir(fds))
        if (entry->d_name[0] != '.' && std::stoi(entry->d_name) != ::dirfd(fds))
            highest = std::max(highest, std::stoi(entry->d_name));
    ::closedir(fds);
    return highest;
}

// A seccomp filter as some container runtimes set: close_range is refused as
// unknown. Besides, closing a descriptor more than one above the highest one
// open now kills the process: only a walk over descriptors that were never
// open gets there, and that walk is what costs a click its time at a high
// limit. The one above is where a walk over /proc/self/fd opens its folder
// when no lower number is free.
bool refuseCloseRange()
{
    // Counted before the filter is set, so descriptors that a test wants closed must be open
    // before this call.
    const int highest = highestOpenDescriptor();
    // Without an architecture number to compare, or a highest descriptor to count from, no filter
    // is set and the caller skips the test.
    if (Seccomp::AuditArch == 0 || highest < 0)
        return false;
    constexpr auto arg0 = static_cast<unsigned>(offsetof(seccomp_data, args[0]));
    // The last two numbers of a jump say how many instructions to skip when the comparison holds
    // and when it does not. Calls of another architecture pass, close_range gets ENOSYS, and calls
    // other than close pass. With 5 as the highest descriptor, close(6) is allowed and close(7)
    // kills the process.
    sock_filter code[] = {
        BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, arch)),
        BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, Seccomp::AuditArch, 1, 0),
        BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW),
        BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, nr)),
        BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, __NR_close_range, 0, 1),
        BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ERRNO | ENOSYS),
        BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, __NR_close, 1, 0),
        BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW),
        BPF_STMT(BPF_LD | BPF_W | BPF_ABS, arg0), // the low half of the int, little-endian
        BPF_JUMP(BPF_JMP | BPF_JGT | BPF_K, 0x7fffffff, 2, 0), // negative: left to the kernel
        BPF_JUMP(BPF_JMP | BPF_JGT | BPF_K, static_cast<unsigned>(highest) + 1, 0, 1),
        BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_KILL_PROCESS),
        BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW),
    };
    // The filter cannot be taken off again and passes to children, through exec() as well, so the
    // launched program runs under it too.
    return Seccomp::install(code);
}

} // namespace

// The program launched in most tests is this same executable, reached through a link named
// befta-recorder; main() turns it into the recorder when BEFTA_RECORD_DIR is set. init() gives
// each row a record folder, the PATH and the working folder, the test launches and waits for
// "done", and then it compares the recorded files. Failed launches are judged by the error thrown
// and by the children left. Tests that change limits for good do so in a child process.
class TestProcessLauncher : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();
    void startsWithArgvEnvironmentAndNoExtraDescriptor_data();
    void startsWithArgvEnvironmentAndNoExtraDescriptor();
    void programThatCannotRunIsSilent_data();
    void programThatCannotRunIsSilent();
    void notFound_data();
    void notFound();
    void forkFailure_data();
    void forkFailure();
    void signalsAsInAFreshProcess_data();
    void signalsAsInAFreshProcess();
    void onlyStandardDescriptorsWhateverTheLimit_data();
    void onlyStandardDescriptorsWhateverTheLimit();
    void startsInTheWorkingFolder_data();
    void startsInTheWorkingFolder();
    void withoutWaitReturnsAtOnceAndLeavesNoZombie_data();
    void withoutWaitReturnsAtOnceAndLeavesNoZombie();

private:
    QString m_root;
    // Set anew by init() for each row; the recorder learns of it through the environment.
    QString m_record;
    QTemporaryDir m_fixture{u"/tmp/launcher-XXXXXX"_s};
    // Read when the test object is made, before init() replaces PATH for the first time.
    QByteArray m_savedPath = qgetenv("PATH");
};

void TestProcessLauncher::initTestCase()
{
    QVERIFY(m_fixture.isValid());
    m_root = m_fixture.path();
    QVERIFY(QDir(m_root).mkpath(u"bin"_s));
    QVERIFY(QDir(m_root).mkpath(u"work"_s));
    // A link, so that the recorder is started under a name of its own, which then shows up as its
    // argv[0].
    QVERIFY(
        QFile::link(QCoreApplication::applicationFilePath(), m_root + u"/bin/befta-recorder"_s));
    QFile plain(m_root + u"/bin/not-executable"_s);
    QVERIFY(plain.open(QIODevice::WriteOnly));
    plain.write("#!/bin/sh\ntouch \"$BEFTA_RECORD_DIR/done\"\n");
    plain.close();
    // No execute bit for anybody: the kernel then refuses to run the file even for root.
    QVERIFY(plain.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner));
}

void TestProcessLauncher::init()
{
    // The folder is named after the function and the row, as in "notFound-empty-line". A recorder
    // of an earlier row that is still running thus cannot leave a "done" where this row looks for
    // one.
    m_record = m_root + u'/' + QString::fromLatin1(QTest::currentTestFunction()) + u'-'
               + QString::fromLatin1(QTest::currentDataTag()).replace(u' ', u'-');
    QDir(m_record).removeRecursively();
    QVERIFY(QDir().mkpath(m_record));
    qputenv("BEFTA_RECORD_DIR", m_record.toUtf8());
    // The first entry does not exist, so the search has to go on to the second to find the
    // recorder.
    qputenv("PATH", "/nonexistent:" + m_root.toUtf8() + "/bin");
    // "work" lies beside "bin", which is what makes ../bin/befta-recorder a valid relative path.
    QVERIFY(QDir::setCurrent(m_root + u"/work"_s));
}

// Runs after failed and skipped rows too. A sleep time left set would slow down the recorders of
// later tests.
void TestProcessLauncher::cleanup()
{
    qunsetenv("BEFTA_RECORD_DIR");
    qunsetenv("BEFTA_RECORD_SLEEP_MS");
    qputenv("PATH", m_savedPath);
}

void TestProcessLauncher::startsWithArgvEnvironmentAndNoExtraDescriptor_data()
{
    QTest::addColumn<QString>("program");
    QTest::newRow("searched on PATH") << u"befta-recorder"_s;
    QTest::newRow("relative path") << u"../bin/befta-recorder"_s;
}

void TestProcessLauncher::startsWithArgvEnvironmentAndNoExtraDescriptor()
{
    QFETCH(QString, program);
    qputenv("BEFTA_RECORD_SLEEP_MS", "300");

    // A descriptor without close-on-exec, which the child must not inherit.
    Befta::UniqueFd extra(::fcntl(STDERR_FILENO, F_DUPFD, 3));
    // F_DUPFD takes the lowest free number from 3 on, so the copy never fills a standard
    // descriptor that happens to be closed.
    QVERIFY(extra.get() >= 3);
    const QString expectedFds = standardDescriptors();

    Befta::ProcessLauncher launcher;
    // Covers both kinds of quotes, a double quote inside single ones, an argument that begins with
    // a dash, and a blank at the end that must not add an empty argument.
    launcher.setCommandLine((program + u" \"two words\" 'x\"y' -s2010-01-13 "_s).toStdString());
    launcher.setOptions(Befta::ProcessLauncher::WaitOnExit);
    QElapsedTimer clock;
    clock.start();
    launcher.execute();
    const qint64 elapsed = clock.elapsed();
    extra.close();

    QVERIFY2(QFile::exists(m_record + u"/done"_s), "returned before the program ended");
    // The recorder sleeps for 300 ms before it writes "done", so a shorter time means that
    // execute() did not wait.
    QVERIFY(elapsed >= 300);
    const QList<QByteArray> argv =
        FileReading::content(m_record.toStdString() + "/argv").split('\0');
    // The program's name arrives as it was typed, not as the path found for it. The empty entry at
    // the end comes from the NUL after the last argument.
    QCOMPARE(argv, (QList<QByteArray>{program.toUtf8(), "two words", "x\"y", "-s2010-01-13", ""}));
    QCOMPARE(QString::fromUtf8(FileReading::content(m_record.toStdString() + "/fds")), expectedFds);
    QCOMPARE(QString::fromUtf8(FileReading::content(m_record.toStdString() + "/cwd")),
             m_root + u"/work"_s);
    QVERIFY(noChildLeft());
}

void TestProcessLauncher::programThatCannotRunIsSilent_data()
{
    QTest::addColumn<int>("options");
    QTest::newRow("waiting") << int(Befta::ProcessLauncher::WaitOnExit);
    QTest::newRow("not waiting") << int(Befta::ProcessLauncher::NoOptions);
}

void TestProcessLauncher::programThatCannotRunIsSilent()
{
    QFETCH(int, options);
    // Found (it exists) but without execute permission. The child must end
    // there and then; a child that returned from execute() would run the rest
    // of this test as a second copy.
    const pid_t self = ::getpid();
    Befta::ProcessLauncher launcher;
    launcher.setCommandLine("not-executable");
    launcher.setOptions(options);
    launcher.execute();
    // Only a second copy of the test gets here. It leaves a file for the real test to find and
    // ends with _exit(), so that it does not run the remaining tests.
    if (::getpid() != self) {
        QFile(m_record + u"/stray"_s).open(QIODevice::WriteOnly);
        ::_exit(0);
    }
    // Without waiting, the child may fail only after execute() has returned. The pause gives it
    // time to do so, and the event loop runs meanwhile, in which an ended child is reaped.
    QTest::qWait(200);
    QVERIFY2(!QFile::exists(m_record + u"/done"_s), "ran without execute permission");
    QVERIFY(!QFile::exists(m_record + u"/stray"_s));
    QVERIFY(noChildLeft());
}

void TestProcessLauncher::notFound_data()
{
    QTest::addColumn<QByteArray>("commandLine");
    QTest::addColumn<QByteArray>("path"); // "-" for unset
    QTest::addColumn<QByteArray>("message");

    const QByteArray path = "/nonexistent:/bin:/usr/bin";
    QTest::newRow("empty line") << ""_ba << path << "Executable not found: \"\""_ba;
    // A newline and a backspace separate words just as a blank does, so no word is left to name.
    QTest::newRow("separators only") << " \n\b "_ba << path << "Executable not found: \"\""_ba;
    // Empty quoted words are passed over, and the first word with any text is taken as the
    // program.
    QTest::newRow("empty words before it")
        << "'' \"\" befta-none"_ba << path << "Executable not found: \"befta-none\""_ba;
    QTest::newRow("unknown word") << "befta-no-such-program --x"_ba << path
                                  << "Executable not found: \"befta-no-such-program\""_ba;
    QTest::newRow("quoted word") << "\"no such\" x"_ba << path
                                 << "Executable not found: \"no such\""_ba;
    // A name with a slash is taken as a path and not searched for, although PATH has an sh to
    // offer.
    QTest::newRow("missing path") << "/nonexistent/sh -c true"_ba << path
                                  << "Executable not found: \"/nonexistent/sh\""_ba;
    // The path exists, but a folder does not count as a program.
    QTest::newRow("directory") << "/tmp"_ba << path << "Executable not found: \"/tmp\""_ba;
    // There is an sh in /bin on ordinary systems, but no default search path steps in for a
    // missing PATH. The next row expects the same for an empty one.
    QTest::newRow("PATH unset") << "sh -c true"_ba
                                << "-"_ba
                                << "Executable not found: \"sh\""_ba;
    QTest::newRow("PATH empty") << "sh -c true"_ba
                                << ""_ba
                                << "Executable not found: \"sh\""_ba;
}

void TestProcessLauncher::notFound()
{
    QFETCH(QByteArray, commandLine);
    QFETCH(QByteArray, path);
    QFETCH(QByteArray, message);
    if (path == "-")
        qunsetenv("PATH");
    else
        qputenv("PATH", path);
    // The caller gets the same error whether or not it asked to wait.
    for (const int options :
         {int(Befta::ProcessLauncher::WaitOnExit), int(Befta::ProcessLauncher::NoOptions)}) {
        Befta::ProcessLauncher launcher;
        launcher.setCommandLine(commandLine.toStdString());
        launcher.setOptions(options);
        try {
            launcher.execute();
            QFAIL("no error");
        } catch (const Befta::Error &error) {
            QCOMPARE(QByteArray(error.what()), message);
        }
        // The error must not come with a child left behind, running or as a zombie.
        QVERIFY(noChildLeft());
    }
}

void TestProcessLauncher::forkFailure_data()
{
    QTest::addColumn<int>("options");
    QTest::addColumn<int>("processLimit");
    QTest::newRow("waiting") << int(Befta::ProcessLauncher::WaitOnExit) << 1;
    QTest::newRow("not waiting") << int(Befta::ProcessLauncher::NoOptions) << 1;
}

void TestProcessLauncher::forkFailure()
{
    QFETCH(int, options);
    QFETCH(int, processLimit);
    // The launch happens in another process, which can hand back only a number, so the error's
    // text is compared there and the result returned as one of these.
    enum : int { Matched = 0, OtherText = 1, NoError = 2, CannotDrop = 3 };

    // A fresh user with a process limit: the limit does not bind root, and a
    // real user may already run processes of its own.
    if (!Privilege::realRoot())
        QSKIP("needs root to run as a fresh user");
    const int outcome = Privilege::asUser(
        4242,
        [&] {
            // The process that asUser() starts is already the one process this user may have, so
            // with a limit of 1 the launcher's fork() fails with EAGAIN.
            const struct rlimit limit = {rlim_t(processLimit), rlim_t(processLimit)};
            if (::setrlimit(RLIMIT_NPROC, &limit) != 0)
                return int(CannotDrop);
            Befta::ProcessLauncher launcher;
            // A full path, so that the launch gets past the search and as far as the fork.
            launcher.setCommandLine("/bin/sh -c true");
            launcher.setOptions(options);
            try {
                launcher.execute();
            } catch (const Befta::Error &error) {
                return std::string(error.what()) == "Failed to Fork process" ? int(Matched)
                                                                             : int(OtherText);
            }
            return int(NoError);
        },
        CannotDrop);
    QVERIFY2(outcome >= 0, "the child crashed");
    QVERIFY2(outcome != CannotDrop, "could not become a fresh user");
    QCOMPARE(outcome, int(Matched));
}

void TestProcessLauncher::signalsAsInAFreshProcess_data()
{
    QTest::addColumn<int>("options");
    QTest::addColumn<bool>("blockUsr1IgnorePipe");
    // Two ways of launching and two states of the caller make four rows.
    for (const auto &[name, options] :
         {std::pair{"waiting", int(Befta::ProcessLauncher::WaitOnExit)},
          std::pair{"not waiting", int(Befta::ProcessLauncher::NoOptions)}}) {
        QTest::addRow("%s, caller as started", name) << options << false;
        QTest::addRow("%s, caller blocks SIGUSR1 and ignores SIGPIPE", name) << options << true;
    }
}

void TestProcessLauncher::signalsAsInAFreshProcess()
{
    QFETCH(int, options);
    QFETCH(bool, blockUsr1IgnorePipe);
    // Lives until the test returns, so the launch happens under the changed state and the old one
    // comes back even after a failed check.
    const CallerSignals caller(blockUsr1IgnorePipe);

    Befta::ProcessLauncher launcher;
    launcher.setCommandLine("befta-recorder");
    launcher.setOptions(options);
    launcher.execute();
    // When the launcher waited, the file is there at the first look; otherwise the recorder may
    // still be starting.
    QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(m_record + u"/done"_s), 15000);
    // A terminal started with signals blocked or ignored cannot be
    // interrupted, and its pipelines do not end on a closed reader.
    QCOMPARE(FileReading::content(m_record.toStdString() + "/signals"),
             QByteArray("SigBlk:\t0000000000000000\nSigIgn:\t0000000000000000\n"));
}

void TestProcessLauncher::onlyStandardDescriptorsWhateverTheLimit_data()
{
    QTest::addColumn<int>("options");
    QTest::addColumn<bool>("closeRangeRefused");
    QTest::addColumn<bool>("aboveSoftLimit");
    for (const auto &[name, options] :
         {std::pair{"waiting", int(Befta::ProcessLauncher::WaitOnExit)},
          std::pair{"not waiting", int(Befta::ProcessLauncher::NoOptions)}}) {
        QTest::addRow("%s, close_range refused, limit raised", name) << options << true << false;
        QTest::addRow("%s, close_range refused, descriptor above the soft limit", name)
            << options << true << true;
        QTest::addRow("%s, descriptor above the soft limit", name) << options << false << true;
    }
}

void TestProcessLauncher::onlyStandardDescriptorsWhateverTheLimit()
{
    QFETCH(int, options);
    QFETCH(bool, closeRangeRefused);
    QFETCH(bool, aboveSoftLimit);
    // Travels as the child's exit status, the only thing the parent learns from it directly.
    enum : int { Launched = 0, Threw = 1, CannotSetUp = 2 };
    // Far above the lowered limit of 64, so a loop that closes everything up to the soft limit
    // stops long before it reaches this one.
    constexpr int kHighDescriptor = 900;
    constexpr rlim_t kLoweredLimit = 64;

    // A filter and a limit last for the whole process, so the launch runs in
    // a child of the test.
    const pid_t child = ::fork();
    QVERIFY(child >= 0);
    if (child == 0) {
        struct rlimit limit = {};
        ::getrlimit(RLIMIT_NOFILE, &limit);
        if (aboveSoftLimit) {
            // Opened before the limit was lowered; dup2 leaves it inheritable.
            limit.rlim_cur = kLoweredLimit;
            if (::dup2(STDERR_FILENO, kHighDescriptor) != kHighDescriptor
                || ::setrlimit(RLIMIT_NOFILE, &limit) != 0)
                ::_exit(CannotSetUp);
        } else {
            // As high as this process may go: 1048576 as in many containers,
            // else the hard limit.
            const struct rlimit large = {rlim_t(1) << 20, rlim_t(1) << 20};
            // Raising the hard limit takes a privilege. Where that is refused, the soft limit goes
            // up to the hard one, which any process may do.
            limit.rlim_cur = limit.rlim_max;
            // The extra copy of stderr has no close-on-exec flag, so the launcher has something to
            // close in this case as well.
            if ((::setrlimit(RLIMIT_NOFILE, &large) != 0 && ::setrlimit(RLIMIT_NOFILE, &limit) != 0)
                || ::fcntl(STDERR_FILENO, F_DUPFD, 3) < 0)
                ::_exit(CannotSetUp);
        }
        // Comes after the descriptors are opened, since the filter counts from the highest one.
        // With 900 open, close(901) still passes and close(902) kills.
        if (closeRangeRefused && !refuseCloseRange())
            ::_exit(CannotSetUp);
        Befta::ProcessLauncher launcher;
        launcher.setCommandLine("befta-recorder");
        launcher.setOptions(options);
        // The forked child must end here on every way out; an exception that got past this point
        // would carry it on into the test framework as a second copy.
        try {
            launcher.execute();
        } catch (const Befta::Error &) {
            ::_exit(Threw);
        }
        ::_exit(Launched);
    }
    int status = 0;
    QCOMPARE(::waitpid(child, &status, 0), child);
    QVERIFY(WIFEXITED(status));
    // Being unable to prepare the case says nothing about the launcher, so it skips the row
    // instead of failing it.
    if (WEXITSTATUS(status) == CannotSetUp)
        QSKIP("cannot raise the descriptor limit or set a seccomp filter here");
    QCOMPARE(WEXITSTATUS(status), int(Launched));
    // The program was started by the test's child, so the test cannot wait for it as a child of
    // its own and looks for the file instead.
    QTRY_VERIFY2_WITH_TIMEOUT(QFile::exists(m_record + u"/done"_s),
                              "the program never ran; a launch that closes descriptors "
                              "that are not open is killed by the filter",
                              5000);
    QCOMPARE(QString::fromUtf8(FileReading::content(m_record.toStdString() + "/fds")),
             standardDescriptors());
}

void TestProcessLauncher::startsInTheWorkingFolder_data()
{
    QTest::addColumn<QString>("program");
    QTest::addColumn<int>("options");
    QTest::newRow("searched on PATH, waiting")
        << u"befta-recorder"_s << int(Befta::ProcessLauncher::WaitOnExit);
    // A relative path means what it means in the caller's folder.
    QTest::newRow("relative path, waiting")
        << u"../bin/befta-recorder"_s << int(Befta::ProcessLauncher::WaitOnExit);
    QTest::newRow("relative path, without waiting")
        << u"../bin/befta-recorder"_s << int(Befta::ProcessLauncher::NoOptions);
}

// The working folder is handed over as a descriptor. The recorder's cwd must be that folder, while
// the caller's own stays where it was.
void TestProcessLauncher::startsInTheWorkingFolder()
{
    QFETCH(QString, program);
    QFETCH(int, options);
    const QString expectedFds = standardDescriptors();
    // Its name is made afresh for each row, so the recorded cwd cannot match by chance.
    const Befta::PrivateFolder folder(m_root.toStdString());

    Befta::ProcessLauncher launcher;
    launcher.setCommandLine((program + u" x"_s).toStdString());
    launcher.setOptions(options);
    launcher.setWorkingFolder(folder.fd());
    launcher.execute();

    QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(m_record + u"/done"_s), 15000);
    QCOMPARE(QString::fromUtf8(FileReading::content(m_record.toStdString() + "/cwd")),
             QString::fromStdString(folder.path()));
    // The folder's descriptor is not handed on.
    QCOMPARE(QString::fromUtf8(FileReading::content(m_record.toStdString() + "/fds")), expectedFds);
    // Only the launched program changes folder; a launcher that moved the caller along would show
    // here.
    QCOMPARE(QDir::currentPath(), m_root + u"/work"_s);
}

void TestProcessLauncher::withoutWaitReturnsAtOnceAndLeavesNoZombie_data()
{
    QTest::addColumn<bool>("pidfds");
    QTest::newRow("pidfds") << true;
    // Last: the filter stays for the rest of the run.
    QTest::newRow("a kernel without pidfds") << false;
}

void TestProcessLauncher::withoutWaitReturnsAtOnceAndLeavesNoZombie()
{
    QFETCH(bool, pidfds);
    // The filter is set before the launch, so that execute() already runs without pidfds.
    if (!pidfds && !Seccomp::refusePidfds())
        QSKIP("cannot set a seccomp filter here");
    qputenv("BEFTA_RECORD_SLEEP_MS", "1000");
    Befta::ProcessLauncher launcher;
    // No options are set: not waiting is the default.
    launcher.setCommandLine("befta-recorder background");
    QElapsedTimer clock;
    clock.start();
    launcher.execute();
    // The recorder sleeps for 1000 ms before it ends, so a shorter time shows that execute() did
    // not wait for it.
    QVERIFY2(clock.elapsed() < 1000, "waited for the program");

    QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(m_record + u"/done"_s), 15000);
    // The length is given because the text contains NULs, at the first of which it would otherwise
    // end: 14 + 1 + 10 + 1 = 26.
    QCOMPARE(FileReading::content(m_record.toStdString() + "/argv"),
             QByteArray("befta-recorder\0background\0", 26));
    // Ended, it is reaped while the event loop runs.
    QTRY_VERIFY2_WITH_TIMEOUT(noChildLeft(), "an ended child is left behind as a zombie", 15000);
}

// The variable is looked at before Qt starts, so a recorder lists the descriptors it was given and
// none that Qt opens. init() sets it only once the tests run, so the test process itself goes past
// this check while the programs it launches inherit the variable.
int main(int argc, char **argv)
{
    if (const char *dir = std::getenv("BEFTA_RECORD_DIR"))
        return record(dir, argc, argv);
    QCoreApplication app(argc, argv);
    TestProcessLauncher test;
    return QTest::qExec(&test, argc, argv);
}

#include "test_processlauncher.moc"
