#include "rootstarter.h"
#include "scriptfiles.h"
#include "dialogs.h"
#include "errorreport.h"
#include "privilege.h"
#include "programfolder.h"
#include "skipreport.h"
#include "startscript.h"

#include <QCoreApplication>
#include <QDir>
#include <QTest>

#include <filesystem>
#include <grp.h>
#include <sys/wait.h>

using namespace Qt::Literals::StringLiterals;

namespace {

constexpr char Skript[] = "/tmp/KDESU-PiSi-Skript.sh";
constexpr char Protokoll[] = "/tmp/rs-konsole.log";
constexpr char Weiter[] = "/tmp/rs-weiter";
constexpr char Opfer[] = "/tmp/rs-opfer";
// A kdesu for FormCreate to find, so that runs as nobody start the script.
constexpr char Kdesu[] = "/tmp/rs-bin/kdesu";
constexpr char AlterInhalt[] = "#!/bin/bash\necho alt\n";
const QString Meldung =
    u"KDESU-PiSi-Skript.sh kann nicht anlegen werden! Bitte Verzeichnisse und Rechte prüfen!"_s;

// A konsole that records each call as [word] per argument and runs nothing.
// The chmod step is not waited for, so it holds on until the test says go;
// had FormCreate waited for it, "chmod fertig" would come first. The script
// run is waited for, so "skript fertig" is there when FormCreate is done. It
// waits to see the chmod step before it records, so a swapped order shows.
constexpr char KonsoleAttrappe[] = R"(#!/bin/sh
log=/tmp/rs-konsole.log
if [ "$3" = chmod ]; then
    { printf '[%s]' "$@"; echo; } >> $log
    i=0; while [ ! -e /tmp/rs-weiter ] && [ $i -lt 200 ]; do sleep 0.05; i=$((i+1)); done
    echo 'chmod fertig' >> $log
else
    i=0; while ! grep -q chmod $log 2>/dev/null && [ $i -lt 100 ]; do sleep 0.05; i=$((i+1)); done
    { printf '[%s]' "$@"; echo; } >> $log
    sleep 0.3
    echo 'skript fertig' >> $log
fi
)";

struct ProgrammEnde {};

class Attrappe : public Befta::Dialogs
{
public:
    QStringList meldungen;
    QStringList fehler;
    void showMessage(const QString &text) override { meldungen << text; }
    bool askInformation(const QString &) override { return false; }
    std::optional<QString> inputQuery(const QString &, const QString &, const QString &) override
    {
        return {};
    }
    bool reportError(const QString &text) override
    {
        fehler << text;
        return true;
    }
    [[noreturn]] void endProgram() override { throw ProgrammEnde{}; }
};

// How FormCreate ended; small numbers, so a child can pass it as exit code.
enum Ausgang { Beendet = 0, MeldungBeendet, KdesuMeldung, Zurueckgekehrt, Fehler, Anderes, KeinWechsel };

Ausgang formCreate(TFormKDESU &form)
{
    Attrappe attrappe;
    Befta::setDialogs(&attrappe);
    Ausgang ausgang = Zurueckgekehrt;
    try {
        form.FormCreate(&form);
    } catch (const ProgrammEnde &) {
        const QString kdesuMeldung =
            QString::fromStdString(Startskript::kdesuMissingMessage(Befta::programFolder()));
        ausgang = attrappe.meldungen.isEmpty()                       ? Beendet
                  : attrappe.meldungen == QStringList{Meldung}      ? MeldungBeendet
                  : attrappe.meldungen == QStringList{kdesuMeldung} ? KdesuMeldung
                                                                     : Anderes;
    } catch (const std::exception &) {
        ausgang = Fehler;
    }
    Befta::setDialogs(nullptr);
    return ausgang;
}

// FormCreate in a child that has become nobody; for files only root can
// prepare.
Ausgang formCreateAlsNobody(TFormKDESU &form)
{
    const pid_t pid = ::fork();
    if (pid == 0) {
        if (::setgroups(0, nullptr) != 0 || ::setresgid(65534, 65534, 65534) != 0
            || ::setresuid(65534, 65534, 65534) != 0)
            ::_exit(KeinWechsel);
        ::_exit(formCreate(form));
    }
    int status = 0;
    if (pid < 0 || ::waitpid(pid, &status, 0) != pid || !WIFEXITED(status))
        return Anderes;
    return static_cast<Ausgang>(WEXITSTATUS(status));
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
    Dateien::anlegen(folder + "Befehlstafel", "#!/bin/sh\n", mode);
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
    int result; // an Ergebnis of TestFormCreate
    bool scriptOfRoot = false;
    bool oddLine10 = false;
};

