// SPDX-FileCopyrightText: 2026 The Befehlstafel authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "pathtrust.h"
#include "privilege.h"
#include "uniquefd.h"

#include <QTest>

#include <fcntl.h>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

using namespace Qt::Literals::StringLiterals;

namespace {

// Entries given to this id count as another user's. Only root can hand them over, so the id is
// used only behind a check of realRoot().
constexpr uid_t Other = 4242;

// One layout below /tmp/pt for every row; the entries of another user exist
// only when the test runs as the machine's root.
void makeLayout()
{
    // An earlier run that broke off may have left its layout, and mkdir() and O_EXCL both fail on
    // an entry that exists.
    std::filesystem::remove_all("/tmp/pt");
    const auto folder = [](const char *path, mode_t mode) {
        QCOMPARE(::mkdir(path, mode), 0);
        // The umask cuts the mode given to mkdir(): under 022 a folder asked for with 0777 comes
        // out as 0755. chmod() sets the bits exactly, the sticky one too.
        QCOMPARE(::chmod(path, mode), 0);
    };
    const auto file = [](const char *path, mode_t mode) {
        const Befta::UniqueFd fd(::open(path, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600));
        QVERIFY(fd.valid());
        QCOMPARE(::fchmod(fd.get(), mode), 0);
    };
    const auto link = [](const char *target, const char *path) {
        QCOMPARE(::symlink(target, path), 0);
    };
    folder("/tmp/pt", 0755);
    file("/tmp/pt/program", 0755);
    file("/tmp/pt/shared", 0775);
    folder("/tmp/pt/open", 0777);
    folder("/tmp/pt/sticky", 01777);
    folder("/tmp/pt/with blank", 0755);
    folder("/tmp/pt/a", 0755);
    file("/tmp/pt/a/program", 0755);
    // A relative target counts from the link's own folder, so this leads to /tmp/pt/a/b, which is
    // not created.
    link("a/b", "/tmp/pt/down");
    link("with blank", "/tmp/pt/via");
    link("sticky", "/tmp/pt/plainlink");
    // It names itself, so following it never arrives and the kernel gives up with ELOOP.
    link("loop", "/tmp/pt/loop");
    link("/usr", "/tmp/pt/sticky/own");
    if (!Privilege::realRoot())
        return;
    // As another user would plant them.
    link("/", "/tmp/pt/sticky/theirs");
    // lchown() changes the link itself; chown() would follow it and give away "/".
    QCOMPARE(::lchown("/tmp/pt/sticky/theirs", Other, Other), 0);
    folder("/tmp/pt/mallory", 0755);
    folder("/tmp/pt/mallory/tmp", 01777);
    // Only the outer folder changes hands; the sticky tmp in it stays the test user's. The owner
    // of the outer folder can still rename tmp and put another in its place.
    QCOMPARE(::chown("/tmp/pt/mallory", Other, Other), 0);
    link("mallory/tmp", "/tmp/pt/tmp");
    file("/tmp/pt/theirs", 0755);
    QCOMPARE(::chown("/tmp/pt/theirs", Other, Other), 0);
}

} // namespace

