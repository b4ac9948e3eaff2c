// SPDX-FileCopyrightText: 2026 The Befehlstafel authors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// The hostile /tmp that both programs meet at their script paths: what the
// user, or another one, may have put there, a swap made while the program
// looks, a full or read-only /tmp, and the checks that the program answered
// each as it should and changed nothing else. One table serves both programs.

#include "fakedialogs.h"
#include "filereading.h"
#include "privilege.h"
#include "standin.h"
#include "uniquefd.h"

#include <QByteArray>
#include <QMap>
#include <QStringList>
#include <QtTest>

#include <algorithm>
#include <csignal>
#include <filesystem>
#include <functional>
#include <string>
#include <tuple>

#include <fcntl.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace Tmp {

// What a link at the path points to; it must never change.
inline constexpr char Victim[] = "/tmp/robust-opfer";
inline constexpr char VictimContent[] = "precious\n";
// The stand-in konsole's folder.
inline constexpr char ToolsDir[] = "/tmp/robust-bin";
inline constexpr uid_t Nobody = 65534;
inline constexpr uid_t Stranger = 4242;

// How one FormCreate ended; small numbers, so a child can hand it back as
// its exit code.
enum Outcome { Written = 0, Message, ErrorReport, Other, NoSwitch };

inline const char *name(int outcome)
{
    static const char *const names[] = {"script written", "message and end", "error report",
                                        "something else", "could not change user"};
    return outcome >= 0 && outcome <= NoSwitch ? names[outcome] : "crashed";
}

// Runs one FormCreate with dialogs that answer by themselves and tells how
// it ended; the dialogs shown go to DISPLAYED, an error that escapes as
// "error||TEXT", as the error report would show it. ENDET_NACH_LAUF: the
// program ends by itself after a normal FormCreate (Rootschleuse does,
// Befehlstafel goes on to show its window).
inline int run(const std::function<void()> &formCreate, bool endsAfterRun, const QString &message,
               QStringList &displayed)
{
    FakeDialogs fakeDialogs;
    bool ended = false;
    try {
        formCreate();
    } catch (const ProgramEnded &) {
        ended = true;
    } catch (const std::exception &error) {
        fakeDialogs.shown << QStringLiteral("error||") + QString::fromUtf8(error.what());
    }
    displayed = fakeDialogs.shown;
    if (displayed.isEmpty())
        return ended == endsAfterRun ? Written : Other;
    if (displayed == QStringList{QStringLiteral("message||") + message})
        return ended ? Message : Other;
    if (displayed.size() == 1 && displayed[0].startsWith(QStringLiteral("error||")))
        return ended ? Other : ErrorReport;
    return Other;
}

inline bool writeTo(const char *path, const QByteArray &content, mode_t mode)
{
    Befta::UniqueFd fd(::open(path, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600));
    if (!fd.valid())
        return false;
    const bool ok =
        ::write(fd.get(), content.constData(), std::size_t(content.size())) == content.size()
        && ::fchmod(fd.get(), mode) == 0;
    return fd.close() == 0 && ok;
}

// Runs ACTION as UID; its result, NoSwitch when the uid cannot be taken,
// -1 when the child crashed.
inline int asUser(uid_t uid, const std::function<int()> &action)
{
    return Privilege::asUser(uid, action, NoSwitch);
}

// Everything below /tmp but the script path itself and the stand-in's
// folder, each with type, owner, mode, inode and content, one line each.
// Folders mounted from elsewhere (the project, when it lies below /tmp) are
// left out: the programs could not write there, and other tests do.
inline QStringList listing(const char *path)
{
    namespace fs = std::filesystem;
    QStringList result;
    std::error_code error;
    struct stat rootEntry = {};
    ::stat("/tmp", &rootEntry);
    for (fs::recursive_directory_iterator
             it("/tmp", fs::directory_options::skip_permission_denied, error),
         outcome;
         it != outcome; it.increment(error)) {
        const std::string p = it->path().string();
        if (p == path || p.starts_with(ToolsDir)) {
            if (p.starts_with(ToolsDir))
                it.disable_recursion_pending();
            continue;
        }
        struct stat s = {};
        if (::lstat(p.c_str(), &s) != 0)
            continue;
        if (s.st_dev != rootEntry.st_dev) {
            it.disable_recursion_pending();
            continue;
        }
        QByteArray entry = QByteArray::number(s.st_mode, 8) + ' ' + QByteArray::number(s.st_uid)
                           + ' ' + QByteArray::number(s.st_ino) + ' ';
        if (S_ISREG(s.st_mode))
            entry += FileReading::content(p);
        else if (S_ISLNK(s.st_mode))
            entry += QByteArray::fromStdString(fs::read_symlink(p, error).string());
        result << QString::fromStdString(p) + u' '
                      + QString::fromLatin1(entry.toPercentEncoding(" /"));
    }
    result.sort();
    return result;
}

