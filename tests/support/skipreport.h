// SPDX-FileCopyrightText: 2026 The Befehlstafel authors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QByteArray>
#include <QStringList>
#include <QtTest>

#include <cstdio>
#include <sys/mman.h>
#include <unistd.h>

// QtTest ends with exit code 0 when every case was skipped, so CTest would
// count a test that checked nothing as passed. Run through SkipReport::run,
// such a test ends with SkipReport::ExitCode instead, which befta_add_qtest
// registers as skipped. A test with some cases run passes as before, its
// skipped cases listed as SKIP in its output.
namespace SkipReport {

inline constexpr int ExitCode = 77;

// Whether QtTest's TAP record holds a skipped case and no case that ran;
// initTestCase and cleanupTestCase are no cases of their own.
inline bool onlySkipped(const QByteArray &tap)
{
    bool skipped = false;
    for (const QByteArray &line : tap.split('\n')) {
        if (!line.startsWith("ok ") && !line.startsWith("not ok "))
            continue;
        const bool skip = line.contains(" # SKIP");
        const QByteArray name = line.mid(line.indexOf(" - ") + 3);
        if (name.startsWith("initTestCase()") || name.startsWith("cleanupTestCase()")) {
            skipped = skipped || skip;
            continue;
        }
        if (!skip)
            return false;
        skipped = true;
    }
    return skipped;
}

// QTest::qExec with the usual text output, and a TAP record on the side in
// memory (no file in /tmp, which the tests examine). Command-line options
// that choose loggers of their own are left alone.
inline int run(QObject *test, int argc, char **argv)
{
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    if (arguments.contains(QStringLiteral("-o")))
        return QTest::qExec(test, arguments);
    const int record = ::memfd_create("qtest-tap", MFD_CLOEXEC);
    if (record < 0)
        return QTest::qExec(test, arguments);
    arguments << QStringLiteral("-o") << QStringLiteral("-,txt") << QStringLiteral("-o")
              << QStringLiteral("/proc/self/fd/%1,tap").arg(record);
    const int result = QTest::qExec(test, arguments);
    QByteArray tap;
    char buffer[4096];
    ssize_t got;
    for (off_t at = 0; (got = ::pread(record, buffer, sizeof buffer, at)) > 0; at += got)
        tap.append(buffer, got);
    ::close(record);
    if (result == 0 && onlySkipped(tap)) {
        std::printf("every case was skipped\n");
        return ExitCode;
    }
    return result;
}

} // namespace SkipReport

// QTEST_MAIN and QTEST_GUILESS_MAIN, with Qt's own set-up, through
// SkipReport::run.
#define BEFTA_QTEST_MAIN_WRAPPER(TestObject, ...)                                                  \
    int main(int argc, char *argv[])                                                               \
    {                                                                                              \
        QT_PREPEND_NAMESPACE(QTest::Internal::callInitMain)<TestObject>();                         \
        __VA_ARGS__                                                                                \
        TestObject tc;                                                                             \
        QTEST_SET_MAIN_SOURCE_PATH                                                                 \
        return SkipReport::run(&tc, argc, argv);                                                   \
    }
#define BEFTA_QTEST_MAIN(TestObject) BEFTA_QTEST_MAIN_WRAPPER(TestObject, QTEST_MAIN_SETUP())
#define BEFTA_QTEST_GUILESS_MAIN(TestObject)                                                       \
    BEFTA_QTEST_MAIN_WRAPPER(TestObject, QTEST_QAPP_SETUP(QCoreApplication))
