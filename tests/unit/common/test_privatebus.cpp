// SPDX-FileCopyrightText: 2026 The Befehlstafel authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "privatebus.h"
#include "privilege.h"
#include "uniquefd.h"

#include <QProcess>
#include <QtTest>

#include <csignal>

#include <fcntl.h>
#include <sys/stat.h>

#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace Qt::Literals::StringLiterals;

namespace {

constexpr char Runtime[] = "/tmp/pb-runtime";
constexpr uid_t Nobody = 65534;

// Whether PID has ended: it is gone, or a zombie, whom this process (a
// subreaper) then reaps.
bool ended(pid_t pid)
{
    QFile stat(u"/proc/%1/stat"_s.arg(pid));
    if (!stat.open(QIODevice::ReadOnly))
        return true;
    const QByteArray line = stat.readAll();
    const qsizetype close = line.lastIndexOf(')');
    if (close < 0 || close + 2 >= line.size() || line.at(close + 2) != 'Z')
        return false;
    ::waitpid(pid, nullptr, WNOHANG);
    return true;
}

// dbus-send's exit code for a call to the bus at ADDRESS, as UID (-1: as
// this process); 0 when the bus answered.
int send(const QByteArray &address, uid_t uid = uid_t(-1))
{
    const auto run = [&address] {
        const QByteArray bus = "--bus=" + address;
        ::execl("/usr/bin/dbus-send", "dbus-send", bus.constData(), "--print-reply",
                "--dest=org.freedesktop.DBus", "/org/freedesktop/DBus",
                "org.freedesktop.DBus.ListNames", static_cast<char *>(nullptr));
        return 127;
    };
    return Privilege::asUser(uid == uid_t(-1) ? ::geteuid() : uid, run, 126);
}

// The names, in /proc/net/unix, of the sockets that PID holds open: a path,
// "@name" for an abstract one, empty for one without a name. Found by inode,
// since the table lists every socket of the network namespace.
QByteArrayList socketNames(pid_t pid)
{
    QByteArrayList inodes;
    const QString fds = u"/proc/%1/fd"_s.arg(pid);
    for (const QString &fd : QDir(fds).entryList(QDir::System | QDir::NoDotAndDotDot)) {
        char target[64] = {};
        const QByteArray link = QFile::encodeName(fds + u'/' + fd);
        const ssize_t length = ::readlink(link.constData(), target, sizeof target - 1);
        const QByteArray text(target, length > 0 ? length : 0);
        if (text.startsWith("socket:["))
            inodes << text.mid(8, text.size() - 9);
    }
    QFile table(u"/proc/net/unix"_s);
    if (!table.open(QIODevice::ReadOnly))
        return {};
    QByteArrayList names;
    for (const QByteArray &line : table.readAll().split('\n')) {
        const QByteArrayList fields = line.simplified().split(' ');
        if (fields.size() >= 7 && inodes.contains(fields[6]))
            names << (fields.size() > 7 ? fields[7] : QByteArray());
    }
    return names;
}

// The folder that holds the bus's socket, from its address.
QByteArray folderOf(const QByteArray &address)
{
    const qsizetype begin = address.indexOf("unix:path=") + 10;
    return address.mid(begin, address.indexOf("/bus,") - begin);
}

} // namespace

