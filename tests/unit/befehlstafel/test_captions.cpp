// SPDX-FileCopyrightText: 2026 The Befehlstafel authors
// SPDX-License-Identifier: GPL-3.0-or-later

// The interface language of the main window: the captions and hints put by
// FormCreate for the stored language, the three flags, and what is left when
// a switch fails half-way.
#include "captions.h"
#include "error.h"
#include "fakedialogs.h"
#include "mainwindow.h"
#include "standin.h"
#include "widgets/speedbutton.h"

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

// The helpers below create, read, block and remove the script at this one path, and chmodStarted
// expects it as the last argument of the konsole call.
const QString Script = u"/tmp/PiSi-Skript.sh"_s;

// Every caption and hint of the window, keyed "Control.caption" and
// "Control.hint"; the window caption is "FormBefehlstafel.caption".
using Texts = QMap<QString, QString>;

// Walks all child widgets by object name. A QLineEdit is neither button nor label, so the package
// field adds only its hint, and text typed into it never counts as a caption.
Texts texts(const TFormBefehlstafel &form)
{
    Texts result{{u"FormBefehlstafel.caption"_s, form.windowTitle()}};
    const QList<QWidget *> controls = form.findChildren<QWidget *>();
    for (const QWidget *control : controls) {
        const QString name = control->objectName();
        // Without a name there is no key, and names starting with "qt_" belong to helper widgets
        // that Qt makes itself.
        if (name.isEmpty() || name.startsWith(u"qt_"_s))
            continue;
        if (const auto *button = qobject_cast<const QAbstractButton *>(control))
            result[name + u".caption"_s] = button->text();
        else if (const auto *label = qobject_cast<const QLabel *>(control))
            result[name + u".caption"_s] = label->text();
        // Empty hints are stored too, so a hint that a language empties still has its key in the
        // map and counts as changed.
        result[name + u".hint"_s] = control->toolTip();
    }
    return result;
}

// Returns the keys whose text differs. Only the keys of AFTER are walked, so a control present in
// BEFORE alone would go unnoticed; both maps must come from the same window class. A key missing
// in BEFORE reads as an empty text.
QSet<QString> changed(const Texts &before, const Texts &after)
{
    QSet<QString> result;
    for (auto it = after.cbegin(); it != after.cend(); ++it)
        if (before.value(it.key()) != it.value())
            result << it.key();
    return result;
}

// The texts of a window that FormCreate has not touched.
Texts designed()
{
    // FormCreate is what puts a language, so constructing the window without calling it leaves the
    // design texts in place.
    const TFormBefehlstafel form;
    return texts(form);
}

// Texts that no language changes.
const QSet<QString> Fixed = {u"FormBefehlstafel.caption"_s, u"PanelTitelInformation.caption"_s,
                             u"SpeedButtonDeutsch.hint"_s, u"SpeedButtonEnglisch.hint"_s,
                             u"SpeedButtonNiederlaendisch.hint"_s};

// The properties the languages set: every designed text but the fixed ones.
QSet<QString> languageTexts()
{
    // Texts that are empty in the design are left out, such as the hint of BitBtnKonsole. A
    // language that filled one of them would add a key to the differing set and fail the
    // comparison in checkLanguage.
    QSet<QString> result;
    const Texts design = designed();
    for (auto it = design.cbegin(); it != design.cend(); ++it)
        if (!it.value().isEmpty() && !Fixed.contains(it.key()))
            result << it.key();
    return result;
}

