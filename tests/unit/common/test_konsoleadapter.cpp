// SPDX-FileCopyrightText: 2026 The Befehlstafel authors
// SPDX-License-Identifier: GPL-3.0-or-later

// The adapter beside the program goes first on PATH, but never as an entry
// that is relative or that a ':' splits in two.
#include "konsoleadapter.h"

#include <QTest>

#include <filesystem>
#include <fstream>

#include <unistd.h>

namespace {

// A program folder at FOLDER with an executable terminal/konsole, and a link
// that stands for /proc/self/exe of a program in it.
void layOut(const std::string &folder)
{
    std::filesystem::create_directories(folder + "/terminal");
    std::ofstream(folder + "/terminal/konsole") << "#!/bin/sh\n";
    std::filesystem::permissions(folder + "/terminal/konsole", std::filesystem::perms(0755));
    ::unlink("/tmp/exe");
    QCOMPARE(::symlink((folder + "/Befehlstafel").c_str(), "/tmp/exe"), 0);
}

} // namespace

class TestKonsoleAdapter : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void cleanup() { std::filesystem::remove_all("/tmp/programs"); }

    void putFirst_data()
    {
        QTest::addColumn<QByteArray>("path");
        QTest::addColumn<QByteArray>("expected");
        QTest::newRow("prepended") << QByteArray("/usr/bin:/bin")
                                   << QByteArray("/tmp/programs/a b/terminal:/usr/bin:/bin");
        QTest::newRow("empty PATH gains no empty entry")
            << QByteArray() << QByteArray("/tmp/programs/a b/terminal");
        QTest::newRow("already first") << QByteArray("/tmp/programs/a b/terminal:/bin")
                                       << QByteArray("/tmp/programs/a b/terminal:/bin");
    }
    void putFirst()
    {
        QFETCH(QByteArray, path);
        QFETCH(QByteArray, expected);
        layOut("/tmp/programs/a b");
        qputenv("PATH", path);
        Befta::useKonsoleAdapter("/tmp/exe");
        QCOMPARE(qgetenv("PATH"), expected);
    }

    // "/tmp/programs/Befta:v1.4/terminal" on PATH would be the entries
    // "/tmp/programs/Befta" and "v1.4/terminal", the latter looked up in
    // the working folder, where anybody may have put a konsole.
    void colonInFolder()
    {
        layOut("/tmp/programs/Befta:v1.4");
        qputenv("PATH", "/usr/bin:/bin");
        Befta::useKonsoleAdapter("/tmp/exe");
        QCOMPARE(qgetenv("PATH"), QByteArray("/usr/bin:/bin"));
    }
};

QTEST_MAIN(TestKonsoleAdapter)
#include "test_konsoleadapter.moc"
