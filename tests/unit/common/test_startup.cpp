// SPDX-FileCopyrightText: 2026 The Befehlstafel authors
// SPDX-License-Identifier: GPL-3.0-or-later

// Root's environment at start: what could load code from elsewhere goes,
// PATH keeps only what nobody but root can change.
#include "privilege.h"
#include "startup.h"

#include <QTest>

#include <filesystem>

#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr uid_t Nobody = 65534;
constexpr uid_t Stranger = 4242;

// Bash exports a function under a name such as BASH_FUNC_sudo%%, so this one would take the place
// of the sudo command in a bash started later.
const char *const Cleared[] = {
    "QT_PLUGIN_PATH",    "QT_QPA_PLATFORM_PLUGIN_PATH",
    "QT_STYLE_OVERRIDE", "QT_QPA_PLATFORMTHEME",
    "LD_LIBRARY_PATH",   "LD_PRELOAD",
    "BASH_ENV",          "BASH_FUNC_sudo%%",
    "PYTHONPATH",        "XDG_CONFIG_HOME",
    "XDG_DATA_DIRS",
};
const char *const Kept[] = {"DISPLAY", "LANG", "HOME", "XDG_RUNTIME_DIR", "QT_QPA_PLATFORM"};

void setAll()
{
    for (const char *name : Cleared)
        qputenv(name, "/tmp/st-elsewhere");
    for (const char *name : Kept)
        qputenv(name, "kept");
}

} // namespace

// The tests change this process's own environment and do not restore it, so each sets the
// variables it checks.
class TestStartup : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void rootsEnvironment()
    {
        if (::geteuid() != 0)
            QSKIP("only as root");
        setAll();
        qputenv("PATH", "/usr/bin");
        Befta::clearRootsEnvironment();
        for (const char *name : Cleared)
            QVERIFY2(!qEnvironmentVariableIsSet(name), name);
        for (const char *name : Kept)
            QCOMPARE(qgetenv(name), QByteArray("kept"));
        QCOMPARE(qgetenv("PATH"), QByteArray("/usr/bin"));
    }

    // Of root's PATH only the absolute entries that nobody else can change
    // stay, in their order.
    void rootsPath()
    {
        if (::geteuid() != 0)
            QSKIP("only as root");
        // create_directories returns false for a folder that already exists, so leftovers of an
        // earlier run would fail the check below.
        std::filesystem::remove_all("/tmp/st");
        for (const char *folder : {"/tmp/st/shared", "/tmp/st/own", "/tmp/st/strangers"})
            QVERIFY(std::filesystem::create_directories(folder));
        // The umask limits the mode of a new folder; chmod sets it exactly.
        QCOMPARE(::chmod("/tmp/st/shared", 0777), 0);
        QCOMPARE(::chmod("/tmp/st/own", 0755), 0);
        // To be dropped: the folder all may write, the relative entry, and the empty one between
        // the two colons, which stands for the current folder. The missing folder stays.
        QByteArray path = "/tmp/st/shared:/usr/bin:relative::/tmp/st/own:/tmp/st/missing";
        QByteArray expected = "/usr/bin:/tmp/st/own:/tmp/st/missing";
        // Root of a user namespace may have no such id to give a folder to. The entry joins path
        // but not expected, since it must vanish.
        if (Privilege::realRoot()) {
            QCOMPARE(::chown("/tmp/st/strangers", Stranger, Stranger), 0);
            path += ":/tmp/st/strangers";
        }
        qputenv("PATH", path);
        Befta::clearRootsEnvironment();
        QCOMPARE(qgetenv("PATH"), expected);
    }

    // Not as root, nothing is taken away.
    void userKeepsAll()
    {
        if (!Privilege::realRoot())
            QSKIP("only root can act as another user");
        setAll();
        qputenv("PATH", "relative:/tmp/st-shared");
        // The lambda's result is a count of differences: one for PATH and one for each of the
        // eleven cleared names. It is twelve at most, so it cannot reach the 100 passed last.
        const int changed = Privilege::asUser(
            Nobody,
            [] {
                Befta::clearRootsEnvironment();
                int found = qgetenv("PATH") == "relative:/tmp/st-shared" ? 0 : 1;
                for (const char *name : Cleared)
                    found += qgetenv(name) != "/tmp/st-elsewhere";
                return found;
            },
            100);
        QCOMPARE(changed, 0);
    }
};

QTEST_GUILESS_MAIN(TestStartup)
#include "test_startup.moc"
