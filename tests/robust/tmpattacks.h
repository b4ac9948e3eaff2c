#pragma once

// The hostile /tmp that both programs meet at their script paths: what the
// user, or another one, may have put there, a swap made while the program
// looks, a full or read-only /tmp, and the checks that the program answered
// each as it should and changed nothing else. One table serves both programs.

#include "fakedialogs.h"
#include "privilege.h"
#include "skipreport.h"

#include <QByteArray>
#include <QMap>
#include <QStringList>
#include <QtTest>

#include <algorithm>
#include <csignal>
#include <filesystem>
#include <functional>
#include <string>

#include <fcntl.h>
#include <grp.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace Tmp {

// What a link at the path points to; it must never change.
inline constexpr char Opfer[] = "/tmp/robust-opfer";
inline constexpr char OpferInhalt[] = "precious\n";
// The stand-in konsole and its log; any user may append to the log.
inline constexpr char Werkzeuge[] = "/tmp/robust-bin";
inline constexpr char KonsoleLog[] = "/tmp/robust-bin/konsole.log";
inline constexpr uid_t Nobody = 65534;
inline constexpr uid_t Fremder = 4242;

// How one FormCreate ended; small numbers, so a child can hand it back as
// its exit code.
enum Ende { Geschrieben = 0, Meldung, Fehlerbericht, Anderes, KeinWechsel };

inline const char *name(int ende)
{
    static const char *const namen[] = {"script written", "message and end", "error report",
                                        "something else", "could not change user"};
    return ende >= 0 && ende <= KeinWechsel ? namen[ende] : "crashed";
}

// Runs one FormCreate with dialogs that answer by themselves and tells how
// it ended; the dialogs shown go to GEZEIGT, an error that escapes as
// "error||TEXT", as the error report would show it. ENDET_NACH_LAUF: the
// program ends by itself after a normal FormCreate (Rootschleuse does,
// Befehlstafel goes on to show its window).
inline int lauf(const std::function<void()> &formCreate, bool endetNachLauf, const QString &meldung,
                QStringList &gezeigt)
{
    FakeDialogs dialoge;
    bool beendet = false;
    try {
        formCreate();
    } catch (const ProgramEnded &) {
        beendet = true;
    } catch (const std::exception &fehler) {
        dialoge.shown << QStringLiteral("error||") + QString::fromUtf8(fehler.what());
    }
    gezeigt = dialoge.shown;
    if (gezeigt.isEmpty())
        return beendet == endetNachLauf ? Geschrieben : Anderes;
    if (gezeigt == QStringList{QStringLiteral("message||") + meldung})
        return beendet ? Meldung : Anderes;
    if (gezeigt.size() == 1 && gezeigt[0].startsWith(QStringLiteral("error||")))
        return beendet ? Anderes : Fehlerbericht;
    return Anderes;
}

inline bool schreiben(const char *pfad, const QByteArray &inhalt, mode_t modus)
{
    const int fd = ::open(pfad, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0)
        return false;
    const bool ok = ::write(fd, inhalt.constData(), std::size_t(inhalt.size())) == inhalt.size()
                    && ::fchmod(fd, modus) == 0;
    return ::close(fd) == 0 && ok;
}

