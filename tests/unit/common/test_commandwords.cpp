// SPDX-FileCopyrightText: 2026 The Befehlstafel authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "commandwords.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

using namespace Qt::Literals::StringLiterals;

namespace {

// Tests how a command line is split into words and how a program is looked up on a PATH, each from
// a table of rows. The split rows are independent of each other. The lookup rows need the files
// that findProgram_data() creates in m_fixture and the working directory it sets there, so that
// function has to succeed before any of them means something. Words are turned into a QStringList
// here so that QCOMPARE can print both sides when they differ.
QStringList toStringList(const std::vector<std::string> &words)
{
    QStringList list;
    for (const std::string &word : words)
        list << QString::fromStdString(word);
    return list;
}

} // namespace

class TestCommandWords : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void split_data();
    void split();
    void findProgram_data();
    void findProgram();

private:
    // Belongs to the test object, so the files made in findProgram_data() are still there for each
    // findProgram() row; the destructor removes them. The path is put into PATH values, where a
    // colon would cut it in two; this template has none.
    QTemporaryDir m_fixture{u"/tmp/commandline-XXXXXX"_s};
};

void TestCommandWords::split_data()
{
    QTest::addColumn<QByteArray>("line");
    QTest::addColumn<QStringList>("words");

    const QStringList scriptCall{u"konsole"_s, u"--noclose"_s, u"-e"_s, u"/tmp/./PiSi-Skript.sh"_s,
                                 u"1"_s,       u"it"_s,        u"mc"_s};
    QTest::newRow("console call, trailing blank")
        << "konsole --noclose -e /tmp/./PiSi-Skript.sh 1 it mc "_ba << scriptCall;
    QTest::newRow("date word") << "ln -s2010-01-13"_ba << QStringList{u"ln"_s, u"-s2010-01-13"_s};
    // Blank, backspace and line feed separate words, and a run of them counts once. At the start
    // or the end of the line they give no empty word.
    QTest::newRow("several separators") << "  a \b\n b\n\n"_ba << QStringList{u"a"_s, u"b"_s};
    QTest::newRow("backspace and line feed separate")
        << "a\bb\nc"_ba << QStringList{u"a"_s, u"b"_s, u"c"_s};
    QTest::newRow("tab stays in the word") << "a\tb c"_ba << QStringList{u"a\tb"_s, u"c"_s};
    QTest::newRow("CR, VT and FF are ordinary")
        << "a\rb\vc\fd e"_ba << QStringList{u"a\rb\vc\fd"_s, u"e"_s};
    QTest::newRow("nothing") << ""_ba << QStringList{};
    QTest::newRow("separators only") << " \b\n "_ba << QStringList{};

    QTest::newRow("double quotes keep blanks")
        << "a \"b c\" d"_ba << QStringList{u"a"_s, u"b c"_s, u"d"_s};
    QTest::newRow("single quotes keep blanks") << "'a b'"_ba << QStringList{u"a b"_s};
    // The quotes keep the blank from splitting the word, but they stay in it because the word does
    // not begin with one.
    QTest::newRow("quotes inside a word stay") << "x\"a b\"y"_ba << QStringList{u"x\"a b\"y"_s};
    // The quotes go only after the whole word is found: it begins and ends with the same kind, so
    // that one pair is dropped and the quote in the middle stays.
    QTest::newRow("only the outer pair goes") << "\"a\"b\""_ba << QStringList{u"a\"b"_s};
    QTest::newRow("outer pair around two stretches")
        << "\"a b\"c\"d e\""_ba << QStringList{u"a b\"c\"d e"_s};
    QTest::newRow("other quote kind does not close")
        << "\"it's here\" x"_ba << QStringList{u"it's here"_s, u"x"_s};
    // The blank after the closing single quote ends the word. Its first character is a double
    // quote and its last a single one, so they are no pair and nothing is removed.
    QTest::newRow("different quotes at both ends stay")
        << "\"a\"b'c' d"_ba << QStringList{u"\"a\"b'c'"_s, u"d"_s};
    QTest::newRow("quoted separators do not split") << "'a\bb\nc'"_ba << QStringList{u"a\bb\nc"_s};
    // Without its quotes such a word is empty, and empty words are dropped.
    QTest::newRow("empty quotes give no word") << "x \"\" '' y"_ba << QStringList{u"x"_s, u"y"_s};
    QTest::newRow("open quote runs to the end") << "a \"b c"_ba << QStringList{u"a"_s, u"\"b c"_s};
    // One character is both the first and the last of its word, but not a pair, so it must not be
    // stripped.
    QTest::newRow("lone quote is a word") << "a \""_ba << QStringList{u"a"_s, u"\""_s};
    QTest::newRow("lone single quote") << "'"_ba << QStringList{u"'"_s};
}

