// SPDX-FileCopyrightText: 2026 The Befehlstafel authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "dialogs.h"
#include "errorreport.h"
#include "fakedialogs.h"
#include "privilege.h"
#include "programfolder.h"
#include "rootstarter.h"
#include "scriptfiles.h"
#include "standin.h"
#include "startscript.h"
#include "texts.h"
#include "uniquefd.h"

#include <QCoreApplication>
#include <QDir>
#include <QTest>

#include <filesystem>
#include <functional>
#include <memory>
#include <spawn.h>
#include <utility>

using namespace Qt::Literals::StringLiterals;

// The test links with posix_spawn wrapped (see CMakeLists.txt), so that a
// row can change /tmp right after the chmod step has started.
namespace {
std::function<void()> g_afterSpawn;
} // namespace
extern "C" int __real_posix_spawn(pid_t *, const char *, const posix_spawn_file_actions_t *,
                                  const posix_spawnattr_t *, char *const[], char *const[]);
extern "C" int __wrap_posix_spawn(pid_t *pid, const char *path,
                                  const posix_spawn_file_actions_t *actions,
                                  const posix_spawnattr_t *attributes, char *const argv[],
                                  char *const envp[])
{
    const int result = __real_posix_spawn(pid, path, actions, attributes, argv, envp);
    if (const auto action = std::exchange(g_afterSpawn, nullptr))
        action();
    return result;
}

namespace {

constexpr char Script[] = "/tmp/KDESU-PiSi-Skript.sh";
constexpr char Continued[] = "/tmp/rs-weiter";
constexpr char Victim[] = "/tmp/rs-opfer";
// A kdesu for FormCreate to find, so that runs as nobody start the script:
// root's, as a kdesu must be.
constexpr char Kdesu[] = "/bin/sh";
// A script in good order from an earlier install in another folder.
const std::string OldContent = Rootschleuse::Startskript::text("/opt/rs-alt/");
const QString Message =
    u"KDESU-PiSi-Skript.sh kann nicht anlegen werden! Bitte Verzeichnisse und Rechte prüfen!"_s;
// Where the KDE 4 path leads straight to KDE Frameworks' kdesu.
constexpr char FrameworksKdesu[] = "/tmp/rs-frameworks/kf6/kdesu";

// What the stand-in konsole does besides recording, and runs nothing. The
// chmod step is not waited for, so it holds on until the test says go; had
// FormCreate waited for it, the record "chmod fertig" would come first. The
// script run is waited for, so "skript fertig" is there when FormCreate is done. It
// waits to see the chmod step before it records, so a swapped order shows.
constexpr char KonsoleBehaviour[] = R"(log=$BEFTA_LOG/konsole.log
if [ "$3" = chmod ]; then
    record konsole "$@"
    i=0; while [ ! -e /tmp/rs-weiter ] && [ $i -lt 200 ]; do sleep 0.05; i=$((i+1)); done
    record konsole 'chmod fertig'
else
    i=0; while ! grep -q chmod "$log" 2>/dev/null && [ $i -lt 100 ]; do sleep 0.05; i=$((i+1)); done
    record konsole "$@"
    sleep 0.3
    record konsole 'skript fertig'
    exit "${RS_SCRIPT_STATUS:-0}"
fi
)";

// What the dialogs showed as messages, the texts only.
QStringList messages(const FakeDialogs &dialogs)
{
    QStringList result;
    for (const QString &entry : dialogs.shown)
        if (entry.startsWith(u"message||"))
            result << entry.mid(9);
    return result;
}

// How FormCreate ended; small numbers, so a child can pass it as exit code.
enum Outcome {
    Ended = 0,
    MessageEnded,
    KdesuMessage,
    UntrustedKdesuMessage, // the kdesu message, naming expectedUntrusted
    FrameworksMessage,     // the KDE 4 path leads to FrameworksKdesu
    ChainMessage,          // the start script's run ended with expectedStatus
    Returned,
    Error,
    OtherOutcome,
    NoSwitch
};
std::optional<std::string> expectedUntrusted;
int expectedStatus = 0;

