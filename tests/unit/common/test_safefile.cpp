// SPDX-FileCopyrightText: 2026 The Befehlstafel authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "error.h"
#include "privilege.h"
#include "safefile.h"

#include <QDir>
#include <QFile>
#include <QtTest>

#include <cerrno>
#include <fcntl.h>
#include <functional>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <utility>

using namespace Qt::Literals::StringLiterals;

// The test links with unlink wrapped (see common.cmake): a script is made
// anew by removing the old entry and then creating the file exclusively, so
// a row can act right after the removal, where a swap by another process
// would fall.
namespace {
std::function<void()> g_afterUnlink;
ino_t g_plantedInode = 0; // what the swap put at the path
} // namespace
extern "C" int __real_unlink(const char *path);
extern "C" int __wrap_unlink(const char *path)
{
    const int result = __real_unlink(path);
    const int error = errno;
    if (const auto action = std::exchange(g_afterUnlink, nullptr))
        action();
    errno = error;
    return result;
}

namespace {

const char *const kPath = "/tmp/PiSi-Skript.sh";
const char *const kVictim = "/tmp/victim";

enum class Outcome { Created, Replaced, Refused };

QByteArray contentOf(const char *path)
{
    QFile file(QString::fromUtf8(path));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>");
}

bool writeFile(const char *path, const QByteArray &content, mode_t mode)
{
    QFile file(QString::fromUtf8(path));
    return file.open(QIODevice::WriteOnly) && file.write(content) == content.size()
           && (file.close(), ::chmod(path, mode) == 0);
}

// Runs ACTION in a child that has dropped to UID; its exit status is the
// action's result (false when the uid cannot be taken).
bool runAsUser(uid_t uid, const std::function<bool()> &action)
{
    const pid_t child = ::fork();
    if (child == 0) {
        const bool dropped = ::setresgid(uid, uid, uid) == 0 && ::setresuid(uid, uid, uid) == 0;
        ::_exit(dropped && action() ? 0 : 1);
    }
    int status = 0;
    return child > 0 && ::waitpid(child, &status, 0) == child && WIFEXITED(status)
           && WEXITSTATUS(status) == 0;
}

bool makeForeignFile()
{
    return runAsUser(4242, [] { return writeFile(kPath, "theirs\n", 0644); });
}

// Our old script and a victim; PLANT runs between the removal of the old
// script and the creation of the new one.
bool plantAfterRemoval(bool (*plant)())
{
    g_afterUnlink = [plant] {
        struct stat planted = {};
        if (plant() && ::lstat(kPath, &planted) == 0)
            g_plantedInode = planted.st_ino;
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
        // Our old script is removed, and before the new one is created a
        // link to the victim appears at the path: the exclusive creation
        // refuses it, so nothing is written through it.
        {"hardlink to a victim planted after the removal",
         [] { return plantAfterRemoval([] { return ::link(kVictim, kPath) == 0; }); },
         Outcome::Refused},
        {"symlink to a victim planted after the removal",
         [] { return plantAfterRemoval([] { return ::symlink(kVictim, kPath) == 0; }); },
         Outcome::Refused},
        {"another user's file, as root", makeForeignFile, Outcome::Replaced, true},
        {"another user's file, as a plain user", makeForeignFile, Outcome::Refused, true, 65534},
    };
    return table;
}

void clearTmp()
{
    QDir(QString::fromUtf8(kPath)).removeRecursively();
    ::unlink(kPath);
    ::unlink(kVictim);
    g_afterUnlink = nullptr;
    g_plantedInode = 0;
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
    void removeEntryLeavesNothing();
    void writeFailureNamesThePath();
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

    // Pin the old entry, so that a new file cannot get its inode number.
    struct stat before = {};
    const bool existed = ::lstat(kPath, &before) == 0;
    const int pin = ::open(kPath, O_PATH | O_NOFOLLOW | O_CLOEXEC);
    const QByteArray oldContent = S_ISREG(before.st_mode) ? contentOf(kPath) : QByteArray();
    const QByteArray victimBefore = contentOf(kVictim);

    ::alarm(20); // a FIFO that blocks the open ends the test instead of hanging it
    int fd = -1;
    if (attack.callAs != 0)
        QVERIFY(runAsUser(attack.callAs, [] { return Befta::createAnew(kPath) == -1; }));
    else
        fd = Befta::createAnew(kPath);
    ::alarm(0);
    QVERIFY2(!std::exchange(g_afterUnlink, nullptr),
             "the swap never ran: no removal before the creation");

    struct stat after = {};
    const bool exists = ::lstat(kPath, &after) == 0;
    if (outcome == Outcome::Refused) {
        QCOMPARE(fd, -1);
        // The entry is the one found there, or the one the swap planted.
        QVERIFY(exists && after.st_ino == (g_plantedInode ? g_plantedInode : before.st_ino));
        if (S_ISREG(before.st_mode) && !g_plantedInode)
            QCOMPARE(contentOf(kPath), oldContent);
    } else {
        QVERIFY(fd >= 0);
        struct stat opened = {};
        QCOMPARE(::fstat(fd, &opened), 0);
        QVERIFY2(exists && opened.st_ino == after.st_ino, "descriptor is not the file at the path");
        QVERIFY(S_ISREG(after.st_mode));
        QCOMPARE(after.st_uid, ::geteuid());
        QCOMPARE(after.st_mode & 07777, mode_t(0755));
        QCOMPARE(after.st_nlink, nlink_t(1));
        QCOMPARE(after.st_size, off_t(0));
        QCOMPARE(existed, outcome != Outcome::Created);
        if (outcome == Outcome::Replaced)
            QVERIFY2(after.st_ino != before.st_ino, "old entry still in place");
        Befta::writeAndClose(fd, "new\n", kPath);
        QCOMPARE(contentOf(kPath), QByteArray("new\n"));
    }
    if (pin >= 0)
        ::close(pin);
    // Whatever the path led to stays as it was (or absent).
    QCOMPARE(contentOf(kVictim), victimBefore);
}

void TestSafeFile::removeEntryLeavesNothing()
{
    QVERIFY(Befta::removeEntry(kPath)); // nothing there is success
    QVERIFY(::mkdir(kPath, 0700) == 0);
    QVERIFY(Befta::removeEntry(kPath));
    QVERIFY(writeFile(kVictim, "precious\n", 0644));
    QVERIFY(::symlink(kVictim, kPath) == 0);
    QVERIFY(Befta::removeEntry(kPath));
    struct stat status;
    QVERIFY(::lstat(kPath, &status) != 0 && errno == ENOENT);
    QCOMPARE(contentOf(kVictim), QByteArray("precious\n"));
}

void TestSafeFile::writeFailureNamesThePath()
{
    const int fd = ::open("/dev/full", O_WRONLY | O_CLOEXEC);
    QVERIFY(fd >= 0);
    try {
        Befta::writeAndClose(fd, "#!/bin/bash\n", kPath);
        QFAIL("no error");
    } catch (const Befta::Error &error) {
        QCOMPARE(QByteArray(error.what()),
                 QByteArray("Cannot write \"/tmp/PiSi-Skript.sh\": No space left on device"));
    }
    QVERIFY2(::fcntl(fd, F_GETFD) == -1 && errno == EBADF, "descriptor left open");
}

QTEST_GUILESS_MAIN(TestSafeFile)
#include "test_safefile.moc"