// Results, as TestFormCreate::Ergebnis.
constexpr int Rewritten = 0, Kept = 1, Refused = 2;

const KeptLayout keptLayouts[] = {
    {"root's folder and program",
     [](uid_t) { keptBase(); return keptProgram(keptFolder("ok", 0755, 0), 0755, 0); }, false, Kept},
    {"another user's folder",
     [](uid_t) { keptBase(); return keptProgram(keptFolder("theirs", 0755, Other), 0755, Other); }, false,
     Rewritten},
    {"another user's folder, named with quotes and blanks",
     [](uid_t) { keptBase(); return keptProgram(keptFolder("it's a 'x'", 0755, Other), 0755, Other); }, false,
     Rewritten},
    {"another user's program in root's folder",
     [](uid_t) { keptBase(); return keptProgram(keptFolder("ok", 0755, 0), 0755, Other); }, false, Rewritten},
    {"group-writable program",
     [](uid_t) { keptBase(); return keptProgram(keptFolder("ok", 0755, 0), 0775, 0); }, false, Rewritten},
    {"folder all may write, no sticky bit",
     [](uid_t) { keptBase(); return keptProgram(keptFolder("open", 0777, 0), 0755, 0); }, false, Rewritten},
    {"sticky shared folder, root's program",
     [](uid_t) { keptBase(); return keptProgram(keptFolder("sticky", 01777, 0), 0755, 0); }, false, Kept},
    {"no program in root's folder",
     [](uid_t) { keptBase(); return keptFolder("ok", 0755, 0); }, false, Kept},
    {"missing folder in a shared folder",
     [](uid_t) { keptBase(01777); return std::string(KeptRoot) + "/gone/"; }, false, Rewritten},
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
     false, Rewritten},
    {"root's link to root's folder",
     [](uid_t) {
         keptBase();
         keptProgram(keptFolder("ok", 0755, 0), 0755, 0);
         return keptLink("via", "ok");
     },
     false, Kept},
    {"root's link to another user's folder",
     [](uid_t) {
         keptBase();
         keptFolder("ok", 0755, 0);
         keptProgram(keptFolder("theirs", 0755, Other), 0755, Other);
         return keptLink("via", std::string(KeptRoot) + "/ok/../theirs");
     },
     false, Rewritten},
    {"line 10 in another form",
     [](uid_t) { keptBase(); return keptProgram(keptFolder("theirs", 0755, Other), 0755, Other); }, false,
     Kept, false, true},
    {"the user's own folder, as nobody",
     [](uid_t runner) { keptBase(); return keptProgram(keptFolder("own", 0755, runner), 0755, runner); }, true,
     Kept},
    {"another user's folder, as nobody",
     [](uid_t) { keptBase(); return keptProgram(keptFolder("theirs", 0755, Other), 0755, Other); }, true,
     Rewritten},
    {"root's script naming another user's folder, as nobody",
     [](uid_t) { keptBase(); return keptProgram(keptFolder("theirs", 0755, Other), 0755, Other); }, true,
     Refused, true},
};

std::string eigenerOrdner()
{
    return (QDir(QCoreApplication::applicationDirPath()).canonicalPath() + u'/').toStdString();
}

QByteArrayList protokoll()
{
    if (::access(Protokoll, F_OK) != 0)
        return {};
    QByteArrayList zeilen = Dateien::lesen(Protokoll).split('\n');
    zeilen.removeAll(QByteArray());
    return zeilen;
}

} // namespace

class TestFormCreate : public QObject
{
    Q_OBJECT

public:
    enum Aufbau { Fehlt, Eigen, Root, Fremd, Symlink, Hardlink, LeererOrdner, VollerOrdner, Fifo };
    // ContentKept: the text stays, in a file made anew.
    enum Ergebnis { Geschrieben, Behalten, Abgelehnt, ContentKept };
    Q_ENUM(Aufbau)
    Q_ENUM(Ergebnis)

private:
    TFormKDESU m_form;
    QByteArray m_path;

private Q_SLOTS:
    void initTestCase()
    {
        m_path = qgetenv("PATH");
        QCOMPARE(::mkdir("/tmp/rs-bin", 0755), 0);
        Dateien::anlegen("/tmp/rs-bin/konsole", KonsoleAttrappe, 0755);
        Dateien::anlegen(Kdesu, "#!/bin/sh\n", 0755);
        KdesuCheckedPath = Kdesu;
        QCOMPARE(::mkdir("/tmp/rs-leer", 0755), 0);
    }