Outcome formCreate(TFormKDESU &form)
{
    FakeDialogs dialogs;
    Outcome outcome = Returned;
    try {
        form.FormCreate(&form);
    } catch (const ProgramEnded &) {
        const QStringList shown = messages(dialogs);
        const auto kdesuMessage = [](const std::optional<std::string> &untrusted) {
            return QStringList{QString::fromStdString(
                Rootschleuse::Texts::kdesuMissing(Befta::programFolder(), untrusted))};
        };
        const QStringList frameworks = {QString::fromStdString(
            Rootschleuse::Texts::kdesuOfFrameworks(Befta::programFolder(), FrameworksKdesu))};
        const QStringList chain = {
            QString::fromStdString(Rootschleuse::Texts::chainFailed(expectedStatus))};
        outcome = shown.isEmpty()                 ? Ended
                  : shown == QStringList{Message} ? MessageEnded
                  : shown == kdesuMessage({})     ? KdesuMessage
                  : expectedUntrusted && shown == kdesuMessage(expectedUntrusted)
                      ? UntrustedKdesuMessage
                  : shown == frameworks ? FrameworksMessage
                  : shown == chain      ? ChainMessage
                                        : OtherOutcome;
    } catch (const std::exception &) {
        outcome = Error;
    }
    return outcome;
}

// FormCreate in a child that has become nobody; for files only root can
// prepare.
Outcome formCreateAsNobody(TFormKDESU &form)
{
    const auto run = [&form] { return int(formCreate(form)); };
    const int outcome = Privilege::asUser(65534, run, NoSwitch);
    return outcome < 0 ? OtherOutcome : static_cast<Outcome>(outcome);
}

// Layouts below KeptRoot for a kept script's line 10; each returns the
// folder (with its trailing "/") that the script names.
constexpr char KeptRoot[] = "/tmp/rs-kept";

std::string keptFolder(const std::string &name, mode_t mode, uid_t owner)
{
    const std::string path = std::string(KeptRoot) + '/' + name;
    if (::mkdir(path.c_str(), 0700) != 0 || ::chown(path.c_str(), owner, owner) != 0
        || ::chmod(path.c_str(), mode) != 0)
        QTest::qFail(("cannot prepare " + path).c_str(), __FILE__, __LINE__);
    return path + '/';
}

std::string keptProgram(const std::string &folder, mode_t mode, uid_t owner)
{
    Files::create(folder + "Befehlstafel", "#!/bin/sh\n", mode);
    if (::chown((folder + "Befehlstafel").c_str(), owner, owner) != 0)
        QTest::qFail("cannot prepare the program", __FILE__, __LINE__);
    return folder;
}

std::string keptLink(const std::string &name, const std::string &target)
{
    const std::string path = std::string(KeptRoot) + '/' + name;
    if (::symlink(target.c_str(), path.c_str()) != 0)
        QTest::qFail("cannot prepare the link", __FILE__, __LINE__);
    return path + '/';
}

void keptBase(mode_t mode = 0755)
{
    if (::mkdir(KeptRoot, mode) != 0 || ::chmod(KeptRoot, mode) != 0)
        QTest::qFail("cannot prepare the base", __FILE__, __LINE__);
}

constexpr uid_t Other = 4242;

struct KeptLayout
{
    const char *name;
    std::string (*prepare)(uid_t runner);
    bool asNobody;
    int result; // an Expect value
    bool scriptOfRoot = false;
    // The kept script's text for the folder; nothing: the program's own.
    std::string (*script)(const std::string &folder) = nullptr;
    mode_t scriptMode = 0755;
};

std::string rootsProgram(uid_t = 0)
{
    keptBase();
    return keptProgram(keptFolder("ok", 0755, 0), 0755, 0);
}

// Results, as TestFormCreate::Result (checked below it); the table comes
// before that class.
namespace Expect {
constexpr int Rewritten = 0, Kept = 1, Refused = 2;
} // namespace Expect

