/*
 * Runs FormCreate on a form against different entries at the script path and checks the outcome,
 * the entry afterwards and the konsole calls. Attrappe takes the place of the dialogs and turns
 * the program's end into an exception; a shell script named konsole, first on PATH, writes its
 * calls to a log. The slot pruefung goes through a table of entries and expected results, and
 * fehlerbericht covers errors that come after the script file exists. Both rely on init, which
 * empties the paths and sets PATH again before each row.
 */
#include "Unit1.h"
#include "dateien.h"
#include "dialogs.h"
#include "errorreport.h"
#include "privilege.h"
#include "skipreport.h"
#include "startskript.h"

#include <QCoreApplication>
#include <QDir>
#include <QTest>

#include <grp.h>
#include <sys/wait.h>

using namespace Qt::Literals::StringLiterals;

namespace {

constexpr char Skript[] = "/tmp/KDESU-PiSi-Skript.sh";
constexpr char Protokoll[] = "/tmp/rs-konsole.log";
constexpr char Weiter[] = "/tmp/rs-weiter";
// The target of the symlink and hardlink rows; its text and mode must come through unchanged.
constexpr char Opfer[] = "/tmp/rs-opfer";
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

// Thrown by Attrappe::endProgram, so that the end of the program unwinds to the test instead of
// ending the test process.
struct ProgrammEnde {};

// Collects messages and errors instead of showing them and answers each question with no or with
// nothing, so that no run waits for a user.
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
    // A noreturn function must not come back to its caller; throwing keeps that promise.
    [[noreturn]] void endProgram() override { throw ProgrammEnde{}; }
};

// How FormCreate ended; small numbers, so a child can pass it as exit code.
enum Ausgang { Beendet = 0, MeldungBeendet, Zurueckgekehrt, Fehler, Anderes, KeinWechsel };

// Tells how one FormCreate ended. Zurueckgekehrt stays when it returns without throwing, which for
// this program is not the expected end.
Ausgang formCreate(TFormKDESU &form)
{
    Attrappe attrappe;
    Befta::setDialogs(&attrappe);
    Ausgang ausgang = Zurueckgekehrt;
    try {
        form.FormCreate(&form);
    } catch (const ProgrammEnde &) {
        // The end alone does not tell success from refusal: no message is Beendet, exactly the one
        // expected text is MeldungBeendet, and another text or a second message is Anderes.
        ausgang = attrappe.meldungen.isEmpty()                  ? Beendet
                  : attrappe.meldungen == QStringList{Meldung} ? MeldungBeendet
                                                                : Anderes;
    } catch (const std::exception &) {
        ausgang = Fehler;
    }
    // The dialogs are a local object here, so the pointer must be taken back before it goes out of
    // scope.
    Befta::setDialogs(nullptr);
    return ausgang;
}

// FormCreate in a child that has become nobody; for files only root can
// prepare.
Ausgang formCreateAlsNobody(TFormKDESU &form)
{
    const pid_t pid = ::fork();
    if (pid == 0) {
        // The order matters: groups and gid go first, because after the change of uid the process
        // no longer has the right to change them. The child ends with _exit, so it never returns
        // into the test run it was forked from.
        if (::setgroups(0, nullptr) != 0 || ::setresgid(65534, 65534, 65534) != 0
            || ::setresuid(65534, 65534, 65534) != 0)
            ::_exit(KeinWechsel);
        ::_exit(formCreate(form));
    }
    int status = 0;
    // A child killed by a signal has no exit code, so a crash counts as Anderes and fails the row.
    if (pid < 0 || ::waitpid(pid, &status, 0) != pid || !WIFEXITED(status))
        return Anderes;
    return static_cast<Ausgang>(WEXITSTATUS(status));
}

// The folder as the expected script text needs it: links resolved and a slash at the end.
std::string eigenerOrdner()
{
    return (QDir(QCoreApplication::applicationDirPath()).canonicalPath() + u'/').toStdString();
}

