// SPDX-FileCopyrightText: 2026 The Befehlstafel authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "shellword.h"

#include <QtTest>

// Checks the quoting of shell words in three directions: text to quoted word, text to the form
// people see, and quoted word back to text. Each row goes through all three, so writer and reader
// must agree. Two more tests list input that the reader and the plain-word check must refuse.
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
        struct Case
        {
            const char *name, *text, *word, *readable;
        };
        // In the quotes row each ' of the text closes the quoting, adds an escaped quote and opens
        // it again, so 'a''b' gets '\'' four times inside the outer pair.
        for (const Case &row : {
                 Case{"plain", "/usr/lib/x", "'/usr/lib/x'", "/usr/lib/x"},
                 Case{"empty", "", "''", "''"},
                 Case{"blank and dollar", "a b$x", "'a b$x'", "'a b$x'"},
                 Case{"quotes", R"('a''b')", R"(''\''a'\'''\''b'\''')", R"(''\''a'\'''\''b'\''')"},
                 Case{"backslash and line feed", "a\\\nb", "'a\\\nb'", "'a\\\nb'"},
             })
            QTest::newRow(row.name)
                << QByteArray(row.text) << QByteArray(row.word) << QByteArray(row.readable);
    }
    void quotedAndReadBack()
    {
        QFETCH(QByteArray, text);
        QFETCH(QByteArray, word);
        QFETCH(QByteArray, readable);
        QCOMPARE(QByteArray::fromStdString(Befta::shellWord(text.toStdString())), word);
        QCOMPARE(QByteArray::fromStdString(Befta::readableShellWord(text.toStdString())), readable);
        const auto back = Befta::unquotedShellWord(word.toStdString());
        // QVERIFY leaves the function on failure, so an empty result is not dereferenced below.
        QVERIFY(back);
        QCOMPARE(QByteArray::fromStdString(*back), text);
    }

    // Only the form shellWord writes is read back.
    void otherFormsNotReadBack()
    {
        // The empty string is refused here, while '' reads back as empty text.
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