const KeptLayout keptLayouts[] = {
    {"root's folder and program",
     [](uid_t) {
         keptBase();
         return keptProgram(keptFolder("ok", 0755, 0), 0755, 0);
     },
     false, Expect::Kept},
    {"another user's folder",
     [](uid_t) {
         keptBase();
         return keptProgram(keptFolder("theirs", 0755, Other), 0755, Other);
     },
     false, Expect::Rewritten},
    {"another user's folder, named with quotes and blanks",
     [](uid_t) {
         keptBase();
         return keptProgram(keptFolder("it's a 'x'", 0755, Other), 0755, Other);
     },
     false, Expect::Rewritten},
    // Kept as an executable copy first, and judged all the same.
    {"another user's folder, script without execute bits",
     [](uid_t) {
         keptBase();
         return keptProgram(keptFolder("theirs", 0755, Other), 0755, Other);
     },
     false, Expect::Rewritten, false, nullptr, 0644},
    {"another user's program in root's folder",
     [](uid_t) {
         keptBase();
         return keptProgram(keptFolder("ok", 0755, 0), 0755, Other);
     },
     false, Expect::Rewritten},
    {"group-writable program",
     [](uid_t) {
         keptBase();
         return keptProgram(keptFolder("ok", 0755, 0), 0775, 0);
     },
     false, Expect::Rewritten},
    {"folder all may write, no sticky bit",
     [](uid_t) {
         keptBase();
         return keptProgram(keptFolder("open", 0777, 0), 0755, 0);
     },
     false, Expect::Rewritten},
    {"sticky shared folder, root's program",
     [](uid_t) {
         keptBase();
         return keptProgram(keptFolder("sticky", 01777, 0), 0755, 0);
     },
     false, Expect::Kept},
    {"no program in root's folder",
     [](uid_t) {
         keptBase();
         return keptFolder("ok", 0755, 0);
     },
     false, Expect::Kept},
    {"missing folder in a shared folder",
     [](uid_t) {
         keptBase(01777);
         return std::string(KeptRoot) + "/gone/";
     },
     false, Expect::Rewritten},
    {"link in another user's folder to root's program",
     [](uid_t) {
         keptBase();
         keptProgram(keptFolder("ok", 0755, 0), 0755, 0);
         const std::string theirs = keptFolder("theirs", 0755, 0);
         if (::symlink("../ok/Befehlstafel", (theirs + "Befehlstafel").c_str()) != 0
             || ::chown((theirs).c_str(), Other, Other) != 0)
             QTest::qFail("cannot prepare the link", __FILE__, __LINE__);
         return theirs;
     },
     false, Expect::Rewritten},
    {"root's link to root's folder",
     [](uid_t) {
         keptBase();
         keptProgram(keptFolder("ok", 0755, 0), 0755, 0);
         return keptLink("via", "ok");
     },
     false, Expect::Kept},
    {"root's link to another user's folder",
     [](uid_t) {
         keptBase();
         keptFolder("ok", 0755, 0);
         keptProgram(keptFolder("theirs", 0755, Other), 0755, Other);
         return keptLink("via", std::string(KeptRoot) + "/ok/../theirs");
     },
     false, Expect::Rewritten},
    // Only the program's own eleven lines are kept, even naming root's
    // folder: anything else might run something other than what it names.
    {"line 10 in another form", rootsProgram, false, Expect::Rewritten, false,
     [](const std::string &folder) {
         return "#!/bin/bash\n\n\n\n\n\n\n\n\nexec " + folder + "Befehlstafel\nexit 0\n";
     }},
    {"cut short", rootsProgram, false, Expect::Rewritten, false,
     [](const std::string &folder) {
         const std::string whole = Rootschleuse::Startskript::text(folder);
         return whole.substr(0, whole.size() - 4);
     }},
    {"empty", rootsProgram, false, Expect::Rewritten, false,
     [](const std::string &) { return std::string(); }},
    {"one line more", rootsProgram, false, Expect::Rewritten, false,
     [](const std::string &folder) { return Rootschleuse::Startskript::text(folder) + "echo\n"; }},
    // Line 10 of a folder with a line feed does not parse: the folder, once
    // the user's, is now another user's.
    {"a line feed in the folder, now another user's",
     [](uid_t) {
         keptBase(01777);
         return keptProgram(keptFolder("befta\ntest", 0755, Other), 0755, Other);
     },
     false, Expect::Rewritten},
    // The named folder is gone; another user's link in the sticky folder
    // leads to "/", where the rest is missing, and can be turned later.
    {"another user's link in a sticky folder",
     [](uid_t) {
         keptBase(01777);
         const std::string link = std::string(KeptRoot) + "/gone";
         if (::symlink("/", link.c_str()) != 0 || ::lchown(link.c_str(), Other, Other) != 0)
             QTest::qFail("cannot prepare the link", __FILE__, __LINE__);
         return link + "/rs-nichts/";
     },
     false, Expect::Rewritten},
    {"root's link in a sticky folder",
     [](uid_t) {
         keptBase(01777);
         keptProgram(keptFolder("ok", 0755, 0), 0755, 0);
         return keptLink("via", "ok");
     },
     false, Expect::Kept},
    {"the user's own folder, as nobody",
     [](uid_t runner) {
         keptBase();
         return keptProgram(keptFolder("own", 0755, runner), 0755, runner);
     },
     true, Expect::Kept},
    {"another user's folder, as nobody",
     [](uid_t) {
         keptBase();
         return keptProgram(keptFolder("theirs", 0755, Other), 0755, Other);
     },
     true, Expect::Rewritten},
    {"root's script naming another user's folder, as nobody",
     [](uid_t) {
         keptBase();
         return keptProgram(keptFolder("theirs", 0755, Other), 0755, Other);
     },
     true, Expect::Refused, true},
};