// Checks that the window shows LANGUAGE: "de", "en", "nl", or "entwurf" for
// the untouched design texts.
void checkLanguage(const TFormBefehlstafel &form, const QString &language)
{
    // Compares the set of texts that differ from the design, so a forgotten translation fails as
    // well as a text changed by mistake; a few exact texts then tell which language it is. A
    // failed QCOMPARE marks the test as failed but returns only from this helper, and the caller
    // goes on.
    const Texts design = designed();
    const Texts current = texts(form);
    const QSet<QString> differing = changed(design, current);
    if (language == u"entwurf"_s) {
        QCOMPARE(differing, QSet<QString>{});
        // The blank at the end of this hint is all that tells the untouched design from German.
        QCOMPARE(current[u"BitBtnLU.hint"_s], u"Upgradebare Pakete (pisi lu) - vorher pisi ur! "_s);
    } else if (language == u"de"_s) {
        // German is the design, less the trailing blank of the LU hint.
        QCOMPARE(differing, QSet<QString>{u"BitBtnLU.hint"_s});
        QCOMPARE(current[u"BitBtnLU.hint"_s], u"Upgradebare Pakete (pisi lu) - vorher pisi ur!"_s);
    } else if (language == u"en"_s) {
        // English reads like German in three places only.
        const QSet<QString> same = {u"BitBtnUP.caption"_s, u"BitBtnUP.hint"_s, u"BitBtnUR.hint"_s};
        QCOMPARE(differing, languageTexts() - same);
        QCOMPARE(current[u"BitBtnLI.caption"_s], u"List Installed"_s);
        QCOMPARE(current[u"PanelTitelBefehle.caption"_s], u"< Command >"_s);
        QCOMPARE(current[u"EditPaketName.hint"_s], u"Insert Package-Name"_s);
    } else if (language == u"nl"_s) {
        QCOMPARE(differing, languageTexts());
        QCOMPARE(current[u"BitBtnLI.caption"_s], u"Geïnstalleerde pakketten"_s);
        QCOMPARE(current[u"PanelTitelBefehle.caption"_s], u"< Opdracht >"_s);
        QCOMPARE(current[u"EditPaketName.hint"_s], u"Voer de pakketnaam in"_s);
    } else {
        QFAIL("unknown language");
    }
}

// The code after the last "Sprache=" of the script, or "-" when none.
QString marker()
{
    QFile file(Script);
    if (!file.open(QIODevice::ReadOnly))
        return u"-"_s;
    // Each match overwrites the one before, so the last line with a marker wins. "Sprache=" has 8
    // characters and the code is at most the two bytes after it: "Sprache=de" gives "de", and
    // "Sprache=n" at a line end gives "n".
    QString result = u"-"_s;
    const QList<QByteArray> lines = file.readAll().split('\n');
    for (const QByteArray &line : lines)
        if (const qsizetype p = line.indexOf("Sprache="); p >= 0)
            result = QString::fromUtf8(line.mid(p + 8, 2));
    return result;
}

void removeScript(const QString &path)
{
    // blockScript may have left a folder here, which QFile::remove does not delete. isDir()
    // follows links, so a link to a folder is excluded and only the link goes, not the contents of
    // its target.
    if (QFileInfo(path).isDir() && !QFileInfo(path).isSymLink())
        QDir(path).removeRecursively();
    else
        QFile::remove(path);
}

void createScript(const QByteArray &content)
{
    // NewOnly refuses to open a file that exists, so whatever lies at the path has to go first.
    removeScript(Script);
    QFile file(Script);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::NewOnly));
    QCOMPARE(file.write(content), content.size());
}

// A folder at the script's path that cannot be removed, so the script cannot
// be created.
void blockScript()
{
    // The subfolder keeps the folder from being empty, and a folder that is not empty withstands a
    // plain remove.
    removeScript(Script);
    QVERIFY(QDir().mkpath(Script + u"/voll"_s));
}

// The text of the Error that CALL throws; empty when it throws none.
template <typename Call>
QString errorOf(Call call)
{
    // Only Befta::Error is turned into text; an exception of an unrelated type passes through to
    // the caller.
    try {
        call();
    } catch (const Befta::Error &error) {
        return QString::fromUtf8(error.what());
    }
    return QString();
}

bool chmodStarted(const StandIn &konsole)
{
    // Looks for the exact argument list anywhere in the log. The konsole runs in the background
    // and may log late, so callers wait with QTRY_VERIFY.
    const QList<QStringList> calls = konsole.calls();
    return calls.contains(
        QStringList{u"--background-mode"_s, u"-e"_s, u"chmod"_s, u"755"_s, Script});
}

} // namespace

