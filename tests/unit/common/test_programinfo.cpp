// SPDX-FileCopyrightText: 2026 The Befehlstafel authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "programinfo.h"

#include <QtTest>

#include <vector>

using namespace Qt::Literals::StringLiterals;
using Befta::ProgramInfo::Request;
// Makes Request known to Qt's meta-type system, through which the expected column passes from
// addColumn() to QFETCH.
Q_DECLARE_METATYPE(Request)

class TestProgramInfo : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Qt Test runs this first and then calls request() once for each row. The rows leave out the
    // program name, which request() puts in front.
    void request_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<Request>("expected");
        QTest::newRow("none") << QStringList() << Request::None;
        QTest::newRow("help") << QStringList{u"--help"_s} << Request::Help;
        QTest::newRow("version") << QStringList{u"--version"_s} << Request::Version;
        // Only alone: beside other arguments it may be a Qt option's value,
        // and everything is Qt's.
        QTest::newRow("two requests") << QStringList{u"--version"_s, u"--help"_s} << Request::None;
        QTest::newRow("a Qt option's value")
            << QStringList{u"-title"_s, u"--help"_s} << Request::None;
        QTest::newRow("after a Qt option")
            << QStringList{u"-platform"_s, u"xcb"_s, u"--version"_s} << Request::None;
        QTest::newRow("before an argument") << QStringList{u"--help"_s, u"Text"_s} << Request::None;
        // Only the exact words count.
        for (const QString &other : {u"-help"_s, u"--Help"_s, u"--versions"_s, u"-v"_s, u""_s})
            QTest::addRow("not exact: \"%s\"", qPrintable(other))
                << QStringList{other} << Request::None;
    }

    void request()
    {
        QFETCH(QStringList, arguments);
        QFETCH(Request, expected);
        // The program name takes argv[0], so the row "none" passes a count of 1 and "two requests"
        // a count of 3.
        std::vector<QByteArray> bytes{"Befehlstafel"};
        for (const QString &argument : arguments)
            bytes.push_back(argument.toUtf8());
        // These pointers only borrow the characters held in bytes, which must stay alive and
        // unchanged until the call returns.
        std::vector<const char *> argv;
        for (const QByteArray &b : bytes)
            argv.push_back(b.constData());
        // Unlike the argv of main(), this array has no closing null pointer, so the count is its
        // only bound.
        QCOMPARE(Befta::ProgramInfo::request(int(argv.size()), argv.data()), expected);
    }
};

QTEST_GUILESS_MAIN(TestProgramInfo)
#include "test_programinfo.moc"
