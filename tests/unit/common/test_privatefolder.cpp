// SPDX-FileCopyrightText: 2026 The Befehlstafel authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "error.h"
#include "privatefolder.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <sys/stat.h>
#include <unistd.h>

using namespace Qt::Literals::StringLiterals;

// Each test that makes a folder does so in an inner block, so that the destructor runs at its
// closing brace and the checks below see what it left. All share one parent folder, and a test
// whose folder outlives the object removes it, so that the next one starts from an empty parent.
class TestPrivateFolder : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void emptyAndOwnWhileItLasts();
    void removedAfterwardsUnlessSomethingWasPutIn();
    void aFolderPutAtItsNameStays();
    void cannotBeMade();

private:
    QTemporaryDir m_parent;
};

void TestPrivateFolder::emptyAndOwnWhileItLasts()
{
    QVERIFY(m_parent.isValid());
    QString path;
    {
        const Befta::PrivateFolder folder(m_parent.path().toStdString());
        // Two at once in the same parent must not share a name.
        const Befta::PrivateFolder second(m_parent.path().toStdString());
        path = QString::fromStdString(folder.path());
        QVERIFY(path.startsWith(m_parent.path() + u"/befehlstafel-terminal."_s));
        QVERIFY(folder.path() != second.path());
        struct stat byName;
        struct stat byFd;
        // lstat() does not follow a link, so a link at this name would fail the folder check.
        QCOMPARE(::lstat(folder.path().c_str(), &byName), 0);
        QVERIFY(S_ISDIR(byName.st_mode));
        QCOMPARE(byName.st_mode & 07777, mode_t{0700});
        QCOMPARE(byName.st_uid, ::geteuid());
        QCOMPARE(::fstat(folder.fd(), &byFd), 0);
        // The same inode shows that the descriptor and the name lead to one folder.
        QCOMPARE(byFd.st_ino, byName.st_ino);
        QVERIFY(QDir(path).isEmpty(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden
                                   | QDir::System));
    }
    QVERIFY(!QFileInfo::exists(path));
    QVERIFY(QDir(m_parent.path()).isEmpty());
}

void TestPrivateFolder::removedAfterwardsUnlessSomethingWasPutIn()
{
    QString path;
    {
        const Befta::PrivateFolder folder(m_parent.path().toStdString());
        path = QString::fromStdString(folder.path());
        // Declared after the folder, the file is destroyed before it, so the text is written and
        // closed when the folder's destructor runs.
        QFile made(path + u"/notes"_s);
        QVERIFY(made.open(QIODevice::WriteOnly));
        made.write("kept");
    }
    // Nothing is lost: the folder stays with what the user put there.
    QFile kept(path + u"/notes"_s);
    QVERIFY(kept.open(QIODevice::ReadOnly));
    QCOMPARE(kept.readAll(), QByteArray("kept"));
    QVERIFY(QDir(path).removeRecursively());
}

void TestPrivateFolder::aFolderPutAtItsNameStays()
{
    QString path;
    {
        const Befta::PrivateFolder folder(m_parent.path().toStdString());
        path = QString::fromStdString(folder.path());
        // Someone renames it away and puts an empty folder of theirs there.
        QVERIFY(QDir().rename(path, path + u".away"_s));
        // The object's descriptor still refers to the renamed folder, while its name now leads to
        // this one. Being empty, it would not withstand an rmdir() by name.
        QVERIFY(QDir().mkdir(path));
    }
    QVERIFY(QFileInfo(path).isDir());
    QVERIFY(QFileInfo(path + u".away"_s).isDir());
    // rmdir() takes only empty folders, so this also shows that nothing was put into either.
    QVERIFY(QDir().rmdir(path) && QDir().rmdir(path + u".away"_s));
}

void TestPrivateFolder::cannotBeMade()
{
    const std::string parent = m_parent.path().toStdString() + "/missing";
    try {
        const Befta::PrivateFolder folder(parent);
        QFAIL("no error for a parent that does not exist");
    } catch (const Befta::Error &error) {
        // The message names the parent and ends with the system's text for ENOENT.
        QCOMPARE(QString::fromUtf8(error.what()), u"Cannot create a working folder in "_s
                                                      + QString::fromStdString(parent)
                                                      + u": No such file or directory"_s);
    }
}

QTEST_GUILESS_MAIN(TestPrivateFolder)
#include "test_privatefolder.moc"