// Every data row gets a new window, new dialogs and a new konsole from init. Most tests then call
// startProgram, which lets FormCreate find a stored code, and compare the window, the script and
// the recorded dialogs.
class TestCaptions : public QObject
{
    Q_OBJECT

private:
    // Records the dialogs the window opens; an empty "shown" list means the user was asked and
    // told nothing.
    std::unique_ptr<FakeDialogs> dialogs;
    // Its shell line runs the command behind "--background-mode -e" itself: from
    // "--background-mode -e chmod 755 FILE" the shift by 2 leaves "chmod 755 FILE", which is
    // executed. For other arguments that line does nothing.
    std::unique_ptr<StandIn> konsole;
    std::unique_ptr<TFormBefehlstafel> form;
    QByteArray pathWithoutKonsole;
    // Grows over the whole run, since Qt Test uses one object for all cases, and so numbers the
    // folders /tmp/standins-1, /tmp/standins-2 and on.
    int run = 0;

    // Writes a script whose last marker holds CODE and starts the window.
    void startProgram(const QByteArray &code)
    {
        // The script must be there before FormCreate, which takes the stored code from it. The
        // line break follows CODE directly, so a code of one letter stands at the line end.
        createScript("#!/bin/bash\n# 13.01.2010 - 60!   ><>   Sprache=" + code + "\necho\n");
        form->FormCreate(form.get());
    }

private Q_SLOTS:
    void init()
    {
        // LC_ALL and LC_MESSAGES take precedence over LANG, so with them set the LANG that a case
        // chooses would have no effect.
        qunsetenv("LC_ALL");
        qunsetenv("LC_MESSAGES");
        qputenv("LANG", "de_DE.UTF-8");
        removeScript(Script);
        pathWithoutKonsole = qgetenv("PATH");
        // A folder of its own for every case: a background konsole of the
        // case before may still be writing to its log.
        konsole = std::make_unique<StandIn>(
            u"konsole"_s,
            "if [ \"$1\" = --background-mode ] && [ \"$2\" = -e ]; then shift 2; exec \"$@\"; fi",
            u"/tmp/standins-%1"_s.arg(++run));
        dialogs = std::make_unique<FakeDialogs>();
        form = std::make_unique<TFormBefehlstafel>();
        FormBefehlstafel = form.get();
    }
    void cleanup()
    {
        // The global pointer is cleared before its window is destroyed, so it never points at a
        // dead one. The dialogs and the konsole go after the window that uses them.
        FormBefehlstafel = nullptr;
        form.reset();
        dialogs.reset();
        konsole.reset();
    }

    void start_data()
    {
        // In the de, en and nl rows LANG names another language than the script, so they pass only
        // if the stored code wins over the environment.
        QTest::addColumn<QByteArray>("code");
        QTest::addColumn<QByteArray>("lang");
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("written");
        QTest::newRow("de") << "de"_ba
                            << "en_GB.UTF-8"_ba << u"de"_s << u"de"_s;
        QTest::newRow("en") << "en"_ba
                            << "de_DE.UTF-8"_ba << u"en"_s << u"en"_s;
        QTest::newRow("nl") << "nl"_ba
                            << "de_DE.UTF-8"_ba << u"nl"_s << u"nl"_s;
        QTest::newRow("ge: the environment decides") << "ge"_ba
                                                     << "nl_NL.UTF-8"_ba << u"nl"_s << u"nl"_s;
        // An unknown code is neither replaced by the environment nor lost: the window keeps the
        // design texts and the script is written with the same code again.
        QTest::newRow("fr: design texts") << "fr"_ba
                                          << "nl_NL.UTF-8"_ba << u"entwurf"_s << u"fr"_s;
        QTest::newRow("n at the line end: design texts")
            << "n"_ba
            << "en_GB.UTF-8"_ba << u"entwurf"_s << u"n"_s;
    }
    void start()
    {
        QFETCH(QByteArray, code);
        QFETCH(QByteArray, lang);
        QFETCH(QString, language);
        QFETCH(QString, written);
        // Replaces the German default of init, and must come before FormCreate runs in
        // startProgram.
        qputenv("LANG", lang);
        startProgram(code);
        checkLanguage(*form, language);
        QCOMPARE(marker(), written);
        QCOMPARE(dialogs->shown, QStringList{});
    }