void TestCommandWords::split()
{
    QFETCH(QByteArray, line);
    QFETCH(QStringList, words);
    QCOMPARE(toStringList(Befta::splitCommandLine(line.toStdString())), words);
}

void TestCommandWords::findProgram_data()
{
    QVERIFY(m_fixture.isValid());
    const QString root = m_fixture.path();
    // first/prog is a directory, second/prog the program; plain/data cannot
    // be executed; here lies in the working directory.
    for (const QString &folder : {u"first/prog"_s, u"second"_s, u"plain"_s})
        QVERIFY(QDir(root).mkpath(folder));
    for (const QString &file : {u"second/prog"_s, u"plain/data"_s, u"here"_s}) {
        // Opening for writing creates an empty file without execute permission. Only second/prog
        // is given that afterwards, which leaves plain/data as the file that cannot be executed.
        QFile f(root + u'/' + file);
        QVERIFY(f.open(QIODevice::WriteOnly));
    }
    QVERIFY(QFile::setPermissions(root + u"/second/prog"_s,
                                  QFileDevice::ReadOwner | QFileDevice::ExeOwner));
    // Empty PATH entries and relative words are looked up from the working directory, so the rows
    // with here and second/prog depend on this.
    QVERIFY(QDir::setCurrent(root));

    QTest::addColumn<QString>("word");
    QTest::addColumn<QString>("path");  // "-" for unset, @ for the fixture
    QTest::addColumn<QString>("found"); // empty for not found

    QTest::newRow("missing") << u"nowhere"_s << u"@/first:@/second"_s << QString();
    QTest::newRow("directory passed over")
        << u"prog"_s << u"@/first:@/second"_s << u"@/second/prog"_s;
    QTest::newRow("directory alone") << u"prog"_s << u"@/first"_s << QString();
    QTest::newRow("first match wins") << u"prog"_s << u"@/second:@/first"_s << u"@/second/prog"_s;
    QTest::newRow("trailing slash on entry") << u"prog"_s << u"@/second/"_s << u"@/second/prog"_s;
    // Being a file is enough to be found; execute permission is not asked for.
    QTest::newRow("not executable is found") << u"data"_s << u"@/plain"_s << u"@/plain/data"_s;
    // An empty entry between or after colons means the working directory, and the result then
    // starts with "./". A PATH that is empty as a whole has no such entry and finds nothing, as
    // the "empty PATH" row shows.
    QTest::newRow("empty entry at the end") << u"here"_s << u"@/first:"_s << u"./here"_s;
    QTest::newRow("empty entry in the middle") << u"here"_s << u"@/first::@/plain"_s << u"./here"_s;
    QTest::newRow("empty PATH") << u"here"_s << QString() << QString();
    QTest::newRow("unset PATH") << u"here"_s << u"-"_s << QString();
    QTest::newRow("slash: relative path") << u"second/prog"_s << u"@/plain"_s << u"second/prog"_s;
    // A word with a slash is taken as a path. There is no prog in the fixture's root, and the one
    // in second must not be found through PATH.
    QTest::newRow("slash: not searched on PATH") << u"./prog"_s << u"@/second"_s << QString();
    QTest::newRow("slash: absolute, PATH unset")
        << u"@/plain/data"_s << u"-"_s << u"@/plain/data"_s;
    QTest::newRow("slash: directory") << u"@/first/prog"_s << u"@/second"_s << QString();
    QTest::newRow("empty word") << QString() << u":@/second"_s << QString();
}

void TestCommandWords::findProgram()
{
    QFETCH(QString, word);
    QFETCH(QString, path);
    QFETCH(QString, found);
    const QString root = m_fixture.path();
    // An empty QString still gives a non-null pointer to an empty C string, so an empty PATH
    // reaches findProgram() differently from an unset one, which is passed as nullptr.
    const QByteArray pathValue = QString(path).replace(u'@', root).toUtf8();
    const std::optional<std::string> result =
        Befta::findProgram(QString(word).replace(u'@', root).toStdString(),
                           path == u"-"_s ? nullptr : pathValue.constData());
    QCOMPARE(result.has_value(), !found.isEmpty());
    if (result)
        QCOMPARE(QString::fromStdString(*result), found.replace(u'@', root));
}

QTEST_GUILESS_MAIN(TestCommandWords)
#include "test_commandwords.moc"