std::string ownFolder()
{
    return (QDir(QCoreApplication::applicationDirPath()).canonicalPath() + u'/').toStdString();
}

std::unique_ptr<StandIn> konsole;

// The stand-in konsole's records, each as [word] per argument.
QByteArrayList logged()
{
    QByteArrayList lines;
    for (const QStringList &call : konsole->calls()) {
        QByteArray line;
        for (const QString &word : call)
            line += '[' + word.toUtf8() + ']';
        lines << line;
    }
    return lines;
}

} // namespace

class TestFormCreate : public QObject
{
    Q_OBJECT

public:
    enum Setup {
        Missing,
        Own,
        Root,
        Foreign,
        Symlink,
        Hardlink,
        EmptyFolder,
        NonEmptyFolder,
        Fifo
    };
    // ContentKept: the text stays, in a file made anew.
    enum Result { Written, Kept, Refused, ContentKept };
    Q_ENUM(Setup)
    Q_ENUM(Result)

private:
    TFormKDESU m_form;
    QByteArray m_path;

private Q_SLOTS:
    void initTestCase()
    {
        m_path = qgetenv("PATH");
        konsole = std::make_unique<StandIn>(u"konsole"_s, KonsoleBehaviour, u"/tmp/rs-bin"_s,
                                            StandIn::Recording::ByBehaviour);
        KdesuCheckedPath = Kdesu;
        QCOMPARE(::mkdir("/tmp/rs-leer", 0755), 0);
    }

    void init()
    {
        qputenv("PATH", "/tmp/rs-bin:/usr/bin:/bin");
        konsole->clear();
        for (const char *path : {Script, Continued, Victim})
            ::unlink(path);
        QVERIFY(QDir(QString::fromLatin1(Script)).removeRecursively());
    }

    void cleanupTestCase()
    {
        konsole.reset();
        qputenv("PATH", m_path);
        KdesuCheckedPath = Rootschleuse::Startskript::KdesuPath;
    }

