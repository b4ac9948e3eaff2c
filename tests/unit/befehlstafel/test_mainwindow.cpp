// SPDX-FileCopyrightText: 2026 The Befehlstafel authors
// SPDX-License-Identifier: GPL-3.0-or-later

// The main window: its fixed layout, the tab cycle, and what each button
// hands to the terminal, with the prompts answered, cancelled or left empty.
#include "commandscript.h"
#include "errorreport.h"
#include "fakedialogs.h"
#include "mainwindow.h"
#include "safefile.h"
#include "standin.h"
#include "widgets/panel.h"
#include "widgets/speedbutton.h"

#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QDialog>
#include <QLibraryInfo>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <QtTest>

#include <sys/stat.h>
#include <sys/wait.h>

using namespace Qt::Literals::StringLiterals;

namespace {

// Compared as text with what the terminal receives, so the "/./" counts, although the path leads
// to the same file without it.
const QString Script = u"/tmp/./PiSi-Skript.sh"_s;
// A prompt that was cancelled, as opposed to one confirmed with an empty field. The rows below use
// both and expect no command from either.
const std::optional<QString> Cancelled = std::nullopt;

// Builds the whole argument list expected for a command: "0" and "lr" become --noclose -e
// /tmp/./PiSi-Skript.sh 0 lr. The terminal takes what follows -e as the program and its arguments,
// so nothing of its own may come after it.
QStringList scriptCall(const QStringList &arguments)
{
    return QStringList{u"--noclose"_s, u"-e"_s, Script} + arguments;
}

// A screen reader's press: the button is pressed now and clicked 100 ms
// later, past any modality.
void accessiblePress(QAbstractButton *button)
{
    // The interface belongs to Qt's accessibility cache and is not deleted here.
    QAccessibleInterface *accessible = QAccessible::queryAccessibleInterface(button);
    QVERIFY(accessible && accessible->actionInterface());
    accessible->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    // Shows that the click is still to come. Callers wait for the button to come up again before
    // they judge what the click did. A failed check leaves this helper only, not the test that
    // called it.
    QVERIFY(button->isDown());
}

// Fake dialogs that run DURING once, inside the next prompt.
struct PromptingDialogs : FakeDialogs
{
    // Empty unless a test sets it; the prompt then behaves like that of the base class.
    std::function<void()> during;
    std::optional<QString> inputQuery(const QString &title, const QString &prompt,
                                      const QString &value) override
    {
        // Emptied before it is called, so a prompt opened from within it, or a later one, does not
        // run it again. It runs before the answer is given, which to the form is the time while
        // the prompt is open.
        if (during)
            std::exchange(during, {})();
        return FakeDialogs::inputQuery(title, prompt, value);
    }
};

} // namespace

// Makes the element type of the "inputs" column known to Qt's meta-type system, through which the
// test data is stored and fetched.
Q_DECLARE_METATYPE(std::optional<QString>)

class TestMainWindow : public QObject
{
    Q_OBJECT

private:
    // Owned by the case that runs: made in init(), deleted in cleanup().
    TFormBefehlstafel *form = nullptr;

    QPushButton *buttonNamed(const QString &name) const
    {
        auto *result = form->findChild<QPushButton *>(name);
        // A wrong name is a mistake in the test data, so the whole run stops. Callers may use the
        // result without checking it for null.
        if (!result)
            qFatal("no button %s", qPrintable(name));
        return result;
    }

private Q_SLOTS:
    void init()
    {
        form = new TFormBefehlstafel;
        // Both fields get the same code, so a case starts with German as the settled language and
        // no switch pending.
        form->state.Sprache = "de";
        form->state.SpracheAlt = "de";
        FormBefehlstafel = form;
        // As the start leaves it: every command checks the script first.
        QVERIFY(Befta::replaceFile(Befehlstafel::Befehlsskript::Path,
                                   Befehlstafel::Befehlsskript::text("de")));
    }
    void cleanup()
    {
        delete form;
        form = nullptr;
    }

