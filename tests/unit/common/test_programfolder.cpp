// SPDX-FileCopyrightText: 2026 The Befehlstafel authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "programfolder.h"

#include <QtTest>

#include <unistd.h>

// Checks programFolder() for the test's own folder and, through links in /tmp, for a missing link,
// a target without a slash and a very long target.
class TestProgramFolder : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void ownFolder()
    {
        const QString own = QDir(QCoreApplication::applicationDirPath()).canonicalPath() + u'/';
        QCOMPARE(QString::fromStdString(Befta::programFolder()), own);
    }

    void unreadableOrWithoutFolder()
    {
        QCOMPARE(Befta::programFolder("/tmp/pf-no-link"), std::string());
        QCOMPARE(::symlink("Rootschleuse", "/tmp/pf-bare-name"), 0);
        QCOMPARE(Befta::programFolder("/tmp/pf-bare-name"), std::string());
    }

    // A target longer than the first guess of its length is not cut.
    void longTargetIsReadWhole()
    {
        // The folder has 1 + 200 + 1 + 3000 + 1 = 3203 characters, the whole target 3215. A
        // symlink's target need not exist, so the long names are stored as plain text.
        const std::string folder = "/" + std::string(200, 'x') + "/" + std::string(3000, 'y') + "/";
        QCOMPARE(::symlink((folder + "Rootschleuse").c_str(), "/tmp/pf-long-link"), 0);
        QCOMPARE(Befta::programFolder("/tmp/pf-long-link"), folder);
    }
};

QTEST_GUILESS_MAIN(TestProgramFolder)
#include "test_programfolder.moc"