    void check_data()
    {
        QTest::addColumn<Setup>("layout");
        QTest::addColumn<int>("mode");
        QTest::addColumn<bool>("asNobody");
        QTest::addColumn<Result>("result");
        QTest::addColumn<int>("modeAfter");

        QTest::newRow("absent") << Missing << 0 << false << Written << 0755;
        QTest::newRow("own 0755") << Own << 0755 << false << Kept << 0755;
        QTest::newRow("own 0775") << Own << 0775 << false << Written << 0755;
        QTest::newRow("own 0757") << Own << 0757 << false << Written << 0755;
        // A script of ours that cannot be run keeps its text, and is
        // executable before anything runs it.
        QTest::newRow("own 0644") << Own << 0644 << false << ContentKept << 0755;
        QTest::newRow("own 0400") << Own << 0400 << false << ContentKept << 0755;
        QTest::newRow("root 0755, nobody") << Root << 0755 << true << Kept << 0755;
        QTest::newRow("root 0600, nobody") << Root << 0600 << true << Refused << 0600;
        // Root's script stays as it is: its mode is no normal user's to change.
        QTest::newRow("root 0644, nobody") << Root << 0644 << true << Kept << 0644;
        QTest::newRow("foreign, root") << Foreign << 0755 << false << Written << 0755;
        QTest::newRow("foreign, nobody") << Foreign << 0755 << true << Refused << 0755;
        QTest::newRow("symlink") << Symlink << 0755 << false << Written << 0755;
        QTest::newRow("hardlink") << Hardlink << 0755 << false << Written << 0755;
        QTest::newRow("empty folder") << EmptyFolder << 0755 << false << Written << 0755;
        QTest::newRow("full folder") << NonEmptyFolder << 0755 << false << Refused << 0755;
        QTest::newRow("fifo") << Fifo << 0644 << false << Written << 0755;
    }

    void check()
    {
        QFETCH(Setup, layout);
        QFETCH(int, mode);
        QFETCH(bool, asNobody);
        QFETCH(Result, result);
        QFETCH(int, modeAfter);
        if ((asNobody || layout == Root || layout == Foreign) && !Privilege::realRoot())
            QSKIP("only root can prepare this");

        const auto m = static_cast<mode_t>(mode);
        switch (layout) {
        case Missing:
            break;
        case Own:
        case Root:
            Files::create(Script, OldContent, m);
            break;
        case Foreign:
            Files::create(Script, OldContent, m);
            QCOMPARE(::chown(Script, 4242, 4242), 0);
            break;
        case Symlink:
            Files::create(Victim, OldContent, m);
            QCOMPARE(::symlink(Victim, Script), 0);
            break;
        case Hardlink:
            Files::create(Victim, OldContent, m);
            QCOMPARE(::link(Victim, Script), 0);
            break;
        case NonEmptyFolder:
        case EmptyFolder:
            QCOMPARE(::mkdir(Script, m), 0);
            if (layout == NonEmptyFolder)
                Files::create(std::string(Script) + "/inhalt", OldContent, 0644);
            break;
        case Fifo:
            QCOMPARE(::mkfifo(Script, m), 0);
            break;
        }
        const struct stat before = Files::entry(Script);

        const Outcome outcome = asNobody ? formCreateAsNobody(m_form) : formCreate(m_form);

        const struct stat after = Files::entry(Script);
        if (result == Refused) {
            QCOMPARE(outcome, MessageEnded);
            QCOMPARE(after.st_ino, before.st_ino);
            QCOMPARE(after.st_mode, before.st_mode);
            QCOMPARE(logged(), QByteArrayList());
            return;
        }
        QCOMPARE(outcome, Ended);
        // A run as nobody sets Vorhanden in its child; the entry shows the outcome.
        if (!asNobody)
            QCOMPARE(Vorhanden, result == Kept || result == ContentKept);
        QVERIFY(S_ISREG(after.st_mode));
        QCOMPARE(after.st_mode & 07777, static_cast<mode_t>(modeAfter));
        QCOMPARE(after.st_nlink, nlink_t(1));
        if (result == Kept) {
            QCOMPARE(after.st_ino, before.st_ino);
            QCOMPARE(FileReading::content(Script), QByteArray::fromStdString(OldContent));
        } else if (result == ContentKept) {
            QCOMPARE(after.st_uid, ::geteuid());
            QCOMPARE(FileReading::content(Script), QByteArray::fromStdString(OldContent));
        } else {
            QCOMPARE(after.st_uid, ::geteuid());
            QCOMPARE(FileReading::content(Script),
                     QByteArray::fromStdString(Rootschleuse::Startskript::text(ownFolder())));
        }
        if (layout == Symlink || layout == Hardlink) {
            QCOMPARE(FileReading::content(Victim), QByteArray::fromStdString(OldContent));
            QCOMPARE(Files::entry(Victim).st_mode & 07777, m);
        }

        // The chmod step first and not waited for, then the script run, waited for.
        const QByteArrayList expected = {
            "[--background-mode][-e][chmod][755][/tmp/KDESU-PiSi-Skript.sh]",
            "[--background-mode][-e][/tmp/./KDESU-PiSi-Skript.sh]",
            "[skript fertig]",
        };
        QCOMPARE(logged(), expected);
        Files::create(Continued, "", 0644);
        QTRY_COMPARE(logged().value(3), "[chmod fertig]");
    }