class TestPrivateBus : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        if (!QFile::exists(u"/usr/bin/dbus-daemon"_s))
            QSKIP("dbus-daemon is not installed (Debian: dbus-daemon)");
        // Orphans come to this process, so that their end can be seen.
        QCOMPARE(::prctl(PR_SET_CHILD_SUBREAPER, 1), 0);
        QVERIFY(QDir().mkpath(QString::fromLatin1(Runtime)));
    }
    void init()
    {
        qunsetenv("DBUS_SESSION_BUS_ADDRESS");
        qputenv("XDG_RUNTIME_DIR", Runtime);
    }

    // A bus that only the program and its children use, that starts no
    // service, and that ends with the object.
    void startsAndEnds()
    {
        pid_t pid = -1;
        QByteArray address;
        {
            const Befta::PrivateBus bus("test");
            pid = bus.pid();
            QVERIFY(pid > 0);
            address = qgetenv("DBUS_SESSION_BUS_ADDRESS");
            // A socket in a fresh folder that only this user may enter, no
            // abstract name.
            QVERIFY2(address.startsWith("unix:path=/tmp/befehlstafel-bus."), address.constData());
            struct stat folder = {};
            QCOMPARE(::lstat(folderOf(address).constData(), &folder), 0);
            QVERIFY(S_ISDIR(folder.st_mode));
            QCOMPARE(folder.st_mode & 07777, mode_t(0700));
            QCOMPARE(folder.st_uid, ::geteuid());
            const QByteArrayList sockets = socketNames(pid);
            QVERIFY2(sockets.contains(folderOf(address) + "/bus"), sockets.join(' ').constData());
            for (const QByteArray &socket : sockets)
                QVERIFY2(!socket.startsWith('@'), socket.constData());
            QProcess send;
            send.start(u"dbus-send"_s,
                       {u"--session"_s, u"--print-reply"_s, u"--dest=org.freedesktop.DBus"_s,
                        u"/org/freedesktop/DBus"_s,
                        u"org.freedesktop.DBus.ListActivatableNames"_s});
            if (!send.waitForStarted())
                QSKIP("dbus-send is not installed (Debian: dbus-bin)");
            QVERIFY(send.waitForFinished(10000));
            QCOMPARE(send.exitCode(), 0);
            const QByteArray reply = send.readAllStandardOutput();
            QCOMPARE(reply.count("string \""), 1);
            QVERIFY(reply.contains("string \"org.freedesktop.DBus\""));
        }
        errno = 0;
        QCOMPARE(::kill(pid, 0), -1);
        QCOMPARE(errno, ESRCH);
        // Folder and socket go with it; the address reaches nothing.
        QVERIFY(!QFileInfo::exists(QString::fromLatin1(folderOf(address))));
        QFile table(u"/proc/net/unix"_s);
        QVERIFY(table.open(QIODevice::ReadOnly));
        QVERIFY(!table.readAll().contains(' ' + folderOf(address) + "/bus\n"));
        QVERIFY(send(address) != 0);
    }

    // Another user can neither reach the socket nor, given a way to it,
    // get past the bus's check of who connects.
    void otherUsersKeptOut()
    {
        if (!Privilege::realRoot())
            QSKIP("only root can act as another user");
        const Befta::PrivateBus bus("test");
        const QByteArray address = qgetenv("DBUS_SESSION_BUS_ADDRESS");
        QCOMPARE(send(address), 0);
        QVERIFY(send(address, Nobody) != 0);
        // A descriptor of the socket itself, past the folder: connect()
        // through /proc/self/fd/N needs no search right on the folder.
        const QByteArray socket = folderOf(address) + "/bus";
        const Befta::UniqueFd path(::open(socket.constData(), O_PATH));
        QVERIFY(path.valid());
        const QByteArray direct = "unix:path=/proc/self/fd/" + QByteArray::number(path.get());
        QCOMPARE(send(direct), 0);
        QVERIFY(send(direct, Nobody) != 0);
    }

    // A program that runs with signals blocked or ignored hands neither on
    // to the daemon, which could then not be stopped; a daemon that does
    // not end on SIGTERM in time is killed.
    void daemonStops()
    {
        sigset_t blocked, old;
        ::sigemptyset(&blocked);
        ::sigaddset(&blocked, SIGTERM);
        QCOMPARE(::sigprocmask(SIG_BLOCK, &blocked, &old), 0);
        const auto oldHup = std::signal(SIGHUP, SIG_IGN);
        pid_t pid = -1;
        QByteArray folder;
        {
            const Befta::PrivateBus bus("test");
            ::sigprocmask(SIG_SETMASK, &old, nullptr);
            std::signal(SIGHUP, oldHup);
            pid = bus.pid();
            QVERIFY(pid > 0);
            folder = folderOf(qgetenv("DBUS_SESSION_BUS_ADDRESS"));
            QFile status(u"/proc/%1/status"_s.arg(pid));
            QVERIFY(status.open(QIODevice::ReadOnly));
            const QByteArray lines = status.readAll();
            // Signals 32 and 33 are glibc's own, out of a program's reach
            // (a build may start the tests with one of them ignored).
            const auto set = [&lines](const QByteArray &field) {
                const qsizetype at = lines.indexOf("\n" + field + ":\t") + field.size() + 3;
                return lines.mid(at, 16).toULongLong(nullptr, 16) & ~(3ULL << 31);
            };
            QCOMPARE(set("SigBlk"), 0ULL);
            QCOMPARE(set("SigIgn"), 0ULL);
            // Stopped, it cannot act on SIGTERM; only SIGKILL ends it.
            QCOMPARE(::kill(pid, SIGSTOP), 0);
        }
        errno = 0;
        QCOMPARE(::kill(pid, 0), -1);
        QCOMPARE(errno, ESRCH);
        QVERIFY(!QFileInfo::exists(QString::fromLatin1(folder)));
    }

    // Killed, the program takes its bus with it.
    void endsWithAKilledProgram()
    {
        int pipeFds[2];
        QCOMPARE(::pipe(pipeFds), 0);
        Befta::UniqueFd readEnd(pipeFds[0]), writeEnd(pipeFds[1]);
        const pid_t program = ::fork();
        if (program == 0) {
            const Befta::PrivateBus bus("test");
            const pid_t pid = bus.pid();
            if (::write(writeEnd.get(), &pid, sizeof pid) != sizeof pid)
                ::_exit(1);
            ::raise(SIGKILL);
        }
        writeEnd.close();
        pid_t daemon = -1;
        QCOMPARE(::read(readEnd.get(), &daemon, sizeof daemon), ssize_t(sizeof daemon));
        readEnd.close();
        QVERIFY(daemon > 0);
        int status = 0;
        QCOMPARE(::waitpid(program, &status, 0), program);
        QVERIFY(WIFSIGNALED(status));
        QTRY_VERIFY_WITH_TIMEOUT(ended(daemon), 10000);
    }

    // What is at $XDG_RUNTIME_DIR/bus counts as the session's bus only
    // when it is a socket of the user's own; else the program's own starts.
    void foreignRuntimeBus_data()
    {
        QTest::addColumn<bool>("socket");
        QTest::newRow("another user's socket") << true;
        QTest::newRow("a regular file") << false;
    }
    void foreignRuntimeBus()
    {
        QFETCH(bool, socket);
        if (socket && !Privilege::realRoot())
            QSKIP("only root can give a socket to another user");
        const char *const path = "/tmp/pb-runtime/bus";
        ::unlink(path);
        Befta::UniqueFd listening(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0));
        if (socket) {
            sockaddr_un where{};
            where.sun_family = AF_UNIX;
            std::strcpy(where.sun_path, path);
            QCOMPARE(::bind(listening.get(), reinterpret_cast<sockaddr *>(&where), sizeof where),
                     0);
            QCOMPARE(::chown(path, Nobody, Nobody), 0);
        } else {
            QVERIFY(QFile(QString::fromLatin1(path)).open(QIODevice::WriteOnly));
        }
        {
            const Befta::PrivateBus bus("test");
            QVERIFY(bus.pid() > 0);
        }
        ::unlink(path);
    }

    // A bus of the session's is used, named or at $XDG_RUNTIME_DIR/bus.
    void keepsTheSessionsBus()
    {
        qputenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/tmp/pb-elsewhere");
        {
            const Befta::PrivateBus bus("test");
            QCOMPARE(bus.pid(), -1);
        }
        QCOMPARE(qgetenv("DBUS_SESSION_BUS_ADDRESS"), QByteArray("unix:path=/tmp/pb-elsewhere"));

        qunsetenv("DBUS_SESSION_BUS_ADDRESS");
        Befta::UniqueFd listening(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0));
        sockaddr_un where{};
        where.sun_family = AF_UNIX;
        std::strcpy(where.sun_path, "/tmp/pb-runtime/bus");
        QCOMPARE(::bind(listening.get(), reinterpret_cast<sockaddr *>(&where), sizeof where), 0);
        {
            const Befta::PrivateBus bus("test");
            QCOMPARE(bus.pid(), -1);
        }
        QVERIFY(!qEnvironmentVariableIsSet("DBUS_SESSION_BUS_ADDRESS"));
        listening.close();
        ::unlink(where.sun_path);
    }
};

QTEST_GUILESS_MAIN(TestPrivateBus)
#include "test_privatebus.moc"