    // Rectangles are relative to the parent named in the row. BitBtnKonsole at 16, 80 inside a
    // panel at 16, 16 therefore lies at 32, 96 in the window, leaving the panel's frame aside.
    void layout_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("parent");
        QTest::addColumn<QRect>("geometry");
        const struct
        {
            const char *name, *parent;
            QRect geometry;
        } rows[] = {
            {"PanelInformation", "FormBefehlstafel", {16, 16, 808, 120}},
            {"ImagePiSi1", "PanelInformation", {272, 8, 58, 66}},
            {"ImagePiSi2", "PanelInformation", {480, 8, 58, 66}},
            {"SpeedButtonDeutsch", "PanelInformation", {688, 8, 31, 22}},
            {"SpeedButtonEnglisch", "PanelInformation", {728, 8, 29, 22}},
            {"SpeedButtonNiederlaendisch", "PanelInformation", {769, 8, 29, 22}},
            {"BitBtnKonsole", "PanelInformation", {16, 80, 254, 30}},
            {"BitBtnHilfe", "PanelInformation", {280, 80, 254, 30}},
            {"BitBtnLizenz", "PanelInformation", {544, 80, 254, 30}},
            {"PanelTitelInformation", "PanelInformation", {336, 8, 144, 66}},
            {"PanelBefehle", "FormBefehlstafel", {16, 192, 808, 264}},
            {"PanelTitelBefehle", "PanelBefehle", {336, 8, 144, 50}},
            {"BitBtnSR", "PanelBefehle", {16, 104, 254, 30}},
            {"BitBtnUP", "PanelBefehle", {544, 184, 254, 30}},
            {"BitBtnLR", "PanelBefehle", {16, 64, 254, 30}},
            {"BitBtnInfo", "PanelBefehle", {544, 104, 254, 30}},
            {"BitBtnIT", "PanelBefehle", {16, 144, 254, 30}},
            {"BitBtnRM", "PanelBefehle", {544, 144, 254, 30}},
            {"BitBtnLU", "PanelBefehle", {280, 184, 254, 30}},
            {"BitBtnCHECK", "PanelBefehle", {544, 224, 254, 30}},
            {"BitBtnLI", "PanelBefehle", {280, 224, 254, 30}},
            {"BitBtnClean", "PanelBefehle", {16, 184, 254, 30}},
            {"BitBtnLN", "PanelBefehle", {16, 224, 254, 30}},
            {"BitBtnUR", "PanelBefehle", {544, 64, 254, 30}},
            {"BitBtnREINSTALL", "PanelBefehle", {280, 144, 254, 30}},
            {"PanelProgrammName", "FormBefehlstafel", {16, 152, 160, 25}},
            {"EditPaketName", "FormBefehlstafel", {184, 152, 640, 23}},
        };
        for (const auto &row : rows)
            QTest::newRow(row.name)
                << QString::fromLatin1(row.name) << QString::fromLatin1(row.parent) << row.geometry;
    }
    void layout()
    {
        QFETCH(QString, name);
        QFETCH(QString, parent);
        QFETCH(QRect, geometry);
        auto *control = form->findChild<QWidget *>(name);
        QVERIFY(control);
        // Has to hold for the rectangle to mean anything: the same numbers inside another panel
        // would be another place in the window.
        QCOMPARE(control->parentWidget()->objectName(), parent);
        QCOMPARE(control->geometry(), geometry);
        // Asks whether the control would appear together with the form. The form is not shown in
        // this test, so isVisible() would be false for each control.
        QVERIFY(control->isVisibleTo(form));
    }

    void windowProperties()
    {
        QCOMPARE(form->windowTitle(), u"Befehlstafel (Befta V. 1.4)"_s);
        // Equal minimum and maximum fix the size, which is why the maximise button has to be
        // absent while the minimise button stays.
        QCOMPARE(form->minimumSize(), QSize(838, 467));
        QCOMPARE(form->maximumSize(), QSize(838, 467));
        QVERIFY(!(form->windowFlags() & Qt::WindowMaximizeButtonHint));
        QVERIFY(form->windowFlags() & Qt::WindowMinimizeButtonHint);
        QVERIFY(form->font().italic());
        // Children inherit the form's italic font, so the two titles have to turn it off
        // themselves besides turning on bold.
        for (Befehlstafel::Panel *title : {form->PanelTitelInformation, form->PanelTitelBefehle}) {
            QVERIFY(title->font().bold());
            QVERIFY(!title->font().italic());
        }
        QVERIFY(form->EditPaketName->font().italic());
        QVERIFY(form->EditPaketName->text().isEmpty());
        const QColor skyBlue(0xA6, 0xCA, 0xF0);
        const auto buttons = form->findChildren<QPushButton *>();
        // The number is checked before the loop, which would pass without a word over a button
        // that is missing.
        QCOMPARE(buttons.size(), 16);
        for (const QPushButton *b : buttons) {
            QCOMPARE(b->palette().color(QPalette::Button), skyBlue);
            QVERIFY(b->icon().isNull());
            QCOMPARE(b->focusPolicy(), Qt::StrongFocus);
        }
        QCOMPARE(form->PanelTitelBefehle->palette().color(QPalette::Window), skyBlue);
        // The flags take no focus, neither by Tab nor by mouse, and so they do not turn up in the
        // tab cycle. Their pictures are 32 by 32, larger than the buttons of 31 by 22 and 29 by
        // 22.
        for (const Befehlstafel::SpeedButton *flag :
             form->findChildren<Befehlstafel::SpeedButton *>()) {
            QCOMPARE(flag->focusPolicy(), Qt::NoFocus);
            QCOMPARE(flag->picture().size(), QSize(32, 32));
        }
        QCOMPARE(form->SpeedButtonEnglisch->toolTip(), u"English"_s);
        QCOMPARE(form->SpeedButtonNiederlaendisch->toolTip(), u"Netherland"_s);
        QVERIFY(form->BitBtnKonsole->toolTip().isEmpty());
        QVERIFY(form->BitBtnLizenz->toolTip().isEmpty());
        // The blank after the exclamation mark belongs to the text.
        QCOMPARE(form->BitBtnLU->toolTip(), u"Upgradebare Pakete (pisi lu) - vorher pisi ur! "_s);
    }

    // The faces shown are those that the default font gives in the designed
    // styles, whatever family name the window's font carries.
    void fonts()
    {
        // QFontInfo describes the font that is really used, while QFont only holds what was asked
        // for. Comparing the latter would fail on a family name that differs but resolves to the
        // same face.
        const auto sameFace = [](const QFont &shown, const QFont &designed) {
            const QFontInfo a(shown), b(designed);
            return a.family() == b.family() && a.styleName() == b.styleName()
                   && a.italic() == b.italic() && a.weight() == b.weight()
                   && a.pointSizeF() == b.pointSizeF();
        };
        // Only one attribute is changed on each copy, so family, size and the remaining styles
        // must still be those of the application's default font.
        QFont italic = QApplication::font();
        italic.setItalic(true);
        QFont bold = QApplication::font();
        bold.setBold(true);
        QVERIFY(sameFace(form->font(), italic));
        QVERIFY(sameFace(form->EditPaketName->font(), italic));
        QVERIFY(sameFace(form->BitBtnSR->font(), italic));
        for (Befehlstafel::Panel *title : {form->PanelTitelInformation, form->PanelTitelBefehle})
            QVERIFY(sameFace(title->font(), bold));
    }

    void tabCycle()
    {
        form->showCentred();
        // Keyboard focus exists only in an active window; without the wait focusWidget() could be
        // null in the lines below.
        QVERIFY(QTest::qWaitForWindowActive(form));
        // The first focus rests on the first tab stop.
        QCOMPARE(QApplication::focusWidget(), form->BitBtnKonsole);
        // Seventeen stops, sixteen buttons and the name field, listed from the one after
        // BitBtnKonsole. The eighteenth entry repeats the first and so proves that the cycle
        // closes.
        const QStringList cycle = {u"BitBtnHilfe"_s,   u"BitBtnLizenz"_s,  u"BitBtnSR"_s,
                                   u"BitBtnUP"_s,      u"BitBtnLR"_s,      u"BitBtnInfo"_s,
                                   u"BitBtnIT"_s,      u"BitBtnRM"_s,      u"BitBtnLU"_s,
                                   u"BitBtnCHECK"_s,   u"BitBtnLI"_s,      u"BitBtnClean"_s,
                                   u"BitBtnLN"_s,      u"BitBtnUR"_s,      u"BitBtnREINSTALL"_s,
                                   u"EditPaketName"_s, u"BitBtnKonsole"_s, u"BitBtnHilfe"_s};
        QStringList seen;
        for (qsizetype i = 0; i < cycle.size(); ++i) {
            // The key goes to whichever widget has the focus by now, so each round starts where
            // the last one ended.
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            seen << QApplication::focusWidget()->objectName();
        }
        QCOMPARE(seen, cycle);
        // The loop ended on BitBtnHilfe. One step back is BitBtnKonsole, the second crosses the
        // start of the cycle to the name field.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
        QCOMPARE(QApplication::focusWidget(), form->EditPaketName);
    }

    // A row gives the state before the click, the answers the fake dialogs hand out, and what must
    // be seen afterwards: the terminal's arguments, the name field and the dialogs in their order.
    void commands_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("field");
        QTest::addColumn<QList<std::optional<QString>>>("inputs");
        QTest::addColumn<QList<bool>>("answers");
        QTest::addColumn<QStringList>("arguments"); // empty: no terminal
        QTest::addColumn<QString>("fieldAfter");
        QTest::addColumn<QStringList>("dialogs");

        using Inputs = QList<std::optional<QString>>;
        // The form in which the fake dialogs note a prompt: its kind and then its parts, divided
        // by bars. The title and the preset value are empty here, hence the two bars together and
        // the one at the end.
        const QString namePrompt =
            u"input||Bei dieser Funktion muss ein PaketName eingegeben sein!\rPaketName:|"_s;
        const QString datePrompt =
            u"input||Bei dieser Funktion muss ein Datum in Form jjjj-mm-tt eingegeben sein!\r"
            u"Bitte EingabeFormat beachten, es erfolgt keine Prüfung!\rDatum in Form jjjj-mm-tt:|"_s;
        const QString removal =
            u"information|Information|Soll Programm wirklich geloescht werden?"_s;

        // The second string is split at the blank, so "0 lr" stands for two arguments and not for
        // one.
        const struct
        {
            const char *button, *arguments;
        } plain[] = {{"BitBtnHilfe", "0 ?"},     {"BitBtnLR", "0 lr"},      {"BitBtnUR", "1 ur"},
                     {"BitBtnClean", "1 clean"}, {"BitBtnLU", "0 lu"},      {"BitBtnUP", "1 up"},
                     {"BitBtnLI", "0 li"},       {"BitBtnCHECK", "1 check"}};
        for (const auto &row : plain) {
            // The field is ignored by these commands and keeps its text.
            QTest::newRow(row.button)
                << u"de"_s << QString::fromLatin1(row.button) << u"mc"_s << Inputs{}
                << QList<bool>{} << scriptCall(QString::fromLatin1(row.arguments).split(u' '))
                << u"mc"_s << QStringList{};
        }

        // The name entered goes to the command and also into the field, where the next command
        // finds it.
        QTest::newRow("SR asks, mc entered")
            << u"de"_s << u"BitBtnSR"_s << QString() << Inputs{u"mc"_s} << QList<bool>{}
            << scriptCall({u"0"_s, u"sr"_s, u"mc"_s}) << u"mc"_s << QStringList{namePrompt};
        QTest::newRow("SR asks, cancelled")
            << u"de"_s << u"BitBtnSR"_s << QString() << Inputs{Cancelled} << QList<bool>{}
            << QStringList{} << QString() << QStringList{namePrompt};
        // An empty answer is treated like a cancelled prompt: no terminal, and the question is not
        // asked again.
        QTest::newRow("SR asks, left empty")
            << u"de"_s << u"BitBtnSR"_s << QString() << Inputs{QString()} << QList<bool>{}
            << QStringList{} << QString() << QStringList{namePrompt};
        QTest::newRow("Info with name")
            << u"de"_s << u"BitBtnInfo"_s << u"mc"_s << Inputs{} << QList<bool>{}
            << scriptCall({u"0"_s, u"info"_s, u"mc"_s}) << u"mc"_s << QStringList{};
        QTest::newRow("IT with name")
            << u"de"_s << u"BitBtnIT"_s << u"mc"_s << Inputs{} << QList<bool>{}
            << scriptCall({u"1"_s, u"it"_s, u"mc"_s}) << u"mc"_s << QStringList{};
        // The field is split into words as a shell would do it: "a b" gives two package names, and
        // --reinstall comes after the last of them.
        QTest::newRow("REINSTALL two words")
            << u"de"_s << u"BitBtnREINSTALL"_s << u"a b"_s << Inputs{} << QList<bool>{}
            << scriptCall({u"1"_s, u"it"_s, u"a"_s, u"b"_s, u"--reinstall"_s}) << u"a b"_s
            << QStringList{};
        // Quotes keep the blank inside one argument and are taken off on the way, while the field
        // keeps them as typed.
        QTest::newRow("IT quoted name is one word")
            << u"de"_s << u"BitBtnIT"_s << u"'a b'"_s << Inputs{} << QList<bool>{}
            << scriptCall({u"1"_s, u"it"_s, u"a b"_s}) << u"'a b'"_s << QStringList{};
        // The field is not empty, so no prompt appears, yet splitting three blanks gives no word:
        // the command runs without a name.
        QTest::newRow("blanks only count as a name")
            << u"de"_s << u"BitBtnSR"_s << u"   "_s << Inputs{} << QList<bool>{}
            << scriptCall({u"0"_s, u"sr"_s}) << u"   "_s << QStringList{};
        QTest::newRow("RM confirmed")
            << u"de"_s << u"BitBtnRM"_s << u"mc"_s << Inputs{} << QList<bool>{true}
            << scriptCall({u"1"_s, u"rm"_s, u"mc"_s}) << u"mc"_s << QStringList{removal};
        QTest::newRow("RM not confirmed")
            << u"de"_s << u"BitBtnRM"_s << u"mc"_s << Inputs{} << QList<bool>{false}
            << QStringList{} << u"mc"_s << QStringList{removal};
        // The name from the prompt stays in the field even though the removal is then refused.
        QTest::newRow("RM asks name, then not confirmed")
            << u"de"_s << u"BitBtnRM"_s << QString() << Inputs{u"mc"_s} << QList<bool>{false}
            << QStringList{} << u"mc"_s << QStringList{namePrompt, removal};
        // This command asks for its date even when the field holds a name, and leaves that name
        // alone. The date is joined to -s in a single argument.
        QTest::newRow("LN date") << u"de"_s << u"BitBtnLN"_s << u"mc"_s << Inputs{u"2010-01-13"_s}
                                 << QList<bool>{}
                                 << scriptCall({u"0"_s, u"ln"_s, u"-s2010-01-13"_s}) << u"mc"_s
                                 << QStringList{datePrompt};
        // The text goes through as typed, here in a form other than the one the prompt asks for.
        QTest::newRow("LN unchecked date")
            << u"de"_s << u"BitBtnLN"_s << QString() << Inputs{u"13.01.2010"_s} << QList<bool>{}
            << scriptCall({u"0"_s, u"ln"_s, u"-s13.01.2010"_s}) << QString()
            << QStringList{datePrompt};
        QTest::newRow("LN empty") << u"de"_s << u"BitBtnLN"_s << QString() << Inputs{QString()}
                                  << QList<bool>{} << QStringList{} << QString()
                                  << QStringList{datePrompt};
        QTest::newRow("LN cancelled")
            << u"de"_s << u"BitBtnLN"_s << QString() << Inputs{Cancelled} << QList<bool>{}
            << QStringList{} << QString() << QStringList{datePrompt};
        // Without -e the terminal opens its own shell; the script and the name field play no part.
        QTest::newRow("Konsole") << u"de"_s << u"BitBtnKonsole"_s << u"mc"_s << Inputs{}
                                 << QList<bool>{} << QStringList{u"--noclose"_s} << u"mc"_s
                                 << QStringList{};

        QTest::newRow("en prompt")
            << u"en"_s << u"BitBtnIT"_s << QString() << Inputs{u"mc"_s} << QList<bool>{}
            << scriptCall({u"1"_s, u"it"_s, u"mc"_s}) << u"mc"_s
            << QStringList{u"input||This function must be a package name must be "
                           u"entered!\rpackage-name:|"_s};
        QTest::newRow("nl removal")
            << u"nl"_s << u"BitBtnRM"_s << u"mc"_s << Inputs{} << QList<bool>{true}
            << scriptCall({u"1"_s, u"rm"_s, u"mc"_s}) << u"mc"_s
            << QStringList{u"information|Information|Moet het programma nu echt verwijderd?"_s};
        // A hand-edited code: no dialog at all, so what needs one never runs.
        QTest::newRow("fr SR without name")
            << u"fr"_s << u"BitBtnSR"_s << QString() << Inputs{u"mc"_s} << QList<bool>{}
            << QStringList{} << QString() << QStringList{};
        // With a name in the field nothing has to be asked, so the command runs even for a code
        // that has no dialogs.
        QTest::newRow("fr SR with name")
            << u"fr"_s << u"BitBtnSR"_s << u"mc"_s << Inputs{} << QList<bool>{}
            << scriptCall({u"0"_s, u"sr"_s, u"mc"_s}) << u"mc"_s << QStringList{};
        // The consent lies ready but is not fetched: without the question there is no removal.
        QTest::newRow("fr RM") << u"fr"_s << u"BitBtnRM"_s << u"mc"_s << Inputs{}
                               << QList<bool>{true} << QStringList{} << u"mc"_s << QStringList{};
        QTest::newRow("fr LN") << u"fr"_s << u"BitBtnLN"_s << QString() << Inputs{u"2010-01-13"_s}
                               << QList<bool>{} << QStringList{} << QString() << QStringList{};
    }
    void commands()
    {
        QFETCH(QString, language);
        QFETCH(QString, button);
        QFETCH(QString, field);
        QFETCH(QList<std::optional<QString>>, inputs);
        QFETCH(QList<bool>, answers);
        QFETCH(QStringList, arguments);
        QFETCH(QString, fieldAfter);
        QFETCH(QStringList, dialogs);

        // Sets the code alone, without a flag's click. That is how the rows can use "fr", for
        // which there is no flag, and it starts no background step that would add to the log.
        form->state.Sprache = language.toStdString();
        StandIn konsole(u"konsole"_s);
        // Drops what earlier cases left in the shared log, so that the comparison below sees this
        // click only.
        konsole.clear();
        FakeDialogs fake;
        fake.inputAnswers = inputs;
        fake.informationAnswers = answers;
        form->EditPaketName->setText(field);

        // The click returns once the terminal has ended, so the log can be read straight away
        // without retrying.
        buttonNamed(button)->click();

        QCOMPARE(fake.shown, dialogs);
        const QList<QStringList> calls = konsole.calls();
        // No call at all has to be told apart from one call without arguments; a list holding an
        // empty list would mean the latter.
        if (arguments.isEmpty())
            QCOMPARE(calls, QList<QStringList>{});
        else
            QCOMPARE(calls, QList<QStringList>{arguments});
        QCOMPARE(form->EditPaketName->text(), fieldAfter);
    }

    // Each flag switch brings Qt's own texts (the message boxes' buttons)
    // into the new language.
    void flagsSwitchQtsTexts()
    {
        const QString folder = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
        // English needs no file of its own: it is the language of the texts built into Qt.
        if (!QFile::exists(folder + u"/qtbase_de.qm"_s)
            || !QFile::exists(folder + u"/qtbase_nl.qm"_s))
            QSKIP("Qt's translations are not installed (Debian: qt6-translations-l10n)");
        StandIn konsole(u"konsole"_s);
        FakeDialogs fake;
        // Makes a new box for each question, since a button gets its text when it is created. The
        // box is not shown; the ampersand marks the shortcut letter.
        const auto yes = [] {
            QMessageBox box(QMessageBox::Information, u"Information"_s, u"?"_s,
                            QMessageBox::Yes | QMessageBox::No);
            return box.button(QMessageBox::Yes)->text() + u'/'
                   + box.button(QMessageBox::No)->text();
        };
        // German is the language at the start, so it comes second and each click is a real change.
        // Dutch and German share "&Ja"; the other button tells them apart.
        form->SpeedButtonNiederlaendisch->click();
        QCOMPARE(yes(), u"&Ja/&Nee"_s);
        form->SpeedButtonDeutsch->click();
        QCOMPARE(yes(), u"&Ja/&Nein"_s);
        form->SpeedButtonEnglisch->click();
        QCOMPARE(yes(), u"&Yes/&No"_s);
        QCOMPARE(fake.shown, QStringList());
        // Each switch writes the script anew and starts its permission step
        // in the background; all three have to be done before the next test
        // reads the stand-in's log.
        QTRY_COMPARE(konsole.calls().size(), 3);
    }

    // The keys that press a focused command button; with a modifier, or
    // held down, none.
    void keysPress_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<bool>("pressed");
        QTest::newRow("Space") << int(Qt::Key_Space) << int(Qt::NoModifier) << true;
        QTest::newRow("Return") << int(Qt::Key_Return) << int(Qt::NoModifier) << true;
        // The keypad's own Enter carries KeypadModifier, which must not count as a modifier held
        // by the user.
        QTest::newRow("Enter") << int(Qt::Key_Enter) << int(Qt::KeypadModifier) << true;
        QTest::newRow("Ctrl+Return") << int(Qt::Key_Return) << int(Qt::ControlModifier) << false;
        QTest::newRow("Escape") << int(Qt::Key_Escape) << int(Qt::NoModifier) << false;
    }
    void keysPress()
    {
        QFETCH(int, key);
        QFETCH(int, modifiers);
        QFETCH(bool, pressed);
        StandIn konsole(u"konsole"_s);
        konsole.clear();
        FakeDialogs fake;
        // Key handling depends on the focus, so the window has to be active before the button can
        // take it.
        form->show();
        QVERIFY(QTest::qWaitForWindowActive(form));
        form->BitBtnLI->setFocus();
        QTest::keyClick(form->BitBtnLI, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
        // Exactly one call is expected, so a key that fired on press and again on release would
        // fail as well.
        QCOMPARE(konsole.calls(), pressed ? QList<QStringList>{scriptCall({u"0"_s, u"li"_s})}
                                          : QList<QStringList>{});
        QCOMPARE(fake.shown, QStringList());
    }

    // The terminals learn the window's language, for their own messages.
    void terminalsLearnTheLanguage()
    {
        StandIn konsole(u"konsole"_s);
        FakeDialogs fake;
        // Checked right after each click: the variable is set in this process, from which
        // terminals started later inherit it.
        form->SpeedButtonNiederlaendisch->click();
        QCOMPARE(qgetenv("BEFTA_LANGUAGE"), "nl");
        form->SpeedButtonEnglisch->click();
        QCOMPARE(qgetenv("BEFTA_LANGUAGE"), "en");
        form->SpeedButtonDeutsch->click();
        QCOMPARE(qgetenv("BEFTA_LANGUAGE"), "de");
        QTRY_COMPARE(konsole.calls().size(), 3);
    }

    // The launch waits until the terminal has ended. A button pressed
    // meanwhile without any input event, as a screen reader's action does,
    // starts nothing, then or later.
    void launchWaits()
    {
        // A folder of its own: the background chmod of a case before may
        // still be on its way to the shared log.
        StandIn konsole(u"konsole"_s, "sleep 0.5; : > /tmp/standins-waits/ended",
                        u"/tmp/standins-waits"_s);
        konsole.clear();
        // A marker from an earlier run would make the check below pass without any waiting.
        QFile::remove(u"/tmp/standins-waits/ended"_s);
        FakeDialogs fake;
        bool pressed = false;
        // Fires 100 ms into a wait of about 500 ms, and only because the wait keeps the event loop
        // running. The three presses are a command, a language flag and a delayed click that falls
        // due at about 200 ms.
        QTimer::singleShot(100, form, [&] {
            form->BitBtnLU->click();
            form->SpeedButtonEnglisch->click();
            accessiblePress(form->BitBtnUP);
            pressed = true;
        });
        form->BitBtnLI->click();
        QVERIFY(QFile::exists(u"/tmp/standins-waits/ended"_s));
        QVERIFY2(pressed, "the event loop did not run while waiting");
        // The screen reader's click, during the wait or after it.
        QTRY_VERIFY(!form->BitBtnUP->isDown());
        // Delivers what may still be queued, so that a press merely postponed would show up in the
        // log now.
        QCoreApplication::processEvents();
        QCOMPARE(konsole.calls(), (QList<QStringList>{scriptCall({u"0"_s, u"li"_s})}));
        // The flag's click must have left no trace either, neither in the language code nor in the
        // labels.
        QCOMPARE(form->state.Sprache, "de");
        QCOMPARE(form->BitBtnLI->text(), u"Installierte Pakete"_s);
    }

    // A screen reader's press just before the terminal ends: its click
    // lands after the wait, and still starts nothing.
    void pressAtTheEndOfTheWait()
    {
        // Runs until the test creates the file, so the test and not a fixed time decides when the
        // terminal ends.
        StandIn konsole(u"konsole"_s, "until [[ -e /tmp/standins-late/go ]]; do sleep 0.01; done",
                        u"/tmp/standins-late"_s);
        konsole.clear();
        QFile::remove(u"/tmp/standins-late/go"_s);
        FakeDialogs fake;
        // The press comes first and its click is due 100 ms later. The blocking waitid() runs no
        // event loop, so that click cannot land before the terminal has ended. WNOWAIT leaves the
        // child for the form's own wait to collect.
        QTimer::singleShot(50, form, [&] {
            accessiblePress(form->BitBtnUP);
            QVERIFY(QFile(u"/tmp/standins-late/go"_s).open(QIODevice::WriteOnly));
            // Ended, not reaped: the wait ends at once.
            siginfo_t info{};
            ::waitid(P_ALL, 0, &info, WEXITED | WNOWAIT);
        });
        form->BitBtnLI->click();
        // The wait is over by now; the click falls due in this loop and must still start nothing.
        QTRY_VERIFY(!form->BitBtnUP->isDown());
        QCoreApplication::processEvents();
        QCOMPARE(konsole.calls(), (QList<QStringList>{scriptCall({u"0"_s, u"li"_s})}));
    }

    // While a prompt is open, a screen reader's press on another button
    // starts nothing: not while the prompt is open, nor when its click
    // lands after the prompt has closed. The prompt's command runs as
    // asked, and the other button's question is never shown.
    void pressDuringPrompt_data()
    {
        QTest::addColumn<bool>("landsAfter");
        QTest::newRow("click during the prompt") << false;
        QTest::newRow("click after the prompt") << true;
    }
    void pressDuringPrompt()
    {
        QFETCH(bool, landsAfter);
        StandIn konsole(u"konsole"_s);
        konsole.clear();
        PromptingDialogs fake;
        fake.inputAnswers = {u"foo"_s};
        // Not for the press during the prompt, which must not ask anything, but for the ordinary
        // click at the end of the test.
        fake.informationAnswers = {true};
        // The fake shows no window, so a real modal dialog stands in for the prompt and blocks the
        // form as one would. It is destroyed when the lambda returns, just before the answer is
        // given.
        fake.during = [&] {
            QDialog prompt(form);
            prompt.setModal(true);
            prompt.show();
            accessiblePress(form->BitBtnRM);
            // Waiting here keeps the dialog open until the click has landed. Without the wait the
            // lambda returns at once, and the click comes about 100 ms later, after the prompt.
            if (!landsAfter)
                QTRY_VERIFY(!form->BitBtnRM->isDown());
        };
        // The field has to be empty, or BitBtnSR would run without a prompt.
        form->EditPaketName->clear();
        form->BitBtnSR->click();
        QTRY_VERIFY(!form->BitBtnRM->isDown());
        QCoreApplication::processEvents();
        QCOMPARE(fake.shown,
                 QStringList{u"input||Bei dieser Funktion muss ein PaketName eingegeben "
                             "sein!\rPaketName:|"_s});
        QCOMPARE(konsole.calls(), QList<QStringList>{scriptCall({u"0"_s, u"sr"_s, u"foo"_s})});
        // Afterwards the button works again.
        form->BitBtnRM->click();
        // The second entry is the removal question. No name is asked for, since the prompt has put
        // "foo" into the field.
        QCOMPARE(fake.shown.size(), 2);
    }

    // /tmp may lose its sticky bit after the start: then another user could
    // rename their script over the one written, so nothing runs.
    void folderCheckedBeforeRun()
    {
        StandIn konsole(u"konsole"_s);
        konsole.clear();
        FakeDialogs fake;
        // Clears the sticky bit, which only the folder's owner or root may do; elsewhere the case
        // is skipped.
        if (::chmod("/tmp", 0777) != 0)
            QSKIP("cannot change /tmp here");
        // The mode is put back directly after the click and before the first comparison, because a
        // failing one returns at once and would leave /tmp changed for the whole system.
        form->BitBtnLI->click();
        ::chmod("/tmp", 01777);
        QCOMPARE(fake.shown,
                 QStringList{u"message||PiSi-Skript.sh kann nicht anlegen werden! Bitte "
                             "Verzeichnisse und Rechte prüfen!"_s});
        QCOMPARE(konsole.calls(), QList<QStringList>{});
        // The folder is checked anew for each command: with the bit back, the same button works
        // without a restart.
        form->BitBtnLI->click();
        QCOMPARE(konsole.calls().size(), 1);
    }

    // Both ways of starting a terminal are covered, with the script and without it.
    void konsoleMissing_data()
    {
        QTest::addColumn<QString>("button");
        QTest::newRow("command") << u"BitBtnLR"_s;
        QTest::newRow("plain terminal") << u"BitBtnKonsole"_s;
    }
    void konsoleMissing()
    {
        QFETCH(QString, button);
        // Kept so that PATH can be put back before each check; a failing check returns and would
        // leave the cases after it without their programs.
        const QByteArray path = qgetenv("PATH");
        qputenv("PATH", "/nonexistent");
        FakeDialogs fake;
        buttonNamed(button)->click();
        qputenv("PATH", path);
        QCOMPARE(fake.shown, QStringList{u"error||Executable not found: \"konsole\""_s});

        // Cancel ends the program (the fake throws instead of exiting).
        fake.errorAnswer = false;
        qputenv("PATH", "/nonexistent");
        bool ended = false;
        try {
            // Calls the handler directly instead of clicking, so that the exception of the fake
            // reaches the catch below without passing through Qt's signal delivery, which is not
            // made for exceptions.
            Befta::runHandler([&] {
                if (button == u"BitBtnKonsole"_s)
                    form->BitBtnKonsoleClick(nullptr);
                else
                    form->BitBtnLRClick(nullptr);
            });
        } catch (const ProgramEnded &) {
            ended = true;
        }
        qputenv("PATH", path);
        QVERIFY(ended);
    }
};

// The cases run in one process, one after the other. What one of them leaves in the environment or
// under /tmp is there for the next, which is why they put such things back themselves.
QTEST_MAIN(TestMainWindow)
#include "test_mainwindow.moc"