    void init()
    {
        qputenv("PATH", "/tmp/rs-bin:/usr/bin:/bin");
        for (const char *path : {Skript, Protokoll, Weiter, Opfer})
            ::unlink(path);
        QVERIFY(QDir(QString::fromLatin1(Skript)).removeRecursively());
    }

    void cleanupTestCase()
    {
        qputenv("PATH", m_path);
        KdesuCheckedPath = Startskript::KdesuPath;
    }

    void pruefung_data()
    {
        QTest::addColumn<Aufbau>("aufbau");
        QTest::addColumn<int>("modus");
        QTest::addColumn<bool>("alsNobody");
        QTest::addColumn<Ergebnis>("ergebnis");
        QTest::addColumn<int>("modusDanach");

        QTest::newRow("fehlt") << Fehlt << 0 << false << Geschrieben << 0755;
        QTest::newRow("eigen 0755") << Eigen << 0755 << false << Behalten << 0755;
        QTest::newRow("eigen 0775") << Eigen << 0775 << false << Geschrieben << 0755;
        QTest::newRow("eigen 0757") << Eigen << 0757 << false << Geschrieben << 0755;
        // A script of ours that cannot be run keeps its text, and is
        // executable before anything runs it.
        QTest::newRow("eigen 0644") << Eigen << 0644 << false << ContentKept << 0755;
        QTest::newRow("eigen 0400") << Eigen << 0400 << false << ContentKept << 0755;
        QTest::newRow("root 0755, nobody") << Root << 0755 << true << Behalten << 0755;
        QTest::newRow("root 0600, nobody") << Root << 0600 << true << Abgelehnt << 0600;
        // Root's script stays as it is: its mode is no normal user's to change.
        QTest::newRow("root 0644, nobody") << Root << 0644 << true << Behalten << 0644;
        QTest::newRow("fremd, root") << Fremd << 0755 << false << Geschrieben << 0755;
        QTest::newRow("fremd, nobody") << Fremd << 0755 << true << Abgelehnt << 0755;
        QTest::newRow("symlink") << Symlink << 0755 << false << Geschrieben << 0755;
        QTest::newRow("hardlink") << Hardlink << 0755 << false << Geschrieben << 0755;
        QTest::newRow("leerer Ordner") << LeererOrdner << 0755 << false << Geschrieben << 0755;
        QTest::newRow("voller Ordner") << VollerOrdner << 0755 << false << Abgelehnt << 0755;
        QTest::newRow("fifo") << Fifo << 0644 << false << Geschrieben << 0755;
    }

