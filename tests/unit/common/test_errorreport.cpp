// SPDX-FileCopyrightText: 2026 The Befehlstafel authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "error.h"
#include "errorreport.h"
#include "fakedialogs.h"

#include <QtTest>
#include <stdexcept>

using namespace Qt::Literals::StringLiterals;

// Throws different things out of a handler run by Befta::runHandler() and checks what the user is
// shown and whether the program ends. FakeDialogs gives the prepared answer and records the
// reports; the end of the program arrives as a ProgramEnded exception, so the test itself goes on.
class TestErrorReport : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void reportsEscapedErrors_data();
    void reportsEscapedErrors();
};

void TestErrorReport::reportsEscapedErrors_data()
{
    QTest::addColumn<int>("thrown");  // 0 nothing, 1 Error, 2 std::exception, 3 other
    QTest::addColumn<bool>("answer"); // OK in the report
    QTest::addColumn<QStringList>("shown");
    QTest::addColumn<bool>("ends");

    const QStringList notFound{u"error||Executable not found: \"konsole\""_s};
    QTest::newRow("no error") << 0 << false << QStringList() << false;
    QTest::newRow("error, OK goes on") << 1 << true << notFound << false;
    QTest::newRow("error, Cancel ends") << 1 << false << notFound << true;
    // The text of what() is a row of bytes; the umlaut and the quotation marks come out right only
    // if it is read as UTF-8.
    QTest::newRow("std::exception, UTF-8 text")
        << 2 << true << QStringList{u"error||Größe „x“ fehlt"_s} << false;
    QTest::newRow("anything else") << 3 << false << QStringList{u"error||Unknown error"_s} << true;
}

void TestErrorReport::reportsEscapedErrors()
{
    QFETCH(int, thrown);
    QFETCH(bool, answer);
    QFETCH(QStringList, shown);
    QFETCH(bool, ends);

    FakeDialogs fake;
    fake.errorAnswer = answer;
    bool ran = false;
    bool ended = false;
    try {
        Befta::runHandler([&] {
            // Shows that the handler was really called; otherwise the "no error" row would also
            // pass if nothing ran.
            ran = true;
            switch (thrown) {
            case 1:
                throw Befta::Error("Executable not found: \"konsole\"");
            case 2:
                throw std::runtime_error("Größe „x“ fehlt");
            case 3:
                throw 42;
            }
        });
    } catch (const ProgramEnded &) {
        // Only ProgramEnded is caught, so any other exception that gets past runHandler() fails
        // the test.
        ended = true;
    }
    QVERIFY(ran);
    QCOMPARE(fake.shown, shown);
    QCOMPARE(ended, ends);
}

QTEST_GUILESS_MAIN(TestErrorReport)
#include "test_errorreport.moc"