inline QByteArray lesen(const std::string &pfad)
{
    const int fd = ::open(pfad.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return "<unreadable>";
    QByteArray inhalt;
    char puffer[65536];
    ssize_t n;
    while ((n = ::read(fd, puffer, sizeof puffer)) > 0)
        inhalt.append(puffer, n);
    ::close(fd);
    return inhalt;
}

// Runs ACTION in a child that has become UID; its result, KeinWechsel when
// the uid cannot be taken, -1 when the child crashed.
inline int alsBenutzer(uid_t uid, const std::function<int()> &aktion)
{
    const pid_t kind = ::fork();
    if (kind == 0) {
        if (::setgroups(0, nullptr) != 0 || ::setresgid(uid, uid, uid) != 0
            || ::setresuid(uid, uid, uid) != 0)
            ::_exit(KeinWechsel);
        ::_exit(aktion());
    }
    int status = 0;
    if (kind < 0 || ::waitpid(kind, &status, 0) != kind || !WIFEXITED(status))
        return -1;
    return WEXITSTATUS(status);
}

// Everything below /tmp but the script path itself and the stand-in's
// folder, each with type, owner, mode, inode and content, one line each.
// Folders mounted from elsewhere (the project, when it lies below /tmp) are
// left out: the programs could not write there, and other tests do.
inline QStringList bestand(const char *pfad)
{
    namespace fs = std::filesystem;
    QStringList result;
    std::error_code fehler;
    struct stat wurzel{};
    ::stat("/tmp", &wurzel);
    for (fs::recursive_directory_iterator it("/tmp", fs::directory_options::skip_permission_denied,
                                             fehler), ende;
         it != ende; it.increment(fehler)) {
        const std::string p = it->path().string();
        if (p == pfad || p.starts_with(Werkzeuge)) {
            if (p.starts_with(Werkzeuge))
                it.disable_recursion_pending();
            continue;
        }
        struct stat s{};
        if (::lstat(p.c_str(), &s) != 0)
            continue;
        if (s.st_dev != wurzel.st_dev) {
            it.disable_recursion_pending();
            continue;
        }
        QByteArray eintrag = QByteArray::number(s.st_mode, 8) + ' ' + QByteArray::number(s.st_uid)
                             + ' ' + QByteArray::number(s.st_ino) + ' ';
        if (S_ISREG(s.st_mode))
            eintrag += lesen(p);
        else if (S_ISLNK(s.st_mode))
            eintrag += QByteArray::fromStdString(fs::read_symlink(p, fehler).string());
        result << QString::fromStdString(p) + u' ' + QString::fromLatin1(eintrag.toPercentEncoding(" /"));
    }
    result.sort();
    return result;
}

// The entry at the path, as far as a refusal must leave it.
inline QByteArray eintrag(const char *pfad)
{
    struct stat s{};
    if (::lstat(pfad, &s) != 0)
        return "<none>";
    return QByteArray::number(s.st_mode, 8) + ' ' + QByteArray::number(s.st_uid) + ' '
           + QByteArray::number(s.st_ino) + ' ' + (S_ISREG(s.st_mode) ? lesen(pfad) : QByteArray());
}

// One thing that may be at the path before the program creates its script.
struct Angriff
{
    const char *name;
    bool (*anlegen)(const char *pfad);
    // The program's user (the maker of the entry, or root) clears it away
    // and writes a fresh script; otherwise the program refuses.
    bool geraeumt;
    // Only root can make it.
    bool nurRoot = false;
};

inline const std::vector<Angriff> &angriffe()
{
    static const std::vector<Angriff> tabelle{
        {"symlink to the victim", [](const char *p) { return ::symlink(Opfer, p) == 0; }, true},
        // As root the victim is root's own file: protected_hardlinks lets
        // root link it, and an open through the link would hit it.
        {"hardlink to the victim", [](const char *p) { return ::link(Opfer, p) == 0; }, true},
        {"FIFO", [](const char *p) { return ::mkfifo(p, 0644) == 0; }, true},
        {"empty directory", [](const char *p) { return ::mkdir(p, 0755) == 0; }, true},
        {"non-empty directory",
         [](const char *p) {
             return ::mkdir(p, 0755) == 0 && schreiben((std::string(p) + "/inside").c_str(), "inside\n", 0644);
         },
         false},
        {"another user's file",
         [](const char *p) {
             return alsBenutzer(Fremder, [p] { return schreiben(p, "theirs\n", 0644) ? 0 : 1; }) == 0;
         },
         true, true},
        {"group-writable own file", [](const char *p) { return schreiben(p, "old\n", 0664); }, true},
    };
    return tabelle;
}

// A recording konsole first on PATH that runs nothing: the scripts must be
// made executable without its chmod.
class Konsole
{
public:
    Konsole()
    {
        m_pfad = qgetenv("PATH");
        ::mkdir(Werkzeuge, 0755);
        const QByteArray skript = QByteArray("#!/bin/sh\necho \"$*\" >> ") + KonsoleLog + "\n";
        ::unlink("/tmp/robust-bin/konsole");
        QVERIFY(schreiben("/tmp/robust-bin/konsole", skript, 0755));
        leeren();
        qputenv("PATH", QByteArray(Werkzeuge) + ":/usr/bin:/bin");
    }
    ~Konsole() { qputenv("PATH", m_pfad); }

    void leeren() const
    {
        ::unlink(KonsoleLog);
        QVERIFY(schreiben(KonsoleLog, {}, 0666));
    }
    QByteArrayList aufrufe() const
    {
        QByteArrayList zeilen = lesen(KonsoleLog).split('\n');
        zeilen.removeAll(QByteArray());
        return zeilen;
    }

private:
    QByteArray m_pfad;
};

// A second process of the same user that, while it lives, keeps swapping a
// symlink to the victim, a hardlink to it and a regular file of its own over
// the path, as fast as it can.
class Tauscher
{
public:
    explicit Tauscher(const char *pfad)
    {
        ::mkdir("/tmp/robust-tausch", 0700);
        m_kind = ::fork();
        if (m_kind == 0) {
            ::alarm(120); // never outlives a stuck test
            const char *const l = "/tmp/robust-tausch/l", *const h = "/tmp/robust-tausch/h",
                              *const f = "/tmp/robust-tausch/f";
            for (;;) {
                ::symlink(Opfer, l);
                ::rename(l, pfad);
                ::link(Opfer, h);
                ::rename(h, pfad);
                const int fd = ::open(f, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
                if (fd >= 0)
                    ::close(fd);
                ::rename(f, pfad);
                ::link(Opfer, h);
                ::rename(h, pfad);
            }
        }
    }
    ~Tauscher()
    {
        if (m_kind > 0) {
            ::kill(m_kind, SIGKILL);
            ::waitpid(m_kind, nullptr, 0);
        }
    }
    bool laeuft() const { return m_kind > 0; }

private:
    pid_t m_kind = -1;
};

// A small tmpfs over /tmp, for a full or read-only /tmp; needs mount rights,
// as root in the private namespace. Taken away again at the end.
class KleinesTmp
{
public:
    enum Art { OhnePlatz, OhneInode, NurLesen };

    explicit KleinesTmp(Art art)
    {
        const char *optionen = art == OhneInode ? "size=1m,nr_inodes=4,mode=1777" : "size=64k,mode=1777";
        m_aktiv = ::mount("robust-klein", "/tmp", "tmpfs", 0, optionen) == 0;
        if (!m_aktiv)
            return;
        if (art == OhnePlatz) {
            const int fd = ::open("/tmp/fuellung", O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
            const std::string block(4096, 'x');
            while (fd >= 0 && ::write(fd, block.data(), block.size()) > 0) {
            }
            ::close(fd);
        } else if (art == OhneInode) {
            for (int i = 0; i < 16; ++i) {
                const std::string name = "/tmp/inode-" + std::to_string(i);
                const int fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
                if (fd < 0)
                    break;
                ::close(fd);
            }
        } else {
            m_bereit = ::mount(nullptr, "/tmp", nullptr, MS_REMOUNT | MS_RDONLY, nullptr) == 0;
            return;
        }
        m_bereit = true;
    }
    ~KleinesTmp()
    {
        if (m_aktiv)
            ::umount2("/tmp", MNT_DETACH);
    }
    bool bereit() const { return m_bereit; }

private:
    bool m_aktiv = false;
    bool m_bereit = false;
};

// What the checks need to know of one program.
struct Programm
{
    const char *pfad;           // its script
    QString meldung;            // the message when the script cannot be created
    QByteArray inhalt;          // the script it writes
    QByteArrayList konsole;     // its konsole calls after writing, sorted
    // One FormCreate as at program start, its dialogs put into GEZEIGT;
    // returns an Ende.
    std::function<int(QStringList &gezeigt)> formCreate;
};

inline QByteArrayList sortiert(QByteArrayList zeilen)
{
    std::sort(zeilen.begin(), zeilen.end());
    return zeilen;
}

inline void angriffeDaten()
{
    QTest::addColumn<int>("zeile");
    QTest::addColumn<bool>("alsNobody");
    for (std::size_t i = 0; i < angriffe().size(); ++i) {
        QTest::addRow("%s", angriffe()[i].name) << int(i) << false;
        QTest::addRow("%s, made by root, program as nobody", angriffe()[i].name) << int(i) << true;
    }
}

// One row of the table: the entry is made, FormCreate runs (as nobody in a
// child for the rows made by root), and the reaction, the entry and
// everything else in /tmp are checked.
inline void angriff(const Programm &p)
{
    QFETCH(int, zeile);
    QFETCH(bool, alsNobody);
    const Angriff &a = angriffe()[std::size_t(zeile)];
    if ((a.nurRoot || alsNobody) && !Privilege::realRoot())
        QSKIP("only root can prepare this");
    const Konsole konsole;
    QVERIFY(a.anlegen(p.pfad));
    const QStringList vorher = bestand(p.pfad);
    const QByteArray eintragVorher = eintrag(p.pfad);
    struct stat alt{};
    QCOMPARE(::lstat(p.pfad, &alt), 0);
    // Pinned, so that a new file cannot get the old inode number.
    const int halter = ::open(p.pfad, O_PATH | O_NOFOLLOW | O_CLOEXEC);

    ::alarm(30); // an open that blocks ends the test instead of hanging it
    QStringList gezeigt;
    const int ende = alsNobody ? alsBenutzer(Nobody, [&] { return p.formCreate(gezeigt); })
                               : p.formCreate(gezeigt);
    ::alarm(0);
    ::close(halter);

    QCOMPARE(bestand(p.pfad), vorher);
    if (!a.geraeumt || alsNobody) {
        QCOMPARE(name(ende), name(Meldung));
        QCOMPARE(eintrag(p.pfad), eintragVorher);
        QCOMPARE(konsole.aufrufe(), QByteArrayList());
        return;
    }
    QCOMPARE(name(ende), name(Geschrieben));
    struct stat neu{};
    QCOMPARE(::lstat(p.pfad, &neu), 0);
    QVERIFY(S_ISREG(neu.st_mode));
    QVERIFY2(neu.st_ino != alt.st_ino, "the old entry was not replaced");
    QCOMPARE(neu.st_uid, ::geteuid());
    QCOMPARE(neu.st_mode & 07777, mode_t(0755));
    QCOMPARE(neu.st_nlink, nlink_t(1));
    QCOMPARE(lesen(p.pfad), p.inhalt);
    QTRY_COMPARE(sortiert(konsole.aufrufe()), p.konsole);
}

// FormCreate RUNDEN times while a Tauscher swaps links and files over the
// path: each run writes a script or gives up with the message, and the
// victim never changes.
inline void tausch(const Programm &p, int runden)
{
    const Konsole konsole;
    QMap<int, int> zaehler;
    int erstesOpfer = -1;
    {
        const Tauscher tauscher(p.pfad);
        QVERIFY(tauscher.laeuft());
        for (int i = 0; i < runden && erstesOpfer < 0; ++i) {
            QStringList gezeigt;
            ++zaehler[p.formCreate(gezeigt)];
            struct stat s{};
            if (lesen(Opfer) != OpferInhalt || ::lstat(Opfer, &s) != 0 || (s.st_mode & 07777) != 0644)
                erstesOpfer = i;
        }
    }
    QString bericht;
    for (auto it = zaehler.cbegin(); it != zaehler.cend(); ++it)
        bericht += QStringLiteral("%1: %2; ").arg(QLatin1StringView(name(it.key()))).arg(it.value());
    qInfo("%d runs during the swap: %s", runden, qPrintable(bericht));
    QVERIFY2(erstesOpfer < 0, qPrintable(QStringLiteral("run %1 changed the victim to: ").arg(erstesOpfer)
                                        + QString::fromLatin1(lesen(Opfer).left(80).toPercentEncoding(" "))));
    QCOMPARE(zaehler.value(Geschrieben) + zaehler.value(Meldung), runden);
}

inline void vollesTmpDaten()
{
    QTest::addColumn<int>("art");
    QTest::addColumn<int>("ende");
    QTest::newRow("no room for the text") << int(KleinesTmp::OhnePlatz) << int(Fehlerbericht);
    QTest::newRow("no inode left") << int(KleinesTmp::OhneInode) << int(Meldung);
    QTest::newRow("read-only") << int(KleinesTmp::NurLesen) << int(Meldung);
}

// A full or read-only /tmp: the message when the script cannot be created,
// the error report when writing it fails, and nothing else written.
inline void vollesTmp(const Programm &p)
{
    QFETCH(int, art);
    QFETCH(int, ende);
    if (::geteuid() != 0)
        QSKIP("needs root to mount a tmpfs over /tmp");
    const KleinesTmp klein(static_cast<KleinesTmp::Art>(art));
    if (!klein.bereit())
        QSKIP("cannot mount a tmpfs over /tmp here");
    const QStringList vorher = bestand(p.pfad);
    // No konsole anywhere: a launch that should not happen shows as an error.
    const QByteArray pfad = qgetenv("PATH");
    qputenv("PATH", "/nonexistent");
    QStringList gezeigt;
    const int ergebnis = p.formCreate(gezeigt);
    qputenv("PATH", pfad);
    QCOMPARE(name(ergebnis), name(ende));
    QCOMPARE(bestand(p.pfad), vorher);
    if (ende == Fehlerbericht) {
        QCOMPARE(gezeigt, QStringList{QStringLiteral("error||Cannot write \"%1\": No space left on device")
                                          .arg(QLatin1StringView(p.pfad))});
        struct stat s{};
        QVERIFY(::lstat(p.pfad, &s) == 0 && S_ISREG(s.st_mode));
    } else {
        QCOMPARE(eintrag(p.pfad), QByteArray("<none>"));
    }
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
        {"sticky but another user's", 01777, Fremder, false},
        {"not shared and the user's own", 0755, Runner, true},
        {"shared without sticky bit, the user's own", 0777, Runner, false},
    };
    for (const Row &r : rows)
        for (const bool existing : {false, true})
            for (const bool asNobody : {false, true})
                QTest::addRow("%s%s%s", r.name, existing ? ", script there" : "", asNobody ? ", as nobody" : "")
                    << r.mode << uint(r.owner) << r.safe << existing << asNobody;
}

inline void folderState(const Programm &p)
{
    QFETCH(int, mode);
    QFETCH(uint, owner);
    QFETCH(bool, safe);
    QFETCH(bool, existing);
    QFETCH(bool, asNobody);
    if (::geteuid() != 0)
        QSKIP("only root can change /tmp itself");
    if (asNobody && alsBenutzer(Nobody, [] { return 0; }) != 0)
        QSKIP("cannot become nobody here");
    const uid_t runner = asNobody ? Nobody : ::geteuid();
    const Konsole konsole;
    if (existing) {
        QVERIFY(schreiben(p.pfad, p.inhalt, 0755));
        QCOMPARE(::chown(p.pfad, runner, runner), 0);
    }
    // Put back for the next test, whatever happens here.
    struct Restore
    {
        ~Restore()
        {
            ::chown("/tmp", 0, 0);
            ::chmod("/tmp", 01777);
        }
    } restore;
    const uid_t folderOwner = owner == uint(Runner) ? runner : uid_t(owner);
    // In a user namespace another uid may not be mapped.
    if (::chown("/tmp", folderOwner, 0) != 0)
        QSKIP("cannot give /tmp to that user here");
    QCOMPARE(::chmod("/tmp", mode_t(mode)), 0);
    const QByteArray before = eintrag(p.pfad);

    QStringList gezeigt;
    const int ende = asNobody ? alsBenutzer(Nobody, [&] { return p.formCreate(gezeigt); }) : p.formCreate(gezeigt);
    ::chown("/tmp", 0, 0);
    ::chmod("/tmp", 01777);
    if (!safe) {
        QCOMPARE(name(ende), name(Meldung));
        QCOMPARE(eintrag(p.pfad), before);
        QCOMPARE(konsole.aufrufe(), QByteArrayList());
        return;
    }
    QCOMPARE(name(ende), name(Geschrieben));
    QCOMPARE(lesen(p.pfad), p.inhalt);
    QTRY_COMPARE(sortiert(konsole.aufrufe()), p.konsole);
}

} // namespace Tmp
