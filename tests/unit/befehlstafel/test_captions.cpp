// The interface language of the main window: the captions and hints put by
// FormCreate for the stored language, the three flags, and what is left when
// a switch fails half-way.
#include "mainwindow.h"
#include "commands.h"
#include "captions.h"
#include "fakedialogs.h"
#include "error.h"
#include "widgets/speedbutton.h"
#include "standin.h"

#include <QAbstractButton>
#include <QLabel>
#include <QLineEdit>
#include <QMap>
#include <QPushButton>
#include <QSet>
#include <QtTest>

#include <csignal>
#include <memory>
#include <sys/resource.h>

using namespace Qt::Literals::StringLiterals;

namespace {

const QString Skript = u"/tmp/PiSi-Skript.sh"_s;

// Every caption and hint of the window, keyed "Control.caption" and
// "Control.hint"; the window caption is "FormBefehlstafel.caption".
using Texte = QMap<QString, QString>;

Texte texte(const TFormBefehlstafel &form)
{
    Texte result{{u"FormBefehlstafel.caption"_s, form.windowTitle()}};
    const QList<QWidget *> controls = form.findChildren<QWidget *>();
    for (const QWidget *control : controls) {
        const QString name = control->objectName();
        if (name.isEmpty() || name.startsWith(u"qt_"_s))
            continue;
        if (const auto *button = qobject_cast<const QAbstractButton *>(control))
            result[name + u".caption"_s] = button->text();
        else if (const auto *label = qobject_cast<const QLabel *>(control))
            result[name + u".caption"_s] = label->text();
        result[name + u".hint"_s] = control->toolTip();
    }
    return result;
}

QSet<QString> geaendert(const Texte &vorher, const Texte &nachher)
{
    QSet<QString> result;
    for (auto it = nachher.cbegin(); it != nachher.cend(); ++it)
        if (vorher.value(it.key()) != it.value())
            result << it.key();
    return result;
}

// The texts of a window that FormCreate has not touched.
Texte entwurf()
{
    const TFormBefehlstafel form;
    return texte(form);
}

// Texts that no language changes.
const QSet<QString> Fest = {u"FormBefehlstafel.caption"_s, u"PanelTitelInformation.caption"_s,
                            u"SpeedButtonDeutsch.hint"_s, u"SpeedButtonEnglisch.hint"_s,
                            u"SpeedButtonNiederlaendisch.hint"_s};

// The properties the languages set: every designed text but the fixed ones.
QSet<QString> sprachTexte()
{
    QSet<QString> result;
    const Texte design = entwurf();
    for (auto it = design.cbegin(); it != design.cend(); ++it)
        if (!it.value().isEmpty() && !Fest.contains(it.key()))
            result << it.key();
    return result;
}

// Checks that the window shows SPRACHE: "de", "en", "nl", or "entwurf" for
// the untouched design texts.
void pruefeSprache(const TFormBefehlstafel &form, const QString &sprache)
{
    const Texte design = entwurf();
    const Texte jetzt = texte(form);
    const QSet<QString> anders = geaendert(design, jetzt);
    if (sprache == u"entwurf"_s) {
        QCOMPARE(anders, QSet<QString>{});
        QCOMPARE(jetzt[u"BitBtnLU.hint"_s], u"Upgradebare Pakete (pisi lu) - vorher pisi ur! "_s);
    } else if (sprache == u"de"_s) {
        // German is the design, less the trailing blank of the LU hint.
        QCOMPARE(anders, QSet<QString>{u"BitBtnLU.hint"_s});
        QCOMPARE(jetzt[u"BitBtnLU.hint"_s], u"Upgradebare Pakete (pisi lu) - vorher pisi ur!"_s);
    } else if (sprache == u"en"_s) {
        // English reads like German in three places only.
        const QSet<QString> gleich = {u"BitBtnUP.caption"_s, u"BitBtnUP.hint"_s, u"BitBtnUR.hint"_s};
        QCOMPARE(anders, sprachTexte() - gleich);
        QCOMPARE(jetzt[u"BitBtnLI.caption"_s], u"List Installed"_s);
        QCOMPARE(jetzt[u"PanelTitelBefehle.caption"_s], u"< Command >"_s);
        QCOMPARE(jetzt[u"EditPaketName.hint"_s], u"Insert Package-Name"_s);
    } else if (sprache == u"nl"_s) {
        QCOMPARE(anders, sprachTexte());
        QCOMPARE(jetzt[u"BitBtnLI.caption"_s], u"Geïnstalleerde pakketten"_s);
        QCOMPARE(jetzt[u"PanelTitelBefehle.caption"_s], u"< Opdracht >"_s);
        QCOMPARE(jetzt[u"EditPaketName.hint"_s], u"Voer de pakketnaam in"_s);
    } else {
        QFAIL("unknown language");
    }
}

// The code after the last "Sprache=" of the script, or "-" when none.
QString marker()
{
    QFile file(Skript);
    if (!file.open(QIODevice::ReadOnly))
        return u"-"_s;
    QString result = u"-"_s;
    const QList<QByteArray> zeilen = file.readAll().split('\n');
    for (const QByteArray &zeile : zeilen)
        if (const qsizetype p = zeile.indexOf("Sprache="); p >= 0)
            result = QString::fromUtf8(zeile.mid(p + 8, 2));
    return result;
}

void entfernen(const QString &path)
{
    if (QFileInfo(path).isDir() && !QFileInfo(path).isSymLink())
        QDir(path).removeRecursively();
    else
        QFile::remove(path);
}

void skriptAnlegen(const QByteArray &inhalt)
{
    entfernen(Skript);
    QFile file(Skript);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::NewOnly));
    QCOMPARE(file.write(inhalt), inhalt.size());
}