// The entry at the path, as far as a refusal must leave it.
inline QByteArray entry(const char *path)
{
    struct stat s = {};
    if (::lstat(path, &s) != 0)
        return "<none>";
    return QByteArray::number(s.st_mode, 8) + ' ' + QByteArray::number(s.st_uid) + ' '
           + QByteArray::number(s.st_ino) + ' '
           + (S_ISREG(s.st_mode) ? FileReading::content(path) : QByteArray());
}

// One thing that may be at the path before the program creates its script.
struct Attack
{
    const char *name;
    bool (*create)(const char *path);
    // The program's user (the maker of the entry, or root) clears it away
    // and writes a fresh script; otherwise the program refuses.
    bool cleanedUp;
    // Only root can make it.
    bool rootOnly = false;
};

inline const std::vector<Attack> &attacks()
{
    static const std::vector<Attack> table{
        {"symlink to the victim", [](const char *p) { return ::symlink(Victim, p) == 0; }, true},
        // As root the victim is root's own file: protected_hardlinks lets
        // root link it, and an open through the link would hit it.
        {"hardlink to the victim", [](const char *p) { return ::link(Victim, p) == 0; }, true},
        {"FIFO", [](const char *p) { return ::mkfifo(p, 0644) == 0; }, true},
        {"empty directory", [](const char *p) { return ::mkdir(p, 0755) == 0; }, true},
        {"non-empty directory",
         [](const char *p) {
             return ::mkdir(p, 0755) == 0
                    && writeTo((std::string(p) + "/inside").c_str(), "inside\n", 0644);
         },
         false},
        {"another user's file",
         [](const char *p) {
             return asUser(Stranger, [p] { return writeTo(p, "theirs\n", 0644) ? 0 : 1; }) == 0;
         },
         true, true},
        // Its marker is no setting of the user's: the environment decides.
        {"another user's file with a language marker",
         [](const char *p) {
             return asUser(Stranger,
                           [p] { return writeTo(p, "#!/bin/bash\n# Sprache=zz\n", 0644) ? 0 : 1; })
                    == 0;
         },
         true, true},
        {"group-writable own file", [](const char *p) { return writeTo(p, "old\n", 0664); }, true},
    };
    return table;
}

// A recording konsole first on PATH that runs nothing: the scripts must be
// made executable without its chmod. Its calls, each as "$*" would show it.
class KonsoleStandIn
{
public:
    // An earlier start's permission step runs in the background and may
    // still be on its way to the stand-in: it is waited for (bounded), and
    // what it recorded is dropped, so that only this case's calls count.
    KonsoleStandIn()
    {
        QTRY_VERIFY_WITH_TIMEOUT(!childRunning(), 20000);
        clear();
    }
    void clear() const { m_standIn.clear(); }
    QByteArrayList calls() const
    {
        QByteArrayList lines;
        for (const QStringList &call : m_standIn.calls())
            lines << call.join(u' ').toUtf8();
        return lines;
    }
    // Whether konsole was called, and only for permission steps: on a
    // loaded machine an earlier start's step, run in the background, may
    // land here late. A run of the script is recorded before its click
    // returns.
    bool onlyPermissionSteps() const
    {
        const QByteArrayList lines = calls();
        return !lines.isEmpty()
               && std::all_of(lines.begin(), lines.end(), [](const QByteArray &line) {
                      return line == "--background-mode -e chmod 755 /tmp/PiSi-Skript.sh";
                  });
    }

private:
    // Whether a child of this process has not yet ended (a zombie has).
    static bool childRunning()
    {
        const QDir tasks(QStringLiteral("/proc/self/task"));
        for (const QString &task : tasks.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
            QFile children(tasks.filePath(task + QStringLiteral("/children")));
            if (!children.open(QIODevice::ReadOnly))
                continue;
            for (const QByteArray &child : children.readAll().split(' ')) {
                QFile stat(
                    QStringLiteral("/proc/%1/stat").arg(QString::fromLatin1(child.trimmed())));
                if (child.trimmed().isEmpty() || !stat.open(QIODevice::ReadOnly))
                    continue;
                const QByteArray line = stat.readAll();
                const qsizetype close = line.lastIndexOf(')');
                if (close > 0 && line.mid(close + 2, 1) != "Z")
                    return true;
            }
        }
        return false;
    }

