// SPDX-FileCopyrightText: 2026 The Befehlstafel authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "error.h"
#include "filereading.h"
#include "privilege.h"
#include "safefile.h"
#include "uniquefd.h"

#include <QDir>
#include <QFile>
#include <QtTest>

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <functional>
#include <pthread.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <utility>

using namespace Qt::Literals::StringLiterals;

// The test links with rename wrapped (see CMakeLists.txt): a script is
// written whole under a name of its own and then renamed into place, so a
// row can act right before the rename, where a swap by another process
// would fall.
namespace {
std::function<void()> g_beforeRename;
} // namespace
extern "C" int __real_rename(const char *from, const char *to);
extern "C" int __wrap_rename(const char *from, const char *to)
{
    if (const auto action = std::exchange(g_beforeRename, nullptr))
        action();
    return __real_rename(from, to);
}

namespace {

const char *const kPath = "/tmp/PiSi-Skript.sh";
const char *const kVictim = "/tmp/victim";

enum class Outcome { Created, Replaced, Refused };

bool writeFile(const char *path, const QByteArray &content, mode_t mode)
{
    QFile file(QString::fromUtf8(path));
    return file.open(QIODevice::WriteOnly) && file.write(content) == content.size()
           && (file.close(), ::chmod(path, mode) == 0);
}

// Runs ACTION as UID; false when it fails or the uid cannot be taken.
bool runAsUser(uid_t uid, const std::function<bool()> &action)
{
    const auto exitCode = [&action] { return action() ? 0 : 1; };
    return Privilege::asUser(uid, exitCode, 1) == 0;
}

bool makeForeignFile()
{
    return runAsUser(4242, [] { return writeFile(kPath, "theirs\n", 0644); });
}

// Our old script and a victim; PLANT runs after the new script is written,
// right before it is renamed into place.
bool plantBeforeRename(bool (*plant)())
{
    g_beforeRename = [plant] {
        ::unlink(kPath);
        plant();
    };
    return writeFile(kVictim, "precious\n", 0644) && writeFile(kPath, "old\n", 0644);
}

struct Attack
{
    const char *name;
    std::function<bool()> setup;
    Outcome outcome;
    bool needsRoot = false;
    uid_t callAs = 0; // 0: the test's own user
};

const std::vector<Attack> &attacks()
{
    static const std::vector<Attack> table{
        {"absent", [] { return true; }, Outcome::Created},
        // Even a file of ours is made anew, never written in place.
        {"own file 0644", [] { return writeFile(kPath, "old\n", 0644); }, Outcome::Replaced},
        {"own file 0666", [] { return writeFile(kPath, "old\n", 0666); }, Outcome::Replaced},
        {"own file group-writable", [] { return writeFile(kPath, "old\n", 0664); },
         Outcome::Replaced},
        {"symlink to a victim",
         [] { return writeFile(kVictim, "precious\n", 0644) && ::symlink(kVictim, kPath) == 0; },
         Outcome::Replaced},
        {"dangling symlink", [] { return ::symlink(kVictim, kPath) == 0; }, Outcome::Replaced},
        {"FIFO", [] { return ::mkfifo(kPath, 0600) == 0; }, Outcome::Replaced},
        {"empty directory", [] { return ::mkdir(kPath, 0700) == 0; }, Outcome::Replaced},
        {"non-empty directory",
         [] {
             return ::mkdir(kPath, 0700) == 0
                    && writeFile("/tmp/PiSi-Skript.sh/inside", "inside\n", 0644);
         },
         Outcome::Refused},
        {"hardlink to another name",
         [] { return writeFile(kVictim, "precious\n", 0644) && ::link(kVictim, kPath) == 0; },
         Outcome::Replaced},
        // A link to the victim appears at the path while the new script is
        // written: the rename replaces the link, nothing goes through it.
        {"hardlink to a victim planted before the rename",
         [] { return plantBeforeRename([] { return ::link(kVictim, kPath) == 0; }); },
         Outcome::Replaced},
        {"symlink to a victim planted before the rename",
         [] { return plantBeforeRename([] { return ::symlink(kVictim, kPath) == 0; }); },
         Outcome::Replaced},
        {"another user's file, as root", makeForeignFile, Outcome::Replaced, true},
        {"another user's file, as a plain user", makeForeignFile, Outcome::Refused, true, 65534},
    };
    return table;
}

// The names in /tmp that a write left behind beside the script.
QStringList leftOver()
{
    return QDir(u"/tmp"_s).entryList({u".PiSi-Skript.sh*"_s}, QDir::AllEntries | QDir::Hidden);
}

void clearTmp()
{
    QDir(QString::fromUtf8(kPath)).removeRecursively();
    ::unlink(kPath);
    ::unlink(kVictim);
    g_beforeRename = nullptr;
}

} // namespace