    void pruefung()
    {
        QFETCH(Aufbau, aufbau);
        QFETCH(int, modus);
        QFETCH(bool, alsNobody);
        QFETCH(Ergebnis, ergebnis);
        QFETCH(int, modusDanach);
        if ((alsNobody || aufbau == Root || aufbau == Fremd) && !Privilege::realRoot())
            QSKIP("only root can prepare this");

        const auto m = static_cast<mode_t>(modus);
        switch (aufbau) {
        case Fehlt:
            break;
        case Eigen:
        case Root:
            Dateien::anlegen(Skript, AlterInhalt, m);
            break;
        case Fremd:
            Dateien::anlegen(Skript, AlterInhalt, m);
            QCOMPARE(::chown(Skript, 4242, 4242), 0);
            break;
        case Symlink:
            Dateien::anlegen(Opfer, AlterInhalt, m);
            QCOMPARE(::symlink(Opfer, Skript), 0);
            break;
        case Hardlink:
            Dateien::anlegen(Opfer, AlterInhalt, m);
            QCOMPARE(::link(Opfer, Skript), 0);
            break;
        case VollerOrdner:
        case LeererOrdner:
            QCOMPARE(::mkdir(Skript, m), 0);
            if (aufbau == VollerOrdner)
                Dateien::anlegen(std::string(Skript) + "/inhalt", AlterInhalt, 0644);
            break;
        case Fifo:
            QCOMPARE(::mkfifo(Skript, m), 0);
            break;
        }
        const struct stat vorher = Dateien::eintrag(Skript);

        const Ausgang ausgang = alsNobody ? formCreateAlsNobody(m_form) : formCreate(m_form);

        const struct stat danach = Dateien::eintrag(Skript);
        if (ergebnis == Abgelehnt) {
            QCOMPARE(ausgang, MeldungBeendet);
            QCOMPARE(danach.st_ino, vorher.st_ino);
            QCOMPARE(danach.st_mode, vorher.st_mode);
            QCOMPARE(protokoll(), QByteArrayList());
            return;
        }
        QCOMPARE(ausgang, Beendet);
        // A run as nobody sets Vorhanden in its child; the entry shows the outcome.
        if (!alsNobody)
            QCOMPARE(Vorhanden, ergebnis == Behalten || ergebnis == ContentKept);
        QVERIFY(S_ISREG(danach.st_mode));
        QCOMPARE(danach.st_mode & 07777, static_cast<mode_t>(modusDanach));
        QCOMPARE(danach.st_nlink, nlink_t(1));
        if (ergebnis == Behalten) {
            QCOMPARE(danach.st_ino, vorher.st_ino);
            QCOMPARE(Dateien::lesen(Skript), AlterInhalt);
        } else if (ergebnis == ContentKept) {
            QCOMPARE(danach.st_uid, ::geteuid());
            QCOMPARE(Dateien::lesen(Skript), AlterInhalt);
        } else {
            QCOMPARE(danach.st_uid, ::geteuid());
            QCOMPARE(Dateien::lesen(Skript), QByteArray::fromStdString(Startskript::text(eigenerOrdner())));
        }
        if (aufbau == Symlink || aufbau == Hardlink) {
            QCOMPARE(Dateien::lesen(Opfer), AlterInhalt);
            QCOMPARE(Dateien::eintrag(Opfer).st_mode & 07777, m);
        }

        // The chmod step first and not waited for, then the script run, waited for.
        const QByteArrayList erwartet = {
            "[--background-mode][-e][chmod][755][/tmp/KDESU-PiSi-Skript.sh]",
            "[--background-mode][-e][/tmp/./KDESU-PiSi-Skript.sh]",
            "skript fertig",
        };
        QCOMPARE(protokoll(), erwartet);
        Dateien::anlegen(Weiter, "", 0644);
        QTRY_COMPARE(protokoll().value(3), "chmod fertig");
    }

    // A normal user with nothing at the kdesu path that can be run gets the
    // message, with the script written and made executable but not run. Root
    // needs no kdesu.
    void ohneKdesu_data()
    {
        QTest::addColumn<QByteArray>("kdesu");
        QTest::addColumn<bool>("meldung");
        QTest::newRow("fehlt") << QByteArray("/tmp/rs-kein-kdesu") << true;
        QTest::newRow("nicht ausfuehrbar") << QByteArray("/tmp/rs-kdesu-0644") << true;
        QTest::newRow("Link ins Leere") << QByteArray("/tmp/rs-kdesu-leer") << true;
        QTest::newRow("Link auf ein Programm") << QByteArray("/tmp/rs-kdesu-link") << false;
    }

    void ohneKdesu()
    {
        QFETCH(QByteArray, kdesu);
        QFETCH(bool, meldung);
        ::unlink("/tmp/rs-kdesu-0644");
        ::unlink("/tmp/rs-kdesu-leer");
        ::unlink("/tmp/rs-kdesu-link");
        Dateien::anlegen("/tmp/rs-kdesu-0644", "#!/bin/sh\n", 0644);
        QCOMPARE(::symlink("/tmp/rs-nichts", "/tmp/rs-kdesu-leer"), 0);
        QCOMPARE(::symlink(Kdesu, "/tmp/rs-kdesu-link"), 0);
        KdesuCheckedPath = kdesu.constData();
        const bool root = ::geteuid() == 0;

        const Ausgang ausgang = root ? formCreateAlsNobody(m_form) : formCreate(m_form);
        const QByteArrayList chmod = {"[--background-mode][-e][chmod][755][/tmp/KDESU-PiSi-Skript.sh]"};
        if (meldung) {
            QCOMPARE(ausgang, KdesuMeldung);
            QTRY_COMPARE(protokoll(), chmod);
        } else {
            QCOMPARE(ausgang, Beendet);
            QCOMPARE(protokoll().value(1), "[--background-mode][-e][/tmp/./KDESU-PiSi-Skript.sh]");
        }
        QCOMPARE(Dateien::lesen(Skript), QByteArray::fromStdString(Startskript::text(eigenerOrdner())));
        Dateien::anlegen(Weiter, "", 0644);
        QTRY_VERIFY(protokoll().contains("chmod fertig"));

        if (root) {
            for (const char *path : {Skript, Protokoll, Weiter})
                ::unlink(path);
            QCOMPARE(formCreate(m_form), Beendet);
            QCOMPARE(protokoll().value(1), "[--background-mode][-e][/tmp/./KDESU-PiSi-Skript.sh]");
            Dateien::anlegen(Weiter, "", 0644);
            QTRY_VERIFY(protokoll().contains("chmod fertig"));
        }
        KdesuCheckedPath = Kdesu;
    }