// A folder at the script's path that cannot be removed, so the script cannot
// be created.
void skriptVersperren()
{
    entfernen(Skript);
    QVERIFY(QDir().mkpath(Skript + u"/voll"_s));
}

// The text of the Fehler that CALL throws; empty when it throws none.
template <typename Call>
QString fehlerVon(Call call)
{
    try {
        call();
    } catch (const Befta::Fehler &fehler) {
        return QString::fromUtf8(fehler.what());
    }
    return QString();
}

bool chmodGestartet(const StandIn &konsole)
{
    const QList<QStringList> calls = konsole.calls();
    return calls.contains(QStringList{u"--background-mode"_s, u"-e"_s, u"chmod"_s, u"755"_s, Skript});
}

} // namespace

class TestBeschriftung : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<FakeDialogs> dialogs;
    std::unique_ptr<StandIn> konsole;
    std::unique_ptr<TFormBefehlstafel> form;
    QByteArray pfadOhneKonsole;
    int lauf = 0;

    // Writes a script whose last marker holds CODE and starts the window.
    void starten(const QByteArray &code)
    {
        skriptAnlegen("#!/bin/bash\n# 13.01.2010 - 60!   ><>   Sprache=" + code + "\necho\n");
        form->FormCreate(form.get());
    }

private Q_SLOTS:
    void init()
    {
        qunsetenv("LC_ALL");
        qunsetenv("LC_MESSAGES");
        qputenv("LANG", "de_DE.UTF-8");
        entfernen(Skript);
        pfadOhneKonsole = qgetenv("PATH");
        // A folder of its own for every case: a background konsole of the
        // case before may still be writing to its log.
        konsole = std::make_unique<StandIn>(
            u"konsole"_s,
            "if [ \"$1\" = --background-mode ] && [ \"$2\" = -e ]; then shift 2; exec \"$@\"; fi",
            u"/tmp/standins-%1"_s.arg(++lauf));
        dialogs = std::make_unique<FakeDialogs>();
        form = std::make_unique<TFormBefehlstafel>();
        FormBefehlstafel = form.get();
    }
    void cleanup()
    {
        FormBefehlstafel = nullptr;
        form.reset();
        dialogs.reset();
        konsole.reset();
    }

    void start_data()
    {
        QTest::addColumn<QByteArray>("code");
        QTest::addColumn<QByteArray>("lang");
        QTest::addColumn<QString>("sprache");
        QTest::addColumn<QString>("geschrieben");
        QTest::newRow("de") << "de"_ba << "en_GB.UTF-8"_ba << u"de"_s << u"de"_s;
        QTest::newRow("en") << "en"_ba << "de_DE.UTF-8"_ba << u"en"_s << u"en"_s;
        QTest::newRow("nl") << "nl"_ba << "de_DE.UTF-8"_ba << u"nl"_s << u"nl"_s;
        QTest::newRow("ge: the environment decides") << "ge"_ba << "nl_NL.UTF-8"_ba << u"nl"_s << u"nl"_s;
        QTest::newRow("fr: design texts") << "fr"_ba << "nl_NL.UTF-8"_ba << u"entwurf"_s << u"fr"_s;
        QTest::newRow("n at the line end: design texts") << "n"_ba << "en_GB.UTF-8"_ba << u"entwurf"_s
                                                          << u"n"_s;
    }
    void start()
    {
        QFETCH(QByteArray, code);
        QFETCH(QByteArray, lang);
        QFETCH(QString, sprache);
        QFETCH(QString, geschrieben);
        qputenv("LANG", lang);
        starten(code);
        pruefeSprache(*form, sprache);
        QCOMPARE(marker(), geschrieben);
        QCOMPARE(dialogs->shown, QStringList{});
    }

    void flagge_data()
    {
        QTest::addColumn<QByteArray>("code");
        QTest::addColumn<QString>("flagge");
        QTest::addColumn<QString>("sprache");
        QTest::newRow("English in a German window") << "de"_ba << u"SpeedButtonEnglisch"_s << u"en"_s;
        QTest::newRow("Dutch in an English window") << "en"_ba << u"SpeedButtonNiederlaendisch"_s << u"nl"_s;
        QTest::newRow("German in a Dutch window") << "nl"_ba << u"SpeedButtonDeutsch"_s << u"de"_s;
        QTest::newRow("Dutch after a foreign code") << "fr"_ba << u"SpeedButtonNiederlaendisch"_s << u"nl"_s;
        QTest::newRow("English after a foreign code") << "fr"_ba << u"SpeedButtonEnglisch"_s << u"en"_s;
    }
    void flagge()
    {
        QFETCH(QByteArray, code);
        QFETCH(QString, flagge);
        QFETCH(QString, sprache);
        starten(code);
        auto *button = form->findChild<QAbstractButton *>(flagge);
        QVERIFY(button);
        button->click();
        pruefeSprache(*form, sprache);
        QCOMPARE(marker(), sprache);
        QCOMPARE(QString::fromStdString(form->state.Sprache), sprache);
        QCOMPARE(QString::fromStdString(form->state.SpracheAlt), sprache);
        QTRY_VERIFY(chmodGestartet(*konsole));
        QCOMPARE(dialogs->shown, QStringList{});
    }

    void gleicheFlaggeSchreibtNichts()
    {
        starten("de");
        form->SpeedButtonEnglisch->click();
        QCOMPARE(marker(), u"en"_s);
        QFile file(Skript);
        QVERIFY(file.open(QIODevice::Append));
        file.write("# von Hand\n");
        file.close();

        form->SpeedButtonEnglisch->click();
        pruefeSprache(*form, u"en"_s);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QVERIFY(file.readAll().endsWith("# von Hand\n"));
        QCOMPARE(QString::fromStdString(form->state.SpracheAlt), u"en"_s);
    }

    // FormCreate stops with an error after the script was opened: the captions
    // stay, Sprache holds the new code and SpracheAlt the old one, so the same
    // flag repeats the whole switch once the fault is gone.
    void abgebrochenerWechsel_data()
    {
        QTest::addColumn<bool>("schreibfehler");
        QTest::addColumn<QString>("meldung");
        QTest::newRow("write fails") << true << u"PiSi-Skript.sh"_s;
        QTest::newRow("konsole not found") << false << u"Executable not found: \"konsole\""_s;
    }
    void abgebrochenerWechsel()
    {
        QFETCH(bool, schreibfehler);
        QFETCH(QString, meldung);
        starten("de");
        QTRY_VERIFY(chmodGestartet(*konsole));
        konsole->clear();

        QString fehler;
        if (schreibfehler) {
            // A file size limit makes the write fail after a successful open.
            rlimit alt{};
            QCOMPARE(getrlimit(RLIMIT_FSIZE, &alt), 0);
            rlimit klein = alt;
            klein.rlim_cur = 16;
            const auto signalAlt = std::signal(SIGXFSZ, SIG_IGN);
            QCOMPARE(setrlimit(RLIMIT_FSIZE, &klein), 0);
            fehler = fehlerVon([&] { form->SpeedButtonEnglischClick(form->SpeedButtonEnglisch); });
            setrlimit(RLIMIT_FSIZE, &alt);
            std::signal(SIGXFSZ, signalAlt);
            QVERIFY2(fehler.contains(meldung), qPrintable(fehler));
        } else {
            const QByteArray mitKonsole = qgetenv("PATH");
            qputenv("PATH", pfadOhneKonsole);
            if (!QStandardPaths::findExecutable(u"konsole"_s).isEmpty()) {
                qputenv("PATH", mitKonsole);
                QSKIP("this machine has a konsole of its own on PATH");
            }
            fehler = fehlerVon([&] { form->SpeedButtonEnglischClick(form->SpeedButtonEnglisch); });
            qputenv("PATH", mitKonsole);
            QCOMPARE(fehler, meldung);
        }
        pruefeSprache(*form, u"de"_s);
        QCOMPARE(QString::fromStdString(form->state.Sprache), u"en"_s);
        QCOMPARE(QString::fromStdString(form->state.SpracheAlt), u"de"_s);

        form->SpeedButtonEnglisch->click();
        pruefeSprache(*form, u"en"_s);
        QCOMPARE(marker(), u"en"_s);
        QCOMPARE(QString::fromStdString(form->state.SpracheAlt), u"en"_s);
        QTRY_VERIFY(chmodGestartet(*konsole));
        QCOMPARE(dialogs->shown, QStringList{});
    }

    // The script cannot be created: the German message, then the program ends,
    // at start before any caption is put, on a switch with the old captions.
    void skriptNichtAnlegbar_data()
    {
        QTest::addColumn<bool>("wechsel");
        QTest::addColumn<QString>("sprache");
        QTest::newRow("at start") << false << u"entwurf"_s;
        QTest::newRow("on a switch") << true << u"nl"_s;
    }
    void skriptNichtAnlegbar()
    {
        QFETCH(bool, wechsel);
        QFETCH(QString, sprache);
        if (wechsel)
            starten("nl");
        skriptVersperren();
        if (wechsel)
            QVERIFY_THROWS_EXCEPTION(ProgramEnded,
                                     form->SpeedButtonEnglischClick(form->SpeedButtonEnglisch));
        else
            QVERIFY_THROWS_EXCEPTION(ProgramEnded, form->FormCreate(form.get()));
        QCOMPARE(dialogs->shown,
                 QStringList{u"message||PiSi-Skript.sh kann nicht anlegen werden! "
                             u"Bitte Verzeichnisse und Rechte prüfen!"_s});
        pruefeSprache(*form, sprache);
    }

    // The caption step on its own: the exact codes only; "ge" counts as German,
    // though FormCreate has replaced it before the step.
    void codes_data()
    {
        QTest::addColumn<QByteArray>("code");
        QTest::addColumn<QString>("sprache");
        QTest::newRow("ge") << "ge"_ba << u"de"_s;
        QTest::newRow("DE") << "DE"_ba << u"entwurf"_s;
        QTest::newRow("e") << "e"_ba << u"entwurf"_s;
        QTest::newRow("empty") << ""_ba << u"entwurf"_s;
        QTest::newRow("nl and more") << "nlx"_ba << u"entwurf"_s;
    }
    void codes()
    {
        QFETCH(QByteArray, code);
        QFETCH(QString, sprache);
        Beschriftung::setzen(*form, code.toStdString());
        pruefeSprache(*form, sprache);
    }

    // The characters that are easy to get wrong, by code point.
    void zeichen_data()
    {
        QTest::addColumn<QByteArray>("code");
        QTest::newRow("de") << "de"_ba;
        QTest::newRow("en") << "en"_ba;
        QTest::newRow("nl") << "nl"_ba;
    }
    void zeichen()
    {
        QFETCH(QByteArray, code);
        starten(code);
        const Texte jetzt = texte(*form);
        QSet<QString> mitGedankenstrich, mitTrema, mitDoppelblank;
        for (auto it = jetzt.cbegin(); it != jetzt.cend(); ++it) {
            const QString &text = it.value();
            QVERIFY2(text.trimmed() == text, qPrintable(it.key()));
            if (text.contains(QChar(0x2013)))
                mitGedankenstrich << it.key();
            if (text.contains(QChar(0x00EF)))
                mitTrema << it.key();
            if (text.contains(u"  "_s))
                mitDoppelblank << it.key();
            for (const QChar c : text)
                QVERIFY2(c.unicode() < 0x80 || c.unicode() == 0x2013 || c.unicode() == 0xEF,
                         qPrintable(it.key()));
        }
        if (code != "nl") {
            QCOMPARE(mitGedankenstrich, QSet<QString>{});
            QCOMPARE(mitTrema, QSet<QString>{});
            QCOMPARE(mitDoppelblank, QSet<QString>{});
            return;
        }
        QCOMPARE(mitGedankenstrich,
                 (QSet<QString>{u"BitBtnSR.hint"_s, u"BitBtnInfo.hint"_s, u"BitBtnIT.hint"_s,
                                u"BitBtnRM.hint"_s, u"BitBtnLN.hint"_s, u"BitBtnCHECK.hint"_s}));
        QCOMPARE(jetzt[u"BitBtnSR.hint"_s].indexOf(QChar(0x2013)), 14);
        QVERIFY(jetzt[u"BitBtnREINSTALL.hint"_s].contains(u"reinstalleren - pakketnaam"_s));
        QVERIFY(jetzt[u"BitBtnLU.hint"_s].contains(u"(pisi lu) - eerder"_s));
        QCOMPARE(mitTrema, (QSet<QString>{u"BitBtnLI.caption"_s, u"BitBtnLI.hint"_s}));
        QCOMPARE(jetzt[u"BitBtnLI.caption"_s].at(2).unicode(), 0xEF);
        QCOMPARE(mitDoppelblank, QSet<QString>{u"BitBtnClean.hint"_s});
        QCOMPARE(jetzt[u"BitBtnClean.hint"_s],
                 u"Vergrendeling van softwarebronnen  verwijderen (pisi clean)"_s);
    }

    // The commands' prompts follow the language of the last switch.
    void abfrageNachWechsel_data()
    {
        QTest::addColumn<QString>("flagge");
        QTest::addColumn<QString>("abfrage");
        QTest::newRow("nl") << u"SpeedButtonNiederlaendisch"_s
                            << u"Bij deze functie dient een pakketnaam ingevoerd te worden!\rpackage-name:"_s;
        QTest::newRow("en") << u"SpeedButtonEnglisch"_s
                            << u"This function must be a package name must be entered!\rpackage-name:"_s;
    }
    void abfrageNachWechsel()
    {
        QFETCH(QString, flagge);
        QFETCH(QString, abfrage);
        starten("de");
        form->findChild<QAbstractButton *>(flagge)->click();
        form->BitBtnSR->click();
        QCOMPARE(dialogs->shown, QStringList{u"input||"_s + abfrage + u'|'});
    }
};

QTEST_MAIN(TestBeschriftung)
#include "test_captions.moc"