// Both tables ask about one layout, made once before the first test and only read afterwards. Rows
// marked needsRoot rely on entries that makeLayout() leaves out without root, so they are skipped
// then.
class TestPathTrust : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { makeLayout(); }
    void cleanupTestCase() { std::filesystem::remove_all("/tmp/pt"); }

    // Which entry another user could change on the way to the path, for the
    // test's own user; "-" for none.
    void changeableEntry_data()
    {
        QTest::addColumn<QByteArray>("path");
        QTest::addColumn<QByteArray>("entry");
        QTest::addColumn<bool>("needsRoot");
        const auto row = [](const char *tag, const char *path, const char *entry,
                            bool needsRoot = false) {
            QTest::newRow(tag) << QByteArray(path) << QByteArray(entry) << needsRoot;
        };
        row("root's all the way", "/usr/bin/env", "-");
        row("relative: looked up on PATH", "bin/sh", "-");
        row("missing in a folder only root may write", "/usr/pt-nothing/x", "-");
        // The sticky bit keeps others from replacing an entry, not from making one that is
        // missing, so the folder itself is named.
        row("missing in a sticky shared folder", "/tmp/pt-nothing", "/tmp");
        row("the user's own program", "/tmp/pt/program", "-");
        row("group-writable program", "/tmp/pt/shared", "/tmp/pt/shared");
        row("folder all may write", "/tmp/pt/open/x", "/tmp/pt/open");
        row("sticky shared folder", "/tmp/pt/sticky", "-");
        row("the user's link in a sticky folder", "/tmp/pt/sticky/own/bin/env", "-");
        row(".. after a link", "/tmp/pt/down/../program", "-");
        row("link loop", "/tmp/pt/loop/x", "/tmp/pt/loop");
        // The link leads to "/", where others cannot make pt-x, so the link alone is to blame.
        row("another user's link in a sticky folder, rest missing", "/tmp/pt/sticky/theirs/pt-x",
            "/tmp/pt/sticky/theirs", true);
        row("another user's program", "/tmp/pt/theirs", "/tmp/pt/theirs", true);
        // The way is tmp, then mallory/tmp, then x; mallory is the entry that belongs to somebody
        // else.
        row("through another user's folder", "/tmp/pt/tmp/x", "/tmp/pt/mallory", true);
    }

    void changeableEntry()
    {
        QFETCH(QByteArray, path);
        QFETCH(QByteArray, entry);
        QFETCH(bool, needsRoot);
        if (needsRoot && !Privilege::realRoot())
            QSKIP("only root can give entries to another user");
        const auto found = Befta::changeableEntry(path.toStdString(), ::geteuid());
        QCOMPARE(QByteArray::fromStdString(found.value_or("-")), entry);
        // The yes-or-no form has to agree with the search on every row.
        QCOMPARE(Befta::othersCanChange(path.toStdString(), ::geteuid()), entry != "-");
    }

    // Root alone: what a front-end that asks for the root password needs.
    void onlyRoot()
    {
        QVERIFY(!Befta::changeableEntry("/bin/sh", 0));
        // To root, an ordinary user is another user too: /tmp/pt is theirs and comes before the
        // program on the way. Run as root, the layout is root's own and there is nothing to find.
        if (::geteuid() != 0)
            QCOMPARE(Befta::changeableEntry("/tmp/pt/program", 0).value_or("-"), "/tmp/pt");
    }

    void holdingFolder_data()
    {
        QTest::addColumn<QByteArray>("path");
        QTest::addColumn<bool>("safe");
        QTest::addColumn<bool>("needsRoot");
        const auto row = [](const char *tag, const char *path, bool safe, bool needsRoot = false) {
            QTest::newRow(tag) << QByteArray(path) << safe << needsRoot;
        };
        row("/tmp", "/tmp/PiSi-Skript.sh", true);
        row("the user's own folder", "/tmp/pt/x", true);
        row("sticky shared folder", "/tmp/pt/sticky/x", true);
        row("root's link to a sticky folder", "/tmp/pt/plainlink/x", true);
        row("folder all may write, no sticky bit", "/tmp/pt/open/x", false);
        row("a blank in the name", "/tmp/pt/with blank/x", false);
        // The link's name has no blank, but it leads to "with blank", so the resolved path counts
        // as well as the given one.
        row("a blank in the real path only", "/tmp/pt/via/x", false);
        row("a file", "/tmp/pt/program/x", false);
        row("missing", "/tmp/pt/nothing/x", false);
        row("relative", "pt/x", false);
        row("a link through another user's folder", "/tmp/pt/tmp/x", false, true);
        // This ends in /tmp, which the first row accepts; the other user's link on the way makes
        // the difference.
        row("another user's link", "/tmp/pt/sticky/theirs/tmp/x", false, true);
    }

    void holdingFolder()
    {
        QFETCH(QByteArray, path);
        QFETCH(bool, safe);
        QFETCH(bool, needsRoot);
        if (needsRoot && !Privilege::realRoot())
            QSKIP("only root can give entries to another user");
        QCOMPARE(Befta::holdingFolderIsSafe(path.constData()), safe);
    }
};

QTEST_GUILESS_MAIN(TestPathTrust)
#include "test_pathtrust.moc"