class TestSafeFile : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init() { clearTmp(); }
    void cleanupTestCase() { clearTmp(); }
    void attacks_data();
    void attacks();
    void cutShortWrite_data();
    void cutShortWrite();
    void writeFailureNamesThePath();
    void readScript_data();
    void readScript();
    void readFailureNamesThePath();
    void interruptedRead();
};

void TestSafeFile::attacks_data()
{
    QTest::addColumn<int>("row");
    for (std::size_t i = 0; i < ::attacks().size(); ++i)
        QTest::addRow("%s", ::attacks()[i].name) << int(i);
}

void TestSafeFile::attacks()
{
    QFETCH(int, row);
    const Attack &attack = ::attacks()[std::size_t(row)];
    const Outcome outcome = attack.outcome;
    if (attack.needsRoot && !Privilege::realRoot())
        QSKIP("needs root to make another user's file");
    QVERIFY2(attack.setup(), "setup failed");
    const bool swaps = bool(g_beforeRename);

    // Pin the old entry, so that a new file cannot get its inode number.
    struct stat before = {};
    const bool existed = ::lstat(kPath, &before) == 0;
    Befta::UniqueFd pin(::open(kPath, O_PATH | O_NOFOLLOW | O_CLOEXEC));
    const QByteArray oldContent =
        S_ISREG(before.st_mode) ? FileReading::content(kPath) : QByteArray();
    const QByteArray victimBefore = FileReading::content(kVictim);

    ::alarm(20); // a FIFO that blocks an open ends the test instead of hanging it
    bool replaced = false;
    if (attack.callAs != 0)
        replaced = !runAsUser(attack.callAs, [] { return !Befta::replaceFile(kPath, "new\n"); });
    else
        replaced = Befta::replaceFile(kPath, "new\n");
    ::alarm(0);
    QVERIFY2(!swaps || !g_beforeRename, "the swap never ran: no rename after the write");

    struct stat after = {};
    const bool exists = ::lstat(kPath, &after) == 0;
    if (outcome == Outcome::Refused) {
        QVERIFY(!replaced);
        QVERIFY(exists && after.st_ino == before.st_ino);
        if (S_ISREG(before.st_mode))
            QCOMPARE(FileReading::content(kPath), oldContent);
    } else {
        QVERIFY(replaced);
        QVERIFY(exists && S_ISREG(after.st_mode));
        QCOMPARE(after.st_uid, ::geteuid());
        QCOMPARE(after.st_mode & 07777, mode_t(0755));
        QCOMPARE(after.st_nlink, nlink_t(1));
        QCOMPARE(existed, outcome != Outcome::Created);
        if (outcome == Outcome::Replaced)
            QVERIFY2(after.st_ino != before.st_ino, "old entry still in place");
        QCOMPARE(FileReading::content(kPath), QByteArray("new\n"));
    }
    pin.close();
    QCOMPARE(leftOver(), QStringList());
    // Whatever the path led to stays as it was (or absent).
    QCOMPARE(FileReading::content(kVictim), victimBefore);
}

// A write that stops half-way, with an error or with the end of the
// process (RLIMIT_FSIZE's signal), leaves the old script whole at the path.
void TestSafeFile::cutShortWrite_data()
{
    QTest::addColumn<bool>("killed");
    QTest::newRow("write fails") << false;
    QTest::newRow("process ends") << true;
}

