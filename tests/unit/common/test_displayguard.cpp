// SPDX-FileCopyrightText: 2026 The Befehlstafel authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "displayguard.h"

#include <QTest>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

class TestDisplayGuard : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Qt's end without a platform plugin, in a child: the line it prints
    // names the display and Qt's words, and the descriptors when none are
    // left.
    void cause_data()
    {
        QTest::addColumn<bool>("exhausted");
        QTest::addColumn<QByteArray>("line");
        QTest::newRow("no display")
            << false
            << QByteArray("guarded: no window could be opened (DISPLAY=:4711, WAYLAND_DISPLAY is "
                          "not set): This application failed to start because no Qt platform "
                          "plugin could be initialized.\n");
        QTest::newRow("no descriptor left")
            << true
            << QByteArray("guarded: no window could be opened (DISPLAY=:4711, WAYLAND_DISPLAY is "
                          "not set): too few file descriptors are free (at most 64 may be open)\n");
    }

    void cause()
    {
        QFETCH(bool, exhausted);
        QFETCH(QByteArray, line);
        int ends[2];
        QCOMPARE(::pipe(ends), 0);
        const pid_t child = ::fork();
        if (child == 0) {
            ::dup2(ends[1], STDERR_FILENO);
            ::close(ends[0]);
            ::close(ends[1]);
            ::setenv("DISPLAY", ":4711", 1);
            ::unsetenv("WAYLAND_DISPLAY");
            const struct rlimit limit = {64, 64};
            ::setrlimit(RLIMIT_NOFILE, &limit);
            while (exhausted && ::open("/dev/null", O_RDONLY) >= 0) {}
            Befta::DisplayGuard guard("guarded");
            qFatal("This application failed to start because no Qt platform plugin could be "
                   "initialized.");
        }
        ::close(ends[1]);
        QByteArray out;
        char buffer[512];
        for (ssize_t n; (n = ::read(ends[0], buffer, sizeof buffer)) > 0;)
            out.append(buffer, n);
        ::close(ends[0]);
        int status = 0;
        QCOMPARE(::waitpid(child, &status, 0), child);
        QVERIFY(WIFEXITED(status) && WEXITSTATUS(status) == 1);
        QCOMPARE(out, line);
    }
};

QTEST_GUILESS_MAIN(TestDisplayGuard)
#include "test_displayguard.moc"
