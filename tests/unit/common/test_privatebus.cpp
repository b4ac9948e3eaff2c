// SPDX-FileCopyrightText: 2026 The Befehlstafel authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "privatebus.h"
#include "uniquefd.h"

#include <QProcess>
#include <QtTest>

#include <csignal>

#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace Qt::Literals::StringLiterals;

namespace {

constexpr char Runtime[] = "/tmp/pb-runtime";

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
        {
            const Befta::PrivateBus bus("test");
            pid = bus.pid();
            QVERIFY(pid > 0);
            const QByteArray address = qgetenv("DBUS_SESSION_BUS_ADDRESS");
            QVERIFY2(address.startsWith("unix:abstract=befta-bus-"), address.constData());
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
