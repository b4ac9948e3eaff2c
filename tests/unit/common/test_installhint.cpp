// SPDX-FileCopyrightText: 2026 The Befehlstafel authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "installhint.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

using namespace Qt::Literals::StringLiterals;

// The programs (installhint.cpp) and the adapters and scripts
// (installhint.sh) choose the same install commands for the same system.
class TestInstallHint : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void choosesBySystem_data();
    void choosesBySystem();
};

void TestInstallHint::choosesBySystem_data()
{
    // Paths are relative to a made-up system root. The expected text is the whole output, with its
    // indentation and line ends, since the C++ and the shell side are both compared with it.
    QTest::addColumn<QStringList>("files");
    QTest::addColumn<QString>("expected");
    const QString debian = u"    sudo apt-get install kde-cli-tools\n"_s;
    const QString pisi = u"    sudo pisi it kde-cli-tools\n"_s;
    QTest::newRow("Debian by its version file") << QStringList{u"etc/debian_version"_s} << debian;
    QTest::newRow("Debian by apt-get") << QStringList{u"usr/bin/apt-get"_s} << debian;
    QTest::newRow("Pisi Linux by its release file")
        << QStringList{u"etc/pisilinux-release"_s} << pisi;
    QTest::newRow("Pisi Linux by pisi") << QStringList{u"usr/bin/pisi"_s} << pisi;
    // Two signs of the same system must not give its command twice.
    QTest::newRow("Pisi Linux by both")
        << QStringList{u"etc/pisilinux-release"_s, u"usr/bin/pisi"_s} << pisi;
    // pisi built on a Debian, say: it cannot tell, so it names both.
    QTest::newRow("both systems' files")
        << QStringList{u"etc/debian_version"_s, u"usr/bin/pisi"_s} << debian + pisi;
    // With no sign at all the system is as unknown as with both, so both commands are named, the
    // Debian one first.
    QTest::newRow("neither") << QStringList{} << debian + pisi;
}

// Builds the system of the row in an empty directory, then puts the same question to the C++
// functions and to the shell function.
void TestInstallHint::choosesBySystem()
{
    QFETCH(QStringList, files);
    QFETCH(QString, expected);
    QTemporaryDir root;
    QVERIFY(root.isValid());
    for (const QString &file : files) {
        // The folder has to exist before the file can be created: for etc/debian_version this
        // makes etc. The files stay empty and not executable, so their mere presence has to be
        // enough.
        QVERIFY(QDir(root.path()).mkpath(QFileInfo(file).path()));
        QFile made(root.filePath(file));
        QVERIFY(made.open(QIODevice::WriteOnly));
    }
    const std::string rootPath = root.path().toStdString();

    const Befta::InstallHint::System system = Befta::InstallHint::detect(rootPath);
    QCOMPARE(QString::fromStdString(
                 Befta::InstallHint::commands(system, "kde-cli-tools", "kde-cli-tools")),
             expected);
    // With a slash at the end too.
    QCOMPARE(Befta::InstallHint::detect(rootPath + '/'), system);

    QProcess shell;
    // With -c, bash takes the first argument after the command as $0 and the next as $1: here the
    // script to source and the root. Passed this way, the paths need no quoting of their own. The
    // && turns a failed source into a non-zero exit code.
    shell.start(u"/bin/bash"_s,
                {u"-c"_s,
                 u"source \"$0\" && befta_install_hint kde-cli-tools kde-cli-tools \"$1\""_s,
                 QStringLiteral(BEFTA_INSTALL_HINT_SH), root.path()});
    QVERIFY(shell.waitForFinished());
    QCOMPARE(shell.exitCode(), 0);
    QCOMPARE(QString::fromUtf8(shell.readAllStandardOutput()), expected);
    QCOMPARE(shell.readAllStandardError(), QByteArray());
}

QTEST_GUILESS_MAIN(TestInstallHint)
#include "test_installhint.moc"