    StandIn m_standIn{QStringLiteral("konsole"), {}, QString::fromLatin1(ToolsDir)};
};

// A second process of the same user that, while it lives, keeps swapping a
// symlink to the victim, a hardlink to it and a regular file of its own over
// the path, as fast as it can.
class Swapper
{
public:
    explicit Swapper(const char *path)
    {
        ::mkdir("/tmp/robust-tausch", 0700);
        m_kind = ::fork();
        if (m_kind == 0) {
            ::alarm(120); // never outlives a stuck test
            const char *const l = "/tmp/robust-tausch/l", *const h = "/tmp/robust-tausch/h",
                              *const f = "/tmp/robust-tausch/f";
            // Each step may fail while the program holds the path: the
            // next round tries again.
            for (;;) {
                std::ignore = ::symlink(Victim, l);
                ::rename(l, path);
                std::ignore = ::link(Victim, h);
                ::rename(h, path);
                Befta::UniqueFd(::open(f, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644)).close();
                ::rename(f, path);
                std::ignore = ::link(Victim, h);
                ::rename(h, path);
            }
        }
    }
    ~Swapper()
    {
        if (m_kind > 0) {
            ::kill(m_kind, SIGKILL);
            ::waitpid(m_kind, nullptr, 0);
        }
    }
    bool running() const { return m_kind > 0; }

private:
    pid_t m_kind = -1;
};

// A small tmpfs over /tmp, for a full or read-only /tmp; needs mount rights,
// as root in the private namespace. Taken away again at the end.
class SmallTmp
{
public:
    enum Kind { NoSpace, NoInodes, ReadOnlyMount };

    explicit SmallTmp(Kind kind)
    {
        const char *options =
            kind == NoInodes ? "size=1m,nr_inodes=4,mode=1777" : "size=64k,mode=1777";
        m_active = ::mount("robust-klein", "/tmp", "tmpfs", 0, options) == 0;
        if (!m_active)
            return;
        if (kind == NoSpace) {
            const Befta::UniqueFd fd(
                ::open("/tmp/fuellung", O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600));
            const std::string block(4096, 'x');
            while (fd.valid() && ::write(fd.get(), block.data(), block.size()) > 0) {}
        } else if (kind == NoInodes) {
            for (int i = 0; i < 16; ++i) {
                const std::string name = "/tmp/inode-" + std::to_string(i);
                const Befta::UniqueFd fd(
                    ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600));
                if (!fd.valid())
                    break;
            }
        } else {
            m_ready = ::mount(nullptr, "/tmp", nullptr, MS_REMOUNT | MS_RDONLY, nullptr) == 0;
            return;
        }
        m_ready = true;
    }
    ~SmallTmp()
    {
        if (m_active)
            ::umount2("/tmp", MNT_DETACH);
    }
    bool ready() const { return m_ready; }

private:
    bool m_active = false;
    bool m_ready = false;
};

// What the checks need to know of one program.
struct Program
{
    const char *path;       // its script
    QString message;        // the message when the script cannot be created
    QByteArray content;     // the script it writes
    QByteArrayList konsole; // its konsole calls after writing, sorted
    // A write that fails at start ends the program with the message, as
    // one that cannot create the file does.
    bool writeErrorEnds;
    // One FormCreate as at program start, its dialogs put into DISPLAYED;
    // returns an Outcome.
    std::function<int(QStringList &displayed)> formCreate;
};

inline QByteArrayList sorted(QByteArrayList lines)
{
    std::sort(lines.begin(), lines.end());
    return lines;
}

inline void attacksData()
{
    QTest::addColumn<int>("line");
    QTest::addColumn<bool>("asNobody");
    for (std::size_t i = 0; i < attacks().size(); ++i) {
        QTest::addRow("%s", attacks()[i].name) << int(i) << false;
        QTest::addRow("%s, made by root, program as nobody", attacks()[i].name) << int(i) << true;
    }
}

