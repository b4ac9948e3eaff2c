// SPDX-FileCopyrightText: 2026 The Befehlstafel authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "shellword.h"

#include <QtTest>

class TestShellWord : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void plainShellWord()
    {
        QVERIFY(Befta::isPlainShellWord("/usr/lib/kde4/libexec/kdesu+x-1.2_3"));
        for (const char *odd : {"", "a b", "a\tb", "a\nb", "a'b", "a\"b", "$x", "a;b", "a*", "~"})
            QVERIFY2(!Befta::isPlainShellWord(odd), odd);
    }
};

QTEST_GUILESS_MAIN(TestShellWord)
#include "test_shellword.moc"