    void flag_data()
    {
        QTest::addColumn<QByteArray>("code");
        QTest::addColumn<QString>("flag");
        QTest::addColumn<QString>("language");
        QTest::newRow("English in a German window")
            << "de"_ba << u"SpeedButtonEnglisch"_s << u"en"_s;
        QTest::newRow("Dutch in an English window")
            << "en"_ba << u"SpeedButtonNiederlaendisch"_s << u"nl"_s;
        QTest::newRow("German in a Dutch window") << "nl"_ba << u"SpeedButtonDeutsch"_s << u"de"_s;
        // After an unknown code the window still has its design texts, so these two rows switch
        // from there and not from a language.
        QTest::newRow("Dutch after a foreign code")
            << "fr"_ba << u"SpeedButtonNiederlaendisch"_s << u"nl"_s;
        QTest::newRow("English after a foreign code")
            << "fr"_ba << u"SpeedButtonEnglisch"_s << u"en"_s;
    }
    void flag()
    {
        QFETCH(QByteArray, code);
        QFETCH(QString, flag);
        QFETCH(QString, language);
        startProgram(code);
        auto *button = form->findChild<QAbstractButton *>(flag);
        QVERIFY(button);
        button->click();
        checkLanguage(*form, language);
        QCOMPARE(marker(), language);
        // A completed switch leaves both fields at the new code; they differ only after a switch
        // that was broken off.
        QCOMPARE(QString::fromStdString(form->state.Sprache), language);
        QCOMPARE(QString::fromStdString(form->state.SpracheAlt), language);
        QTRY_VERIFY(chmodStarted(*konsole));
        QCOMPARE(dialogs->shown, QStringList{});
    }

    void sameFlagWritesNothing()
    {
        startProgram("de");
        form->SpeedButtonEnglisch->click();
        QCOMPARE(marker(), u"en"_s);
        QFile file(Script);
        QVERIFY(file.open(QIODevice::Append));
        // This line is the witness: writing the script anew would drop it, so finding it at the
        // end proves that the second click left the file alone.
        file.write("# von Hand\n");
        file.close();

        form->SpeedButtonEnglisch->click();
        checkLanguage(*form, u"en"_s);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QVERIFY(file.readAll().endsWith("# von Hand\n"));
        QCOMPARE(QString::fromStdString(form->state.SpracheAlt), u"en"_s);
    }

    // FormCreate stops with an error after the script was opened: the captions
    // stay, Sprache holds the new code and SpracheAlt the old one, so the same
    // flag repeats the whole switch once the fault is gone.
    void cancelledSwitch_data()
    {
        // The column picks which step breaks. For the write error only a part of the message is
        // compared, for the missing konsole the whole text.
        QTest::addColumn<bool>("writeError");
        QTest::addColumn<QString>("message");
        QTest::newRow("write fails") << true << u"PiSi-Skript.sh"_s;
        QTest::newRow("konsole not found") << false << u"Executable not found: \"konsole\""_s;
    }
    void cancelledSwitch()
    {
        QFETCH(bool, writeError);
        QFETCH(QString, message);
        startProgram("de");
        // The start makes a chmod call of its own. It is awaited and then cleared from the log, so
        // that the check at the end can only be met by a later call.
        QTRY_VERIFY(chmodStarted(*konsole));
        konsole->clear();

        QString error;
        if (writeError) {
            // A file size limit makes the write fail after a successful open.
            rlimit old{};
            QCOMPARE(getrlimit(RLIMIT_FSIZE, &old), 0);
            rlimit small = old;
            // Only the soft limit is lowered; the hard limit stays, so the old value can be set
            // again without privileges. Writing beyond 16 bytes then fails.
            small.rlim_cur = 16;
            // By default SIGXFSZ ends the process. Ignored, it lets the write return an error, so
            // this must come before the limit is lowered.
            const auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
            QCOMPARE(setrlimit(RLIMIT_FSIZE, &small), 0);
            // Calls the handler directly instead of clicking, because Qt does not support
            // exceptions that leave a slot through a signal; this way the error reaches errorOf.
            error = errorOf([&] { form->SpeedButtonEnglischClick(form->SpeedButtonEnglisch); });
            // The limit holds for every file the process writes, so it is lifted before the check
            // below, which returns from the test when it fails.
            setrlimit(RLIMIT_FSIZE, &old);
            std::signal(SIGXFSZ, previousHandler);
            QVERIFY2(error.contains(message), qPrintable(error));
        } else {
            const QByteArray pathWithKonsole = qgetenv("PATH");
            qputenv("PATH", pathWithoutKonsole);
            if (!QStandardPaths::findExecutable(u"konsole"_s).isEmpty()) {
                // QSKIP leaves the function at once, so PATH has to be restored before it.
                qputenv("PATH", pathWithKonsole);
                QSKIP("this machine has a konsole of its own on PATH");
            }
            error = errorOf([&] { form->SpeedButtonEnglischClick(form->SpeedButtonEnglisch); });
            qputenv("PATH", pathWithKonsole);
            QCOMPARE(error, message);
        }
        checkLanguage(*form, u"de"_s);
        QCOMPARE(QString::fromStdString(form->state.Sprache), u"en"_s);
        QCOMPARE(QString::fromStdString(form->state.SpracheAlt), u"de"_s);

        form->SpeedButtonEnglisch->click();
        checkLanguage(*form, u"en"_s);
        QCOMPARE(marker(), u"en"_s);
        QCOMPARE(QString::fromStdString(form->state.SpracheAlt), u"en"_s);
        QTRY_VERIFY(chmodStarted(*konsole));
        QCOMPARE(dialogs->shown, QStringList{});
    }

