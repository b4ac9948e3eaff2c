// The help window: which text it shows for the script it finds, that it keeps
// its licence lines, that it leaves no descriptor open, and the texts' lines
// and characters that are easy to get wrong.
#include "helpwindow.h"
#include "commandscript.h"
#include "error.h"
#include "helptexts.h"

#include <QPlainTextEdit>
#include <QTest>
#include <QTextBlock>

#include <filesystem>
#include <memory>

#include <fcntl.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace Qt::Literals::StringLiterals;
using namespace std::string_literals;

namespace {

constexpr char Pfad[] = "/tmp/PiSi-Skript.sh";

const QString ZeileDeutsch = u"Hilfetext für Programm Befehlstafel (Befta)"_s;
const QString ZeileEnglisch = u"Help text for program Befehlstafel (Befta)"_s;
const QString ZeileNiederlaendisch = u"Helptekst voor programma Befehlstafel (Befta)"_s;
const QString Titel = u"Befehlstafel (Hilfe / Lizenz)"_s;

void entfernen()
{
    ::unlink(Pfad);
}

void schreiben(const std::string &inhalt)
{
    entfernen();
    const int fd = ::open(Pfad, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
    QVERIFY(fd >= 0);
    QCOMPARE(::write(fd, inhalt.data(), inhalt.size()), ssize_t(inhalt.size()));
    ::close(fd);
}

// The script as the main window writes it for CODE.
void skriptMit(std::string_view code)
{
    schreiben(Befehlsskript::text(code));
}

QStringList zeilen(const QPlainTextEdit *memo)
{
    QStringList result;
    for (QTextBlock block = memo->document()->begin(); block.isValid(); block = block.next())
        result.append(block.text());
    return result;
}

int offeneDeskriptoren()
{
    int anzahl = 0;
    for ([[maybe_unused]] const auto &eintrag : std::filesystem::directory_iterator("/proc/self/fd"))
        ++anzahl;
    return anzahl;
}

// "line:index:U+XXXX" for each no-break space, en dash and registered sign.
QStringList sonderzeichen(const QStringList &text)
{
    QStringList result;
    for (qsizetype zeile = 0; zeile < text.size(); ++zeile) {
        const QString &t = text.at(zeile);
        for (qsizetype i = 0; i < t.size(); ++i) {
            const char16_t c = t.at(i).unicode();
            if (c == 0x00A0 || c == 0x2013 || c == 0x00AE)
                result.append(u"%1:%2:U+%3"_s.arg(zeile).arg(i).arg(int(c), 4, 16, QChar(u'0')).toUpper());
        }
    }
    return result;
}

QString ohneBlanks(QString text)
{
    return text.remove(u' ');
}

} // namespace

class TestHilfe : public QObject
{
    Q_OBJECT

    std::unique_ptr<TFormInfo> m_form;

    QStringList gezeigt() const { return zeilen(m_form->MemoHilfeLizenz); }

    // What every showing keeps: 74 lines, the licence part as designed, the title.
    void pruefeFesteTeile() const
    {
        const QStringList shown = gezeigt();
        QCOMPARE(shown.size(), Hilfetexte::Entwurfszeilen);
        QCOMPARE(shown.mid(Hilfetexte::Hilfezeilen), Hilfetexte::entwurf().mid(Hilfetexte::Hilfezeilen));
        QCOMPARE(m_form->windowTitle(), Titel);
    }

private Q_SLOTS:
    void init()
    {
        entfernen();
        m_form = std::make_unique<TFormInfo>();
    }

    void cleanup()
    {
        m_form.reset();
        entfernen();
    }

    void ersteAnzeige_data()
    {
        QTest::addColumn<int>("art");  // 0 file with INHALT, 1 none, 2 FIFO
        QTest::addColumn<QByteArray>("inhalt");
        QTest::addColumn<QByteArray>("text");  // code of the expected text, empty: design text
        QTest::addColumn<QString>("zeile0");
        QTest::addColumn<int>("striche");  // hyphens of line 1
        QTest::addColumn<QByteArray>("status");

        const QByteArray skriptEn = QByteArray::fromStdString(Befehlsskript::text("en"));
        const QByteArray skriptNl = QByteArray::fromStdString(Befehlsskript::text("nl"));
        const QByteArray skriptDe = QByteArray::fromStdString(Befehlsskript::text("de"));
        QTest::newRow("en") << 0 << skriptEn << "en"_ba << ZeileEnglisch << 51 << "ge"_ba;
        QTest::newRow("nl") << 0 << skriptNl << "nl"_ba << ZeileNiederlaendisch << 59 << "ge"_ba;
        QTest::newRow("de") << 0 << skriptDe << "de"_ba << ZeileDeutsch << 53 << "ge"_ba;
        QTest::newRow("ge by hand") << 0 << "#!/bin/bash\n# Sprache=ge\n"_ba << "de"_ba << ZeileDeutsch
                                    << 53 << "ge"_ba;
        QTest::newRow("last marker wins")
            << 0 << "# Sprache=nl\r\nx\r\n# Sprache=en\r\n"_ba << "en"_ba << ZeileEnglisch << 51 << "ge"_ba;
        QTest::newRow("no marker") << 0 << "#!/bin/bash\necho\n"_ba << "de"_ba << ZeileDeutsch << 53
                                   << "ge"_ba;
        QTest::newRow("unknown code") << 0 << QByteArray::fromStdString(Befehlsskript::text("fr"))
                                      << QByteArray() << ZeileDeutsch << 64 << "ge"_ba;
        QTest::newRow("one letter at line end")
            << 0 << "#!/bin/bash\n# 13.01.2010 - 60!   ><>   Sprache=n\n"_ba << QByteArray() << ZeileDeutsch
            << 64 << "ge"_ba;
        QTest::newRow("no script") << 1 << QByteArray() << "de"_ba << ZeileDeutsch << 53 << ".."_ba;
        QTest::newRow("FIFO") << 2 << QByteArray() << "de"_ba << ZeileDeutsch << 53 << ".."_ba;
    }