void TestSafeFile::cutShortWrite()
{
    QFETCH(bool, killed);
    QVERIFY(writeFile(kPath, "old\n", 0755));
    const pid_t child = ::fork();
    if (child == 0) {
        ::signal(SIGXFSZ, killed ? SIG_DFL : SIG_IGN);
        const struct rlimit limit = {4, 4};
        if (::setrlimit(RLIMIT_FSIZE, &limit) != 0)
            ::_exit(3);
        try {
            Befta::replaceFile(kPath, "#!/bin/bash\necho a longer script\n");
        } catch (const Befta::Error &error) {
            ::_exit(QByteArray(error.what()).startsWith("Cannot write \"/tmp/PiSi-Skript.sh\"")
                        ? 0
                        : 2);
        }
        ::_exit(1);
    }
    int status = 0;
    QCOMPARE(::waitpid(child, &status, 0), child);
    if (killed)
        QVERIFY(WIFSIGNALED(status) && WTERMSIG(status) == SIGXFSZ);
    else
        QVERIFY(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    QCOMPARE(FileReading::content(kPath), QByteArray("old\n"));
    if (!killed)
        QCOMPARE(leftOver(), QStringList());
    for (const QString &name : leftOver())
        QFile::remove(u"/tmp/"_s + name);
}

void TestSafeFile::writeFailureNamesThePath()
{
    const int fd = ::open("/dev/full", O_WRONLY | O_CLOEXEC);
    QVERIFY(fd >= 0);
    try {
        Befta::writeAndClose(Befta::UniqueFd(fd), "#!/bin/bash\n", kPath);
        QFAIL("no error");
    } catch (const Befta::Error &error) {
        QCOMPARE(QByteArray(error.what()),
                 QByteArray("Cannot write \"/tmp/PiSi-Skript.sh\": No space left on device"));
    }
    QVERIFY2(::fcntl(fd, F_GETFD) == -1 && errno == EBADF, "descriptor left open");
}

// Reads from the descriptor's offset up to the cap, and never more than one
// byte past it, whatever the file's size.
void TestSafeFile::readScript_data()
{
    QTest::addColumn<qint64>("size");
    QTest::addColumn<qint64>("offset");
    QTest::addColumn<bool>("read");
    const auto cap = qint64(Befta::MaxScriptBytes);
    QTest::newRow("empty") << qint64(0) << qint64(0) << true;
    QTest::newRow("as long as the cap") << cap << qint64(0) << true;
    QTest::newRow("one byte longer") << cap + 1 << qint64(0) << false;
    QTest::newRow("longer, read from within the cap") << cap + 10 << qint64(10) << true;
    QTest::newRow("sparse 1 TiB") << (qint64(1) << 40) << qint64(0) << false;
}

void TestSafeFile::readScript()
{
    QFETCH(qint64, size);
    QFETCH(qint64, offset);
    QFETCH(bool, read);
    const Befta::UniqueFd fd(::open(kPath, O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC, 0644));
    QVERIFY(fd.valid());
    QCOMPARE(::ftruncate(fd.get(), off_t(size)), 0);
    const char last = 'z';
    if (size > 0)
        QCOMPARE(::pwrite(fd.get(), &last, 1, off_t(size - 1)), ssize_t(1));
    QCOMPARE(::lseek(fd.get(), off_t(offset), SEEK_SET), off_t(offset));
    const std::optional<std::string> text = Befta::readScript(fd.get(), kPath);
    QCOMPARE(text.has_value(), read);
    if (read) {
        QCOMPARE(qint64(text->size()), size - offset);
        if (size > 0)
            QCOMPARE(text->back(), last);
    } else {
        QVERIFY(::lseek(fd.get(), 0, SEEK_CUR) <= off_t(Befta::MaxScriptBytes + 1));
    }
}

void TestSafeFile::readFailureNamesThePath()
{
    QCOMPARE(::mkdir(kPath, 0755), 0);
    const Befta::UniqueFd fd(::open(kPath, O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    QVERIFY(fd.valid());
    try {
        Befta::readScript(fd.get(), kPath);
        QFAIL("no error for a failed read");
    } catch (const Befta::Error &error) {
        QCOMPARE(QByteArray(error.what()),
                 QByteArray("Cannot read \"/tmp/PiSi-Skript.sh\": Is a directory"));
    }
    // The caller's descriptor stays open.
    QVERIFY(::fcntl(fd.get(), F_GETFD) != -1);
}

// A signal without SA_RESTART makes a read that waits on a pipe return
// EINTR; that must not end the read.
void TestSafeFile::interruptedRead()
{
    struct sigaction current = {};
    struct sigaction old = {};
    current.sa_handler = [](int) {};
    QCOMPARE(::sigaction(SIGUSR1, &current, &old), 0);
    int channel[2];
    QCOMPARE(::pipe2(channel, O_CLOEXEC), 0);
    Befta::UniqueFd readEnd(channel[0]), writeEnd(channel[1]);
    const pthread_t reader = ::pthread_self();
    std::thread writer([&] {
        for (int i = 0; i < 5; ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
            ::pthread_kill(reader, SIGUSR1);
        }
        const char content[] = "Sprache=nl\n";
        (void)!::write(writeEnd.get(), content, sizeof content - 1);
        writeEnd.close();
    });
    std::optional<std::string> text;
    bool thrown = false;
    try {
        text = Befta::readScript(readEnd.get(), "pipe");
    } catch (const Befta::Error &) {
        thrown = true;
    }
    writer.join();
    ::sigaction(SIGUSR1, &old, nullptr);
    QVERIFY(!thrown);
    QCOMPARE(text, std::optional<std::string>("Sprache=nl\n"));
}

QTEST_GUILESS_MAIN(TestSafeFile)
#include "test_safefile.moc"
