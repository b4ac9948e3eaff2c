// SPDX-FileCopyrightText: 2026 The Befehlstafel authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "programinfo.h"

#include <QtTest>

#include <vector>

using namespace Qt::Literals::StringLiterals;
using Befta::ProgramInfo::Request;
Q_DECLARE_METATYPE(Request)

class TestProgramInfo : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void request_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<Request>("expected");
        QTest::newRow("none") << QStringList() << Request::None;
        QTest::newRow("help") << QStringList{u"--help"_s} << Request::Help;
        QTest::newRow("version") << QStringList{u"--version"_s} << Request::Version;
        QTest::newRow("first counts")
            << QStringList{u"--version"_s, u"--help"_s} << Request::Version;
        QTest::newRow("after a Qt option")
            << QStringList{u"-reverse"_s, u"-platform"_s, u"xcb"_s, u"--help"_s} << Request::Help;
        // Qt's options that take a value, with one dash or two: the value
        // is Qt's, whatever it reads.
        QTest::newRow("title value") << QStringList{u"-title"_s, u"--help"_s} << Request::None;
        QTest::newRow("two dashes")
            << QStringList{u"--qwindowtitle"_s, u"--version"_s} << Request::None;
        QTest::newRow("value given with =")
            << QStringList{u"-style=fusion"_s, u"--version"_s} << Request::Version;
        // Only the exact words count; anything else is left for Qt.
        QTest::newRow("not exact")
            << QStringList{u"-help"_s, u"--Help"_s, u"--versions"_s, u"-v"_s} << Request::None;
    }

    void request()
    {
        QFETCH(QStringList, arguments);
        QFETCH(Request, expected);
        std::vector<QByteArray> bytes{"Befehlstafel"};
        for (const QString &argument : arguments)
            bytes.push_back(argument.toUtf8());
        std::vector<const char *> argv;
        for (const QByteArray &b : bytes)
            argv.push_back(b.constData());
        QCOMPARE(Befta::ProgramInfo::request(int(argv.size()), argv.data()), expected);
    }
};

QTEST_GUILESS_MAIN(TestProgramInfo)
#include "test_programinfo.moc"
