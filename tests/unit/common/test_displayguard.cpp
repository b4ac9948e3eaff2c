// SPDX-FileCopyrightText: 2026 The Befehlstafel authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "displayguard.h"
#include "uniquefd.h"

#include <QTest>

#include <cstdio>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

// Lets a child process die of Qt's fatal message while a DisplayGuard is in place, and checks what
// it printed and how it ended. The parent collects the child's standard error through a pipe until
// the child is gone, then looks at the exit status. The child is needed because the guarded ending
// takes the whole process with it.
class TestDisplayGuard : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Qt's end without a platform plugin, in a child: the line it prints
    // names the display and Qt's words, and the descriptors when none are
    // left; what was to be done before the end (the bus) is done after it.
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
        Befta::UniqueFd readEnd(ends[0]), writeEnd(ends[1]);
        const pid_t child = ::fork();
        if (child == 0) {
            ::dup2(writeEnd.get(), STDERR_FILENO);
            readEnd.close();
            writeEnd.close();
            ::setenv("DISPLAY", ":4711", 1);
            ::unsetenv("WAYLAND_DISPLAY");
            // The limit holds for both rows, but only the exhausted one opens files until open()
            // fails. They are left open on purpose, so the guard is set up and has to report with
            // no descriptor free.
            const struct rlimit limit = {64, 64};
            ::setrlimit(RLIMIT_NOFILE, &limit);
            while (exhausted && ::open("/dev/null", O_RDONLY) >= 0) {}
            Befta::DisplayGuard guard("guarded", [] { std::fputs("before the end\n", stderr); });
            qFatal("This application failed to start because no Qt platform plugin could be "
                   "initialized.");
        }
        // The parent's copy of the write end must go, or read() would never see the end of the
        // data and the loop would hang.
        writeEnd.close();
        QByteArray out;
        char buffer[512];
        for (ssize_t n; (n = ::read(readEnd.get(), buffer, sizeof buffer)) > 0;)
            out.append(buffer, n);
        readEnd.close();
        int status = 0;
        QCOMPARE(::waitpid(child, &status, 0), child);
        // qFatal() on its own would abort by a signal. A normal exit with status 1 shows that the
        // guard ended the process.
        QVERIFY(WIFEXITED(status) && WEXITSTATUS(status) == 1);
        QCOMPARE(out, line + "before the end\n");
    }
};

QTEST_GUILESS_MAIN(TestDisplayGuard)
#include "test_displayguard.moc"