    // Errors after the script is created escape FormCreate to the error
    // report, and the later steps do not run.
    void fehlerbericht_data()
    {
        QTest::addColumn<bool>("ohneKonsole");
        QTest::addColumn<QString>("fehler");
        QTest::newRow("konsole fehlt") << true << u"Executable not found: \"konsole\""_s;
        QTest::newRow("kein Platz") << false << QString::fromLatin1(Skript);
    }

    void fehlerbericht()
    {
        QFETCH(bool, ohneKonsole);
        QFETCH(QString, fehler);
        if (ohneKonsole) {
            qputenv("PATH", "/tmp/rs-leer");
        } else {
            // Fill /tmp so that writing the script fails.
            const int fd = ::open("/tmp/rs-fuellung", O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
            QVERIFY(fd >= 0);
            const std::string block(1 << 20, 'x');
            for (std::size_t groesse = block.size(); groesse > 0; groesse /= 2) {
                while (::write(fd, block.data(), groesse) == static_cast<ssize_t>(groesse)) {
                }
            }
            ::close(fd);
        }

        Attrappe attrappe;
        Befta::setDialogs(&attrappe);
        bool beendet = false;
        try {
            Befta::runHandler([this] { m_form.FormCreate(&m_form); });
        } catch (const ProgrammEnde &) {
            beendet = true;
        }
        Befta::setDialogs(nullptr);
        ::unlink("/tmp/rs-fuellung");

        QVERIFY(!beendet);
        QCOMPARE(attrappe.fehler.size(), 1);
        QVERIFY2(attrappe.fehler[0].contains(fehler), qPrintable(attrappe.fehler[0]));
        QVERIFY(attrappe.meldungen.isEmpty());
        QVERIFY(S_ISREG(Dateien::eintrag(Skript).st_mode));
        if (ohneKonsole)
            QCOMPARE(Dateien::lesen(Skript), QByteArray::fromStdString(Startskript::text(eigenerOrdner())));
        QCOMPARE(protokoll(), QByteArrayList());
    }

    // A script in good order is kept, unless the program its line 10 names
    // could be changed by someone other than root and the user: then it is
    // written anew with this program's folder, or, when it cannot be
    // removed, the message is shown.
    void keptScriptProgram_data()
    {
        QTest::addColumn<int>("layout");
        QTest::addColumn<bool>("asNobody");
        QTest::addColumn<Ergebnis>("ergebnis");
        for (int i = 0; i < int(std::size(keptLayouts)); ++i)
            QTest::addRow("%s", keptLayouts[i].name) << i << keptLayouts[i].asNobody
                                            << static_cast<Ergebnis>(keptLayouts[i].result);
    }
    void keptScriptProgram()
    {
        QFETCH(int, layout);
        QFETCH(bool, asNobody);
        QFETCH(Ergebnis, ergebnis);
        if (::geteuid() != 0)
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
        const std::string old = l.oddLine10 ? "#!/bin/bash\n\n\n\n\n\n\n\n\nexec " + folder + "Befehlstafel\n"
                                            : Startskript::text(folder);
        Dateien::anlegen(Skript, old, 0755);
        if (!l.scriptOfRoot)
            QCOMPARE(::chown(Skript, runner, runner), 0);
        const struct stat vorher = Dateien::eintrag(Skript);

        const Ausgang ausgang = asNobody ? formCreateAlsNobody(m_form) : formCreate(m_form);
        std::filesystem::remove_all(KeptRoot);

        if (ergebnis == Abgelehnt) {
            QCOMPARE(ausgang, MeldungBeendet);
            QCOMPARE(Dateien::eintrag(Skript).st_ino, vorher.st_ino);
            QCOMPARE(protokoll(), QByteArrayList());
            return;
        }
        QCOMPARE(ausgang, Beendet);
        QCOMPARE(Dateien::lesen(Skript), QByteArray::fromStdString(ergebnis == Behalten ? old
                                                                   : Startskript::text(eigenerOrdner())));
        QCOMPARE(protokoll().size(), 3);
        Dateien::anlegen(Weiter, "", 0644);
        QTRY_COMPARE(protokoll().value(3), "chmod fertig");
    }
};

BEFTA_QTEST_MAIN(TestFormCreate)
#include "test_rootstarter.moc"
