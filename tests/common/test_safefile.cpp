/*
 * Puts one obstacle after another at a fixed path in /tmp and checks what Befta::openForRewrite
 * and Befta::createAnew make of it: a descriptor of a fresh, empty file, or -1 with the old entry
 * untouched. The table in the free function attacks() holds setups and expected outcomes,
 * attacks_data() makes two rows of each entry, and the slot attacks() plays one row. A setup can
 * arm g_beforeFstat to act in the middle of the call. The rows share their names in /tmp, so
 * clearTmp() has to run between them.
 */
#include "fehler.h"
#include "privilege.h"
#include "skipreport.h"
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

// The test links with fstat wrapped (see common.cmake): the check of an
// opened file runs through it, so a row can act right before that check,
// where a swap by another process would fall.
namespace {
std::function<void()> g_beforeFstat;
}
extern "C" int __real_fstat(int fd, struct stat *status);
extern "C" int __wrap_fstat(int fd, struct stat *status)
{
    // The hook is emptied before it runs, so it fires once, and an fstat made by the action itself
    // goes straight through instead of recursing.
    if (const auto action = std::exchange(g_beforeFstat, nullptr))
        action();
    return __real_fstat(fd, status);
}

namespace {

const char *const kPath = "/tmp/PiSi-Skript.sh";
const char *const kVictim = "/tmp/victim";

enum class Outcome { Created, Replaced, Refused };

QByteArray contentOf(const char *path)
{
    QFile file(QString::fromUtf8(path));
    // The placeholder keeps a missing file apart from an empty one, so a victim created through
    // the dangling symlink shows up as a change.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>");
}

bool writeFile(const char *path, const QByteArray &content, mode_t mode)
{
    QFile file(QString::fromUtf8(path));
    // Setting the mode by chmod keeps the umask out of it: under 022, a file created with 0666
    // would end up as 0644.
    return file.open(QIODevice::WriteOnly) && file.write(content) == content.size()
        && (file.close(), ::chmod(path, mode) == 0);
}

// Runs ACTION in a child that has dropped to UID; its exit status is the
// action's result (false when the uid cannot be taken).
bool runAsUser(uid_t uid, const std::function<bool()> &action)
{
    const pid_t child = ::fork();
    if (child == 0) {
        // The group goes first, since a process that has given up root's uid may no longer change
        // its gid freely.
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

struct Attack
{
    const char *name;
    std::function<bool()> setup;
    Outcome rewrite; // openForRewrite
    Outcome anew;    // createAnew
    bool needsRoot = false;
    uid_t callAs = 0; // 0: the test's own user
};

const std::vector<Attack> &attacks()
{
    static const std::vector<Attack> table{
        {"absent", [] { return true; }, Outcome::Created, Outcome::Created},
        // Even a file of ours is made anew, never written in place.
        {"own file 0644", [] { return writeFile(kPath, "old\n", 0644); },
         Outcome::Replaced, Outcome::Replaced},
        {"own file 0666", [] { return writeFile(kPath, "old\n", 0666); },
         Outcome::Replaced, Outcome::Replaced},
        {"own file group-writable", [] { return writeFile(kPath, "old\n", 0664); },
         Outcome::Replaced, Outcome::Replaced},
        {"symlink to a victim",
         [] { return writeFile(kVictim, "precious\n", 0644) && ::symlink(kVictim, kPath) == 0; },
         Outcome::Replaced, Outcome::Replaced},
        {"dangling symlink", [] { return ::symlink(kVictim, kPath) == 0; },
         Outcome::Replaced, Outcome::Replaced},
        {"FIFO", [] { return ::mkfifo(kPath, 0600) == 0; }, Outcome::Replaced, Outcome::Replaced},
        {"empty directory", [] { return ::mkdir(kPath, 0700) == 0; },
         Outcome::Replaced, Outcome::Replaced},
        {"non-empty directory",
         [] {
             return ::mkdir(kPath, 0700) == 0
                 && writeFile("/tmp/PiSi-Skript.sh/inside", "inside\n", 0644);
         },
         Outcome::Refused, Outcome::Refused},
        {"hardlink to another name",
         [] { return writeFile(kVictim, "precious\n", 0644) && ::link(kVictim, kPath) == 0; },
         Outcome::Replaced, Outcome::Replaced},
        // Opened through the hardlink, then the link is replaced by a file:
        // the victim has one link again when the descriptor is checked.
        {"hardlink swapped for a file after the open",
         [] {
             // This only arms the hook; the swap runs inside the call under test. The rename puts
             // the new file over the hardlink in one step, so the victim's link count drops from 2
             // to 1.
             g_beforeFstat = [] {
                 writeFile("/tmp/swap", "swap\n", 0644);
                 ::rename("/tmp/swap", kPath);
             };
             return writeFile(kVictim, "precious\n", 0644) && ::link(kVictim, kPath) == 0;
         },
         Outcome::Replaced, Outcome::Replaced},
        {"another user's file, as root", makeForeignFile, Outcome::Replaced, Outcome::Replaced,
         true},
        {"another user's file, as a plain user", makeForeignFile, Outcome::Refused,
         Outcome::Refused, true, 65534},
    };
    return table;
}

void clearTmp()
{
    QDir(QString::fromUtf8(kPath)).removeRecursively();
    ::unlink(kPath);
    ::unlink(kVictim);
    ::unlink("/tmp/swap");
    // A row that ended before any fstat would otherwise leave its hook armed for the next one.
    g_beforeFstat = nullptr;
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
    QTest::addColumn<bool>("rewrite");
    // The leading :: is needed, as plain attacks() here means the test slot.
    for (std::size_t i = 0; i < ::attacks().size(); ++i) {
        QTest::addRow("openForRewrite: %s", ::attacks()[i].name) << int(i) << true;
        QTest::addRow("createAnew: %s", ::attacks()[i].name) << int(i) << false;
    }
}

void TestSafeFile::attacks()
{
    QFETCH(int, row);
    QFETCH(bool, rewrite);
    const Attack &attack = ::attacks()[std::size_t(row)];
    const auto create = rewrite ? Befta::openForRewrite : Befta::createAnew;
    const Outcome outcome = rewrite ? attack.rewrite : attack.anew;
    // This has to come before the setup, which would fail without root and count as an error
    // instead of a skip.
    if (attack.needsRoot && !Privilege::realRoot())
        QSKIP("needs root to make another user's file");
    QVERIFY2(attack.setup(), "setup failed");

    // Pin the old entry, so that a new file cannot get its inode number.
    struct stat before{};
    const bool existed = ::lstat(kPath, &before) == 0;
    // O_PATH with O_NOFOLLOW gets hold of a FIFO without blocking, and of a symlink itself instead
    // of its target.
    const int pin = ::open(kPath, O_PATH | O_NOFOLLOW | O_CLOEXEC);
    // With nothing at the path, before stays zeroed and is not a regular file; the condition also
    // keeps contentOf from blocking on a FIFO.
    const QByteArray oldContent = S_ISREG(before.st_mode) ? contentOf(kPath) : QByteArray();
    const QByteArray victimBefore = contentOf(kVictim);

    ::alarm(20); // a FIFO that blocks the open ends the test instead of hanging it
    // It stays -1 when the call runs in a child, whose own result is checked there, so such a row
    // can only expect Refused.
    int fd = -1;
    if (attack.callAs != 0)
        QVERIFY(runAsUser(attack.callAs, [create] { return create(kPath) == -1; }));
    else
        fd = create(kPath);
    ::alarm(0);
    // A hook that the call did not use up would fire in the fstat below and swap the file under
    // the checks.
    g_beforeFstat = nullptr;

    struct stat after{};
    const bool exists = ::lstat(kPath, &after) == 0;
    if (outcome == Outcome::Refused) {
        QCOMPARE(fd, -1);
        QVERIFY(exists && after.st_ino == before.st_ino);
        if (S_ISREG(before.st_mode))
            QCOMPARE(contentOf(kPath), oldContent);
    } else {
        QVERIFY(fd >= 0);
        struct stat opened{};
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
    // This fails with EEXIST if the directory is still there, which backs up removeEntry's return
    // value above.
    QVERIFY(::symlink(kVictim, kPath) == 0);
    QVERIFY(Befta::removeEntry(kPath));
    struct stat status;
    QVERIFY(::lstat(kPath, &status) != 0 && errno == ENOENT);
    QCOMPARE(contentOf(kVictim), QByteArray("precious\n"));
}

void TestSafeFile::writeFailureNamesThePath()
{
    // Every write to /dev/full fails with ENOSPC, the error whose text ends the message below;
    // kPath only lends its name.
    const int fd = ::open("/dev/full", O_WRONLY | O_CLOEXEC);
    QVERIFY(fd >= 0);
    try {
        Befta::writeAndClose(fd, "#!/bin/bash\n", kPath);
        QFAIL("no error");
    } catch (const Befta::Fehler &error) {
        QCOMPARE(QByteArray(error.what()),
                 QByteArray("Cannot write \"/tmp/PiSi-Skript.sh\": No space left on device"));
    }
    // On a closed number fcntl fails with EBADF, as long as nothing has opened it again since; so
    // the throwing path must close too.
    QVERIFY2(::fcntl(fd, F_GETFD) == -1 && errno == EBADF, "descriptor left open");
}

BEFTA_QTEST_GUILESS_MAIN(TestSafeFile)
#include "test_safefile.moc"