    void ersteAnzeige()
    {
        QFETCH(int, art);
        QFETCH(QByteArray, inhalt);
        QFETCH(QByteArray, text);
        QFETCH(QString, zeile0);
        QFETCH(int, striche);
        QFETCH(QByteArray, status);
        if (art == 0)
            schreiben(inhalt.toStdString());
        else if (art == 2)
            QCOMPARE(::mkfifo(Pfad, 0644), 0);

        m_form->FormActivate(m_form.get());

        const QStringList shown = gezeigt();
        QCOMPARE(shown.value(0), zeile0);
        QCOMPARE(shown.value(1), QString(striche, u'-'));
        const QStringList expected = text.isEmpty() ? Hilfetexte::entwurf() : Hilfetexte::hilfe(text.toStdString());
        QCOMPARE(shown.mid(0, Hilfetexte::Hilfezeilen), expected.mid(0, Hilfetexte::Hilfezeilen));
        pruefeFesteTeile();
        QCOMPARE(QByteArray::fromStdString(m_form->HilfeStatus), status);
    }

    // The text follows the script from one showing to the next; a code
    // without a text, or a script without a marker, keeps what is shown.
    void folgtDemSkript()
    {
        struct Schritt
        {
            std::string skript;
            const char *sprache;  // the language expected to be shown
        };
        const Schritt schritte[] = {
            {Befehlsskript::text("en"), "en"},
            {Befehlsskript::text("nl"), "nl"},
            {Befehlsskript::text("fr"), "nl"},
            {"# Sprache=n", "nl"},
            {"#!/bin/bash\n", "nl"},
            {Befehlsskript::text("de"), "de"},
        };
        for (const Schritt &schritt : schritte) {
            schreiben(schritt.skript);
            m_form->FormActivate(m_form.get());
            QCOMPARE(gezeigt().mid(0, Hilfetexte::Hilfezeilen), Hilfetexte::hilfe(schritt.sprache));
            pruefeFesteTeile();
        }
    }

    // Once the script could not be opened it is not read again in this run,
    // even when it is back; no activation leaves a descriptor open.
    void skriptVerschwindet()
    {
        skriptMit("en");
        const int vorher = offeneDeskriptoren();
        m_form->FormActivate(m_form.get());
        QCOMPARE(gezeigt().value(0), ZeileEnglisch);

        entfernen();
        m_form->FormActivate(m_form.get());
        QCOMPARE(m_form->HilfeStatus, ".."s);
        QCOMPARE(gezeigt().value(0), ZeileEnglisch);

        skriptMit("nl");
        for (int i = 0; i < 3; ++i)
            m_form->FormActivate(m_form.get());
        QCOMPARE(gezeigt().mid(0, Hilfetexte::Hilfezeilen), Hilfetexte::hilfe("en"));
        QCOMPARE(m_form->HilfeSprache, "en"s);
        QCOMPARE(offeneDeskriptoren(), vorher);
    }

    // A read that fails after the open ends the handler with an error; the
    // file is closed all the same and the text stays.
    void lesefehler()
    {
        schreiben("");
        // Reading this process's memory at offset 0 fails: nothing is mapped there.
        if (::mount("/proc/self/mem", Pfad, nullptr, MS_BIND, nullptr) != 0)
            QSKIP("cannot bind-mount over the script here");
        struct Aushaengen
        {
            ~Aushaengen() { ::umount2(Pfad, MNT_DETACH); }
        } aushaengen;

        const int vorher = offeneDeskriptoren();
        QVERIFY_THROWS_EXCEPTION(Befta::Fehler, m_form->FormActivate(m_form.get()));
        QCOMPARE(offeneDeskriptoren(), vorher);
        QCOMPARE(gezeigt(), Hilfetexte::entwurf());
        QCOMPARE(m_form->HilfeStatus, "ge"s);
    }