    // The script cannot be created: the German message, then the program ends,
    // at start before any caption is put, on a switch with the old captions.
    void scriptCannotBeCreated_data()
    {
        QTest::addColumn<bool>("switchTo");
        QTest::addColumn<QString>("language");
        QTest::newRow("at start") << false << u"entwurf"_s;
        QTest::newRow("on a switch") << true << u"nl"_s;
    }
    void scriptCannotBeCreated()
    {
        QFETCH(bool, switchTo);
        QFETCH(QString, language);
        if (switchTo)
            startProgram("nl");
        // Only now, because startProgram would clear the folder away again when it creates its
        // script.
        blockScript();
        if (switchTo)
            QVERIFY_THROWS_EXCEPTION(ProgramEnded,
                                     form->SpeedButtonEnglischClick(form->SpeedButtonEnglisch));
        else
            QVERIFY_THROWS_EXCEPTION(ProgramEnded, form->FormCreate(form.get()));
        // Exactly one entry: the message is shown once, and it is German even when the window is
        // Dutch.
        QCOMPARE(dialogs->shown, QStringList{u"message||PiSi-Skript.sh kann nicht anlegen werden! "
                                             u"Bitte Verzeichnisse und Rechte prüfen!"_s});
        checkLanguage(*form, language);
    }

    // The caption step on its own: the exact codes only; "ge" counts as German,
    // though FormCreate has replaced it before the step.
    void codes_data()
    {
        QTest::addColumn<QByteArray>("code");
        QTest::addColumn<QString>("language");
        QTest::newRow("ge") << "ge"_ba << u"de"_s;
        // The codes are compared whole and by case: "DE", "e" and "nlx" match nothing, and neither
        // does an empty code, so the window keeps its design texts.
        QTest::newRow("DE") << "DE"_ba << u"entwurf"_s;
        QTest::newRow("e") << "e"_ba << u"entwurf"_s;
        QTest::newRow("empty") << ""_ba << u"entwurf"_s;
        QTest::newRow("nl and more") << "nlx"_ba << u"entwurf"_s;
    }
    void codes()
    {
        QFETCH(QByteArray, code);
        QFETCH(QString, language);
        // Works on the window as init made it, without FormCreate, so a code that is not known
        // leaves the design visible.
        Befehlstafel::Captions::apply(*form, code.toStdString());
        checkLanguage(*form, language);
    }