    // A normal user with nothing at the kdesu path that can be run gets the
    // message, with the script written and made executable but not run. Root
    // needs no kdesu.
    void withoutKdesu_data()
    {
        QTest::addColumn<QByteArray>("kdesu");
        QTest::addColumn<int>("outcome");
        QTest::addColumn<QByteArray>("untrusted");
        QTest::newRow("absent") << QByteArray("/tmp/rs-kein-kdesu") << int(KdesuMessage)
                                << QByteArray();
        QTest::newRow("not executable")
            << QByteArray("/tmp/rs-kdesu-0644") << int(KdesuMessage) << QByteArray();
        QTest::newRow("dangling link")
            << QByteArray("/tmp/rs-kdesu-leer") << int(KdesuMessage) << QByteArray();
        // Made by the test's user: root's when root runs it (as nobody), the
        // runner's own otherwise, and then it could ask for the password.
        const bool root = ::geteuid() == 0;
        const QByteArray link = "/tmp/rs-kdesu-link";
        QTest::newRow("link to root's program")
            << link << int(root ? Ended : UntrustedKdesuMessage) << (root ? QByteArray() : link);
        QTest::newRow("the user's own program")
            << QByteArray("/tmp/rs-kdesu-eigen") << int(UntrustedKdesuMessage)
            << QByteArray("/tmp/rs-kdesu-eigen");
        // KDE 4's habit, a link straight to today's kdesu: it would ask for
        // the password and then fail, so the user learns what to link.
        QTest::newRow("link to KDE Frameworks' kdesu")
            << QByteArray("/tmp/rs-kdesu-kf6")
            << int(root ? FrameworksMessage : UntrustedKdesuMessage)
            << (root ? QByteArray() : QByteArray("/tmp/rs-kdesu-kf6"));
    }

    void withoutKdesu()
    {
        QFETCH(QByteArray, kdesu);
        QFETCH(int, outcome);
        QFETCH(QByteArray, untrusted);
        for (const char *path : {"/tmp/rs-kdesu-0644", "/tmp/rs-kdesu-leer", "/tmp/rs-kdesu-link",
                                 "/tmp/rs-kdesu-eigen", "/tmp/rs-kdesu-kf6", FrameworksKdesu})
            ::unlink(path);
        ::rmdir("/tmp/rs-frameworks/kf6");
        ::rmdir("/tmp/rs-frameworks");
        QCOMPARE(::mkdir("/tmp/rs-frameworks", 0755), 0);
        QCOMPARE(::mkdir("/tmp/rs-frameworks/kf6", 0755), 0);
        Files::create(FrameworksKdesu, "#!/bin/sh\n", 0755);
        QCOMPARE(::symlink(FrameworksKdesu, "/tmp/rs-kdesu-kf6"), 0);
        Files::create("/tmp/rs-kdesu-0644", "#!/bin/sh\n", 0644);
        QCOMPARE(::symlink("/tmp/rs-nichts", "/tmp/rs-kdesu-leer"), 0);
        QCOMPARE(::symlink(Kdesu, "/tmp/rs-kdesu-link"), 0);
        Files::create("/tmp/rs-kdesu-eigen", "#!/bin/sh\n", 0755);
        KdesuCheckedPath = kdesu.constData();
        const bool root = ::geteuid() == 0;
        // Root of a user namespace can neither become a user nor take the
        // user's path itself.
        if (root && !Privilege::realRoot())
            QSKIP("needs the machine's root to run Rootschleuse as a user");
        if (root)
            QCOMPARE(::chown("/tmp/rs-kdesu-eigen", 65534, 65534), 0);
        expectedUntrusted.reset();
        if (!untrusted.isEmpty())
            expectedUntrusted = untrusted.toStdString();

        const Outcome got = root ? formCreateAsNobody(m_form) : formCreate(m_form);
        expectedUntrusted.reset();
        const QByteArrayList chmod = {
            "[--background-mode][-e][chmod][755][/tmp/KDESU-PiSi-Skript.sh]"};
        QCOMPARE(got, Outcome(outcome));
        if (outcome != Ended) {
            QTRY_COMPARE(logged(), chmod);
        } else {
            QCOMPARE(logged().value(1), "[--background-mode][-e][/tmp/./KDESU-PiSi-Skript.sh]");
        }
        QCOMPARE(FileReading::content(Script),
                 QByteArray::fromStdString(Rootschleuse::Startskript::text(ownFolder())));
        Files::create(Continued, "", 0644);
        QTRY_VERIFY(logged().contains("[chmod fertig]"));

        if (root) {
            konsole->clear();
            for (const char *path : {Script, Continued})
                ::unlink(path);
            QCOMPARE(formCreate(m_form), Ended);
            QCOMPARE(logged().value(1), "[--background-mode][-e][/tmp/./KDESU-PiSi-Skript.sh]");
            Files::create(Continued, "", 0644);
            QTRY_VERIFY(logged().contains("[chmod fertig]"));
        }
        KdesuCheckedPath = Kdesu;
    }

