// SPDX-FileCopyrightText: 2026 The Befehlstafel authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "shellword.h"

#include <QtTest>

using namespace Qt::Literals::StringLiterals;

class TestShellWord : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Written as one word, shown as one, and read back as the same text.
    void quotedAndReadBack_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<QByteArray>("word");
        QTest::addColumn<QByteArray>("readable");
        QTest::newRow("plain") << "/usr/lib/x"_ba
                               << "'/usr/lib/x'"_ba
                               << "/usr/lib/x"_ba;
        QTest::newRow("empty") << ""_ba
                               << "''"_ba
                               << "''"_ba;
        QTest::newRow("blank and dollar") << "a b$x"_ba
                                          << "'a b$x'"_ba
                                          << "'a b$x'"_ba;
        QTest::newRow("quotes") << R"('a''b')"_ba
                                << R"(''\''a'\'''\''b'\''')"_ba
                                << R"(''\''a'\'''\''b'\''')"_ba;
        QTest::newRow("backslash and line feed") << "a\\\nb"_ba
                                                 << "'a\\\nb'"_ba
                                                 << "'a\\\nb'"_ba;
    }
    void quotedAndReadBack()
    {
        QFETCH(QByteArray, text);
        QFETCH(QByteArray, word);
        QFETCH(QByteArray, readable);
        QCOMPARE(QByteArray::fromStdString(Befta::shellWord(text.toStdString())), word);
        QCOMPARE(QByteArray::fromStdString(Befta::readableShellWord(text.toStdString())), readable);
        const auto back = Befta::unquotedShellWord(word.toStdString());
        QVERIFY(back);
        QCOMPARE(QByteArray::fromStdString(*back), text);
    }

    // Only the form shellWord writes is read back.
    void otherFormsNotReadBack()
    {
        for (const char *other : {"", "a", "'a", "'a'b", "\\", "'a'\\", "\\\"", "\"a\"", "'a' 'b'"})
            QVERIFY2(!Befta::unquotedShellWord(other), other);
    }

    void plainShellWord()
    {
        QVERIFY(Befta::isPlainShellWord("/usr/lib/kde4/libexec/kdesu+x-1.2_3"));
        for (const char *odd : {"", "a b", "a\tb", "a\nb", "a'b", "a\"b", "$x", "a;b", "a*", "~"})
            QVERIFY2(!Befta::isPlainShellWord(odd), odd);
    }
};

QTEST_GUILESS_MAIN(TestShellWord)
#include "test_shellword.moc"