// One row of the table: the entry is made, FormCreate runs (as nobody in a
// child for the rows made by root), and the reaction, the entry and
// everything else in /tmp are checked.
inline void attack(const Program &p)
{
    QFETCH(int, line);
    QFETCH(bool, asNobody);
    const Attack &a = attacks()[std::size_t(line)];
    if ((a.rootOnly || asNobody) && !Privilege::realRoot())
        QSKIP("only root can prepare this");
    const KonsoleStandIn konsole;
    QVERIFY(a.create(p.path));
    const QStringList before = listing(p.path);
    const QByteArray entryBefore = entry(p.path);
    struct stat old = {};
    QCOMPARE(::lstat(p.path, &old), 0);
    // Pinned, so that a new file cannot get the old inode number.
    Befta::UniqueFd holder(::open(p.path, O_PATH | O_NOFOLLOW | O_CLOEXEC));

    ::alarm(30); // an open that blocks ends the test instead of hanging it
    QStringList displayed;
    const int outcome = asNobody ? asUser(Nobody, [&] { return p.formCreate(displayed); })
                                 : p.formCreate(displayed);
    ::alarm(0);
    holder.close();

    QCOMPARE(listing(p.path), before);
    if (!a.cleanedUp || asNobody) {
        QCOMPARE(name(outcome), name(Message));
        QCOMPARE(entry(p.path), entryBefore);
        QCOMPARE(konsole.calls(), QByteArrayList());
        return;
    }
    QCOMPARE(name(outcome), name(Written));
    struct stat current = {};
    QCOMPARE(::lstat(p.path, &current), 0);
    QVERIFY(S_ISREG(current.st_mode));
    QVERIFY2(current.st_ino != old.st_ino, "the old entry was not replaced");
    QCOMPARE(current.st_uid, ::geteuid());
    QCOMPARE(current.st_mode & 07777, mode_t(0755));
    QCOMPARE(current.st_nlink, nlink_t(1));
    QCOMPARE(FileReading::content(p.path), p.content);
    QTRY_COMPARE(sorted(konsole.calls()), p.konsole);
}

// FormCreate ROUNDS times while a Swapper swaps links and files over the
// path: each run writes a script or gives up with the message, and the
// victim never changes.
inline void swapping(const Program &p, int rounds)
{
    const KonsoleStandIn konsole;
    QMap<int, int> counter;
    int firstVictim = -1;
    {
        const Swapper swapper(p.path);
        QVERIFY(swapper.running());
        for (int i = 0; i < rounds && firstVictim < 0; ++i) {
            QStringList displayed;
            ++counter[p.formCreate(displayed)];
            struct stat s = {};
            if (FileReading::content(Victim) != VictimContent || ::lstat(Victim, &s) != 0
                || (s.st_mode & 07777) != 0644)
                firstVictim = i;
        }
    }
    QString report;
    for (auto it = counter.cbegin(); it != counter.cend(); ++it)
        report += QStringLiteral("%1: %2; ").arg(QLatin1StringView(name(it.key()))).arg(it.value());
    qInfo("%d runs during the swap: %s", rounds, qPrintable(report));
    QVERIFY2(firstVictim < 0,
             qPrintable(QStringLiteral("run %1 changed the victim to: ").arg(firstVictim)
                        + QString::fromLatin1(
                            FileReading::content(Victim).left(80).toPercentEncoding(" "))));
    QCOMPARE(counter.value(Written) + counter.value(Message), rounds);
}

inline void fullTmpData()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("ending");
    QTest::newRow("no room for the text") << int(SmallTmp::NoSpace) << int(ErrorReport);
    QTest::newRow("no inode left") << int(SmallTmp::NoInodes) << int(Message);
    QTest::newRow("read-only") << int(SmallTmp::ReadOnlyMount) << int(Message);
}

