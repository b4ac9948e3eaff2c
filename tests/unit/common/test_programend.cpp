// SPDX-FileCopyrightText: 2026 The Befehlstafel authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "programend.h"
#include "uniquefd.h"

#include <QtTest>

#include <cstdio>
#include <cstdlib>
#include <sys/wait.h>
#include <tuple>
#include <unistd.h>

// Checks in a forked child how endProgram() ends a process: buffered stdout text must still
// arrive, a registered exit handler must not run, and the exit status must be 0. The child's
// stdout is a pipe; the parent collects its bytes, reaps the child and compares.
class TestProgramEnd : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void flushesAndSkipsExitHandlers()
    {
        int pipeFds[2];
        QCOMPARE(::pipe(pipeFds), 0);
        Befta::UniqueFd readEnd(pipeFds[0]), writeEnd(pipeFds[1]);
        const pid_t child = ::fork();
        QVERIFY(child >= 0);
        if (child == 0) {
            ::dup2(writeEnd.get(), STDOUT_FILENO);
            std::atexit([] { std::ignore = ::write(STDOUT_FILENO, "atexit", 6); });
            std::printf("pending"); // stays in the buffer: stdout is a pipe
            Befta::endProgram();
        }
        // The parent's own write end has to go before the loop: read() reports end of file only
        // once no write end is open.
        writeEnd.close();
        QByteArray output;
        char buffer[64];
        ssize_t n;
        while ((n = ::read(readEnd.get(), buffer, sizeof buffer)) > 0)
            output.append(buffer, n);
        readEnd.close();
        int status = 0;
        QCOMPARE(::waitpid(child, &status, 0), child);
        QVERIFY(WIFEXITED(status));
        QCOMPARE(WEXITSTATUS(status), 0);
        QCOMPARE(output, QByteArray("pending"));
    }
};

QTEST_GUILESS_MAIN(TestProgramEnd)
#include "test_programend.moc"