    // Through real window activations, also when coming back from another
    // window; the text keeps its place when the window grows.
    void aktivierungDurchFenster()
    {
        skriptMit("en");
        m_form->show();
        m_form->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(m_form.get()));
        QTRY_COMPARE(gezeigt().value(0), ZeileEnglisch);
        QCOMPARE(m_form->focusWidget(), m_form->MemoHilfeLizenz);

        QWidget anderes;
        anderes.show();
        anderes.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&anderes));
        skriptMit("nl");
        m_form->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(m_form.get()));
        QTRY_COMPARE(gezeigt().value(0), ZeileNiederlaendisch);

        QVERIFY(m_form->windowFlags().testFlags(Qt::WindowMinMaxButtonsHint));
        m_form->resize(900, 600);
        QCOMPARE(m_form->size(), QSize(900, 600));
        QCOMPARE(m_form->MemoHilfeLizenz->geometry(), QRect(16, 16, 641, 360));
    }

    void zeilenzahlen_data()
    {
        QTest::addColumn<QByteArray>("code");
        QTest::addColumn<int>("zeilen");
        QTest::newRow("de") << "de"_ba << 62;
        QTest::newRow("ge") << "ge"_ba << 62;
        QTest::newRow("en") << "en"_ba << 62;
        QTest::newRow("nl") << "nl"_ba << 62;
        QTest::newRow("DE") << "DE"_ba << 0;
        QTest::newRow("n") << "n"_ba << 0;
        QTest::newRow("empty") << QByteArray() << 0;
    }

    void zeilenzahlen()
    {
        QFETCH(QByteArray, code);
        QFETCH(int, zeilen);
        QCOMPARE(Hilfetexte::hilfe(code.toStdString()).size(), zeilen);
        QCOMPARE(Hilfetexte::entwurf().size(), 74);
    }

    void sonderzeichenStehenRichtig()
    {
        QCOMPARE(sonderzeichen(Hilfetexte::hilfe("de")), QStringList({u"19:40:U+00AE"_s}));
        QCOMPARE(sonderzeichen(Hilfetexte::hilfe("en")),
                 QStringList({u"19:36:U+00AE"_s, u"27:0:U+00A0"_s, u"27:1:U+00A0"_s, u"28:2:U+00A0"_s,
                              u"30:0:U+00A0"_s}));
        QCOMPARE(sonderzeichen(Hilfetexte::hilfe("nl")),
                 QStringList({u"19:38:U+00AE"_s, u"28:2:U+00A0"_s, u"30:0:U+00A0"_s, u"35:33:U+2013"_s}));
        QCOMPARE(sonderzeichen(Hilfetexte::entwurf()), QStringList({u"19:40:U+00AE"_s}));
        QVERIFY(Hilfetexte::hilfe("en").at(19).endsWith(u"Pardus \u00AE."_s));
    }

    // The design text is the German one with its own spacing, then the
    // licence notice and the signature.
    void entwurfstext()
    {
        const QStringList entwurf = Hilfetexte::entwurf();
        const QStringList deutsch = Hilfetexte::hilfe("de");
        for (int i = 0; i < Hilfetexte::Hilfezeilen; ++i) {
            const QString &zeile = entwurf.at(i);
            const QString &de = deutsch.at(i);
            switch (i) {
            case 1:
                QCOMPARE(zeile, QString(64, u'-'));
                break;
            case 13:
                QCOMPARE(zeile, u' ' + de);
                break;
            case 12: case 15: case 31: case 35: case 55: case 57: case 59:
                QCOMPARE(zeile, de + u' ');
                break;
            case 50: case 51:
                QVERIFY(zeile != de);
                QCOMPARE(ohneBlanks(zeile), ohneBlanks(de));
                break;
            default:
                QCOMPARE(zeile, de);
            }
        }
        QVERIFY(entwurf.at(63).startsWith(u"This program is free software: you can redistribute it"_s));
        QVERIFY(entwurf.at(63).contains(u"either version 3 of the License, or (at your option) any later version."_s));
        QVERIFY(entwurf.at(65).contains(u"WITHOUT ANY WARRANTY"_s));
        QVERIFY(entwurf.at(67).endsWith(u"If not, see <https://www.gnu.org/licenses/>."_s));
        QVERIFY(entwurf.at(69).endsWith(u"   ><>"_s));
        QVERIFY(entwurf.at(69).size() > 6);
        for (int i : {62, 64, 66, 68, 70, 71, 72, 73})
            QVERIFY2(entwurf.at(i).isEmpty(), qPrintable(QString::number(i)));
    }
};

QTEST_MAIN(TestHilfe)
#include "test_helpwindow.moc"