// A full or read-only /tmp: the message when the script cannot be created,
// the error report (or the message, see writeErrorEnds) when writing it
// fails, and nothing else written.
inline void fullTmp(const Program &p)
{
    QFETCH(int, kind);
    QFETCH(int, ending);
    if (ending == ErrorReport && p.writeErrorEnds)
        ending = Message;
    if (::geteuid() != 0)
        QSKIP("needs root to mount a tmpfs over /tmp");
    const SmallTmp small(static_cast<SmallTmp::Kind>(kind));
    if (!small.ready())
        QSKIP("cannot mount a tmpfs over /tmp here");
    const QStringList before = listing(p.path);
    // No konsole anywhere: a launch that should not happen shows as an error.
    const QByteArray path = qgetenv("PATH");
    qputenv("PATH", "/nonexistent");
    QStringList displayed;
    const int result = p.formCreate(displayed);
    qputenv("PATH", path);
    QCOMPARE(name(result), name(ending));
    QCOMPARE(listing(p.path), before);
    if (ending == ErrorReport)
        QCOMPARE(displayed,
                 QStringList{QStringLiteral("error||Cannot write \"%1\": No space left on device")
                                 .arg(QLatin1StringView(p.path))});
    // Not even a script cut short: it would be kept at the next start.
    QCOMPARE(entry(p.path), QByteArray("<none>"));
}

// The folder that holds the scripts, as an odd set-up may leave it: with
// mode MODE, owned by OWNER (Runner: whoever runs the program). Where others
// could rename over the script, the program must refuse before it writes or
// runs anything; with EXISTING, its own script in good order is there first.
inline constexpr uid_t Runner = uid_t(-1);

inline void folderStatesData()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<uint>("owner");
    QTest::addColumn<bool>("safe");
    QTest::addColumn<bool>("existing");
    QTest::addColumn<bool>("asNobody");
    struct Row
    {
        const char *name;
        int mode;
        uid_t owner;
        bool safe;
    };
    const Row rows[] = {
        {"root's and sticky", 01777, 0, true},
        {"no sticky bit", 0777, 0, false},
        {"group-writable without sticky bit", 0775, 0, false},
        {"sticky but another user's", 01777, Stranger, false},
        {"not shared and the user's own", 0755, Runner, true},
        {"shared without sticky bit, the user's own", 0777, Runner, false},
    };
    for (const Row &r : rows)
        for (const bool existing : {false, true})
            for (const bool asNobody : {false, true})
                QTest::addRow("%s%s%s", r.name, existing ? ", script there" : "",
                              asNobody ? ", as nobody" : "")
                    << r.mode << uint(r.owner) << r.safe << existing << asNobody;
}

inline void folderState(const Program &p)
{
    QFETCH(int, mode);
    QFETCH(uint, owner);
    QFETCH(bool, safe);
    QFETCH(bool, existing);
    QFETCH(bool, asNobody);
    if (!Privilege::realRoot())
        QSKIP("only root can change /tmp itself");
    if (asNobody && asUser(Nobody, [] { return 0; }) != 0)
        QSKIP("cannot become nobody here");
    const uid_t runner = asNobody ? Nobody : ::geteuid();
    const KonsoleStandIn konsole;
    if (existing) {
        QVERIFY(writeTo(p.path, p.content, 0755));
        QCOMPARE(::chown(p.path, runner, runner), 0);
    }
    // Put back for the next test, whatever happens here.
    struct Restore
    {
        ~Restore()
        {
            // A destructor cannot fail the test; the checked put-back is below.
            std::ignore = ::chown("/tmp", 0, 0);
            ::chmod("/tmp", 01777);
        }
    } restore;
    const uid_t folderOwner = owner == uint(Runner) ? runner : uid_t(owner);
    // In a user namespace another uid may not be mapped.
    if (::chown("/tmp", folderOwner, 0) != 0)
        QSKIP("cannot give /tmp to that user here");
    QCOMPARE(::chmod("/tmp", mode_t(mode)), 0);
    const QByteArray before = entry(p.path);

    QStringList displayed;
    const int outcome = asNobody ? asUser(Nobody, [&] { return p.formCreate(displayed); })
                                 : p.formCreate(displayed);
    QCOMPARE(::chown("/tmp", 0, 0), 0);
    ::chmod("/tmp", 01777);
    if (!safe) {
        QCOMPARE(name(outcome), name(Message));
        QCOMPARE(entry(p.path), before);
        QCOMPARE(konsole.calls(), QByteArrayList());
        return;
    }
    QCOMPARE(name(outcome), name(Written));
    QCOMPARE(FileReading::content(p.path), p.content);
    QTRY_COMPARE(sorted(konsole.calls()), p.konsole);
}

} // namespace Tmp