// The recorded lines, or an empty list when konsole was never called and there is no log. The
// newline at the end of the log makes split return an empty last piece, which is dropped: "a\nb\n"
// gives a and b.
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
    // Eigen and Root are prepared in the same way; the rows differ in who then runs FormCreate.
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
        // mkdir fails on a folder that is already there, so the tests need a /tmp without one from
        // an earlier run.
        QCOMPARE(::mkdir("/tmp/rs-bin", 0755), 0);
        Dateien::anlegen("/tmp/rs-bin/konsole", KonsoleAttrappe, 0755);
        QCOMPARE(::mkdir("/tmp/rs-leer", 0755), 0);
    }

    void init()
    {
        qputenv("PATH", "/tmp/rs-bin:/usr/bin:/bin");
        // unlink takes a symlink away without touching its target, but cannot remove a folder; the
        // call below does that for the folder rows.
        for (const char *path : {Skript, Protokoll, Weiter, Opfer})
            ::unlink(path);
        QVERIFY(QDir(QString::fromLatin1(Skript)).removeRecursively());
    }

    void cleanupTestCase() { qputenv("PATH", m_path); }

    void pruefung_data()
    {
        QTest::addColumn<Aufbau>("aufbau");
        QTest::addColumn<int>("modus");
        QTest::addColumn<bool>("alsNobody");
        QTest::addColumn<Ergebnis>("ergebnis");
        QTest::addColumn<int>("modusDanach");

        QTest::newRow("fehlt") << Fehlt << 0 << false << Geschrieben << 0755;
        QTest::newRow("eigen 0755") << Eigen << 0755 << false << Behalten << 0755;
        // Others may write to this file and the next one (0775 has the group's write bit, 0757
        // everyone's), so the old text must not be kept.
        QTest::newRow("eigen 0775") << Eigen << 0775 << false << Geschrieben << 0755;
        QTest::newRow("eigen 0757") << Eigen << 0757 << false << Geschrieben << 0755;
        // A script of ours that cannot be run keeps its text, and is
        // executable before anything runs it.
        QTest::newRow("eigen 0644") << Eigen << 0644 << false << ContentKept << 0755;
        QTest::newRow("eigen 0400") << Eigen << 0400 << false << ContentKept << 0755;
        QTest::newRow("root 0755, nobody") << Root << 0755 << true << Behalten << 0755;
        // Nobody cannot read a file of root's with mode 0600, so a refusal is expected.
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
            // 4242 is neither root nor nobody, so the file is foreign to both kinds of run.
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
        // A refusal must leave the same inode with the same mode and must not have started
        // konsole.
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
        // A script still linked to the victim would count 2 here.
        QCOMPARE(danach.st_nlink, nlink_t(1));
        if (ergebnis == Behalten) {
            // The same inode shows that the file was left in place, not replaced by a copy with
            // equal text.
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
            // A chmod that went through the link would show here, as a write would in the line
            // above.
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
        // Index 3 is the fourth line; value gives an empty array until it is there, and the macro
        // keeps asking until its timeout.
        QTRY_COMPARE(protokoll().value(3), "chmod fertig");
    }

    // Errors after the script is created escape FormCreate to the error
    // report, and the later steps do not run.
    void fehlerbericht_data()
    {
        QTest::addColumn<bool>("ohneKonsole");
        QTest::addColumn<QString>("fehler");
        QTest::newRow("konsole fehlt") << true << u"Executable not found: \"konsole\""_s;
        // Here the error need only name the script's path.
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
            // Fills up to the last byte: the size halves from 1 MiB down to 1 whenever a write
            // fails or comes out short, so smaller blocks take up what a larger one could not.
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
            // Goes through runHandler and not through the helper formCreate, which would catch the
            // exception itself and lose its text; here the text arrives in attrappe.fehler.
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
        // In both rows the file itself was created, which sets these errors apart from the
        // refusals that end with the message.
        QVERIFY(S_ISREG(Dateien::eintrag(Skript).st_mode));
        if (ohneKonsole)
            QCOMPARE(Dateien::lesen(Skript), QByteArray::fromStdString(Startskript::text(eigenerOrdner())));
        QCOMPARE(protokoll(), QByteArrayList());
    }
};

BEFTA_QTEST_MAIN(TestFormCreate)
#include "test_formcreate.moc"