    // The characters that are easy to get wrong, by code point.
    void character_data()
    {
        QTest::addColumn<QByteArray>("code");
        QTest::newRow("de") << "de"_ba;
        QTest::newRow("en") << "en"_ba;
        QTest::newRow("nl") << "nl"_ba;
    }
    void character()
    {
        QFETCH(QByteArray, code);
        startProgram(code);
        const Texts current = texts(*form);
        QSet<QString> withDash, withDiaeresis, withDoubleBlank;
        for (auto it = current.cbegin(); it != current.cend(); ++it) {
            const QString &text = it.value();
            // Holds for all three languages, so the blank at the end of the design's LU hint must
            // be gone in each of them.
            QVERIFY2(text.trimmed() == text, qPrintable(it.key()));
            if (text.contains(QChar(0x2013)))
                withDash << it.key();
            if (text.contains(QChar(0x00EF)))
                withDiaeresis << it.key();
            if (text.contains(u"  "_s))
                withDoubleBlank << it.key();
            // Apart from the en dash (U+2013) and the ï (U+00EF) only ASCII may occur. An ï built
            // from an i and a combining mark would fail here.
            for (const QChar c : text)
                QVERIFY2(c.unicode() < 0x80 || c.unicode() == 0x2013 || c.unicode() == 0xEF,
                         qPrintable(it.key()));
        }
        if (code != "nl") {
            QCOMPARE(withDash, QSet<QString>{});
            QCOMPARE(withDiaeresis, QSet<QString>{});
            QCOMPARE(withDoubleBlank, QSet<QString>{});
            return;
        }
        QCOMPARE(withDash,
                 (QSet<QString>{u"BitBtnSR.hint"_s, u"BitBtnInfo.hint"_s, u"BitBtnIT.hint"_s,
                                u"BitBtnRM.hint"_s, u"BitBtnLN.hint"_s, u"BitBtnCHECK.hint"_s}));
        // Counted from 0, so the dash is the 15th character of the hint.
        QCOMPARE(current[u"BitBtnSR.hint"_s].indexOf(QChar(0x2013)), 14);
        // This hint and the next have a plain hyphen where others have the en dash, which is why
        // they are missing from the set above.
        QVERIFY(current[u"BitBtnREINSTALL.hint"_s].contains(u"reinstalleren - pakketnaam"_s));
        QVERIFY(current[u"BitBtnLU.hint"_s].contains(u"(pisi lu) - eerder"_s));
        QCOMPARE(withDiaeresis, (QSet<QString>{u"BitBtnLI.caption"_s, u"BitBtnLI.hint"_s}));
        // In "Geïnstalleerde" G is at 0, e at 1 and ï at 2, as one single character.
        QCOMPARE(current[u"BitBtnLI.caption"_s].at(2).unicode(), 0xEF);
        QCOMPARE(withDoubleBlank, QSet<QString>{u"BitBtnClean.hint"_s});
        QCOMPARE(current[u"BitBtnClean.hint"_s],
                 u"Vergrendeling van softwarebronnen  verwijderen (pisi clean)"_s);
    }

    // The commands' prompts follow the language of the last switch.
    void promptAfterSwitch_data()
    {
        QTest::addColumn<QString>("flag");
        QTest::addColumn<QString>("prompt");
        QTest::newRow("nl")
            << u"SpeedButtonNiederlaendisch"_s
            << u"Bij deze functie dient een pakketnaam ingevoerd te worden!\rpackage-name:"_s;
        QTest::newRow("en")
            << u"SpeedButtonEnglisch"_s
            << u"This function must be a package name must be entered!\rpackage-name:"_s;
    }
    void promptAfterSwitch()
    {
        QFETCH(QString, flag);
        QFETCH(QString, prompt);
        // Starts in German, so the expected prompt can only come from the switch that the flag
        // makes.
        startProgram("de");
        form->findChild<QAbstractButton *>(flag)->click();
        form->BitBtnSR->click();
        // One entry in all: the switch itself opened no dialog, and the command asked once. The
        // carriage return is part of the prompt and parts the sentence from the label, which reads
        // "package-name:" in Dutch too.
        QCOMPARE(dialogs->shown, QStringList{u"input||"_s + prompt + u'|'});
    }
};

// Widgets need a QApplication, which this macro creates before it runs the cases.
QTEST_MAIN(TestCaptions)
#include "test_captions.moc"