    // A run that ends with 126 or 127, a program on the way missing or not
    // runnable, gets a message, since nothing else says why; a cancelled
    // password (kdesu's 1), a message of the adapters' and a normal end get
    // none.
    void chainStatus_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<int>("outcome");
        QTest::newRow("ended") << 0 << int(Ended);
        QTest::newRow("password cancelled") << 1 << int(Ended);
        QTest::newRow("usage") << 2 << int(Ended);
        QTest::newRow("cannot be run") << 126 << int(ChainMessage);
        QTest::newRow("not found") << 127 << int(ChainMessage);
    }

    void chainStatus()
    {
        QFETCH(int, status);
        QFETCH(int, outcome);
        qputenv("RS_SCRIPT_STATUS", QByteArray::number(status));
        expectedStatus = status;
        const Outcome got = formCreate(m_form);
        qunsetenv("RS_SCRIPT_STATUS");
        QCOMPARE(got, Outcome(outcome));
        QCOMPARE(logged().value(1), "[--background-mode][-e][/tmp/./KDESU-PiSi-Skript.sh]");
        Files::create(Continued, "", 0644);
        QTRY_VERIFY(logged().contains("[chmod fertig]"));
    }

    // /tmp may lose its sticky bit after the script was written: then
    // another user could rename their script over it, so it is not run.
    void folderCheckedBeforeRun()
    {
        if (::geteuid() != 0 || ::chmod("/tmp", 01777) != 0)
            QSKIP("cannot change /tmp here");
        g_afterSpawn = [] { ::chmod("/tmp", 0777); };
        const Outcome outcome = formCreate(m_form);
        g_afterSpawn = nullptr;
        ::chmod("/tmp", 01777);
        QCOMPARE(outcome, MessageEnded);
        QTRY_COMPARE(
            logged(),
            QByteArrayList{"[--background-mode][-e][chmod][755][/tmp/KDESU-PiSi-Skript.sh]"});
        Files::create(Continued, "", 0644);
        QTRY_VERIFY(logged().contains("[chmod fertig]"));
        QVERIFY(!logged().contains("[--background-mode][-e][/tmp/./KDESU-PiSi-Skript.sh]"));
    }

    // Errors after the script is created escape FormCreate to the error
    // report, and the later steps do not run.
    void errorReport_data()
    {
        QTest::addColumn<bool>("withoutKonsole");
        QTest::addColumn<QString>("error");
        QTest::newRow("konsole missing") << true << u"Executable not found: \"konsole\""_s;
        QTest::newRow("no space") << false << QString::fromLatin1(Script);
    }

    void errorReport()
    {
        QFETCH(bool, withoutKonsole);
        QFETCH(QString, error);
        if (withoutKonsole) {
            qputenv("PATH", "/tmp/rs-leer");
        } else {
            // Fill /tmp so that writing the script fails.
            const Befta::UniqueFd fd(
                ::open("/tmp/rs-fuellung", O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600));
            QVERIFY(fd.valid());
            const std::string block(1 << 20, 'x');
            for (std::size_t size = block.size(); size > 0; size /= 2) {
                while (::write(fd.get(), block.data(), size) == static_cast<ssize_t>(size)) {}
            }
        }

        bool ended = false;
        QStringList shown;
        {
            FakeDialogs dialogs;
            try {
                Befta::runHandler([this] { m_form.FormCreate(&m_form); });
            } catch (const ProgramEnded &) {
                ended = true;
            }
            shown = dialogs.shown;
        }
        ::unlink("/tmp/rs-fuellung");

        QVERIFY(!ended);
        QCOMPARE(shown.size(), 1);
        QVERIFY2(shown[0].startsWith(u"error||") && shown[0].contains(error), qPrintable(shown[0]));
        if (withoutKonsole)
            QCOMPARE(FileReading::content(Script),
                     QByteArray::fromStdString(Rootschleuse::Startskript::text(ownFolder())));
        else // not even an empty script, which would be kept at the next start
            QCOMPARE(Files::entry(Script).st_ino, ino_t(0));
        QCOMPARE(logged(), QByteArrayList());
    }

    // A script in good order is kept, unless the program its line 10 names
    // could be changed by someone other than root and the user: then it is
    // written anew with this program's folder, or, when it cannot be
    // removed, the message is shown.
    void keptScriptProgram_data()
    {
        QTest::addColumn<int>("layout");
        QTest::addColumn<bool>("asNobody");
        QTest::addColumn<Result>("result");
        for (int i = 0; i < int(std::size(keptLayouts)); ++i)
            QTest::addRow("%s", keptLayouts[i].name)
                << i << keptLayouts[i].asNobody << static_cast<Result>(keptLayouts[i].result);
    }
    void keptScriptProgram()
    {
        QFETCH(int, layout);
        QFETCH(bool, asNobody);
        QFETCH(Result, result);
        if (!Privilege::realRoot())
            QSKIP("only root can prepare this");
        std::filesystem::remove_all(KeptRoot);
        keptBase();
        const bool canGive = ::chown(KeptRoot, Other, Other) == 0;
        std::filesystem::remove_all(KeptRoot);
        if (!canGive)
            QSKIP("cannot give files to another user here");
        const KeptLayout &l = keptLayouts[layout];
        const uid_t runner = asNobody ? 65534 : ::geteuid();
        const std::string folder = l.prepare(runner);
        if (QTest::currentTestFailed())
            return;
        const std::string old =
            l.script ? l.script(folder) : Rootschleuse::Startskript::text(folder);
        Files::create(Script, old, l.scriptMode);
        if (!l.scriptOfRoot)
            QCOMPARE(::chown(Script, runner, runner), 0);
        const struct stat before = Files::entry(Script);

        const Outcome outcome = asNobody ? formCreateAsNobody(m_form) : formCreate(m_form);
        std::filesystem::remove_all(KeptRoot);

        if (result == Refused) {
            QCOMPARE(outcome, MessageEnded);
            QCOMPARE(Files::entry(Script).st_ino, before.st_ino);
            QCOMPARE(logged(), QByteArrayList());
            return;
        }
        QCOMPARE(outcome, Ended);
        QCOMPARE(FileReading::content(Script),
                 QByteArray::fromStdString(
                     result == Kept ? old : Rootschleuse::Startskript::text(ownFolder())));
        QCOMPARE(logged().size(), 3);
        Files::create(Continued, "", 0644);
        QTRY_COMPARE(logged().value(3), "[chmod fertig]");
    }
};

static_assert(Expect::Rewritten == TestFormCreate::Written && Expect::Kept == TestFormCreate::Kept
              && Expect::Refused == TestFormCreate::Refused);

QTEST_MAIN(TestFormCreate)
#include "test_rootstarter.moc"
