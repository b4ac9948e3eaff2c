// SPDX-FileCopyrightText: 2026 The Befehlstafel authors
// SPDX-License-Identifier: GPL-3.0-or-later

// The help window: which text it shows for the script it finds, that it keeps
// its licence lines, that it leaves no descriptor open, and the texts' lines
// and characters that are easy to get wrong.
#include "commandscript.h"
#include "error.h"
#include "helpwindow.h"
#include "texts/help.h"
#include "uniquefd.h"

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

// The tests plant their script under this fixed name and expect the form to react to it, so two
// runs at the same time would replace each other's file.
constexpr char Path[] = "/tmp/PiSi-Skript.sh";

const QString GermanLine = u"Hilfetext für Programm Befehlstafel (Befta)"_s;
const QString EnglishLine = u"Help text for program Befehlstafel (Befta)"_s;
const QString DutchLine = u"Helptekst voor programma Befehlstafel (Befta)"_s;
const QString Title = u"Befehlstafel (Hilfe / Lizenz)"_s;

void removeScript() { ::unlink(Path); }

// Puts a new file in place of whatever bears the name. A failed check returns from this helper
// alone; the calling test goes on.
void writeTo(const std::string &content)
{
    // Has to come first: O_EXCL refuses a name that exists, be it a file, a FIFO or a link.
    removeScript();
    const Befta::UniqueFd fd(
        ::open(Path, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644));
    QVERIFY(fd.valid());
    // A short write counts as a failure; empty content gives 0 on both sides.
    QCOMPARE(::write(fd.get(), content.data(), content.size()), ssize_t(content.size()));
}

// The script as the main window writes it for CODE.
void scriptWith(std::string_view code) { writeTo(Befehlstafel::Befehlsskript::text(code)); }

// Takes one entry per text block, not per wrapped screen line. Empty lines stay as empty strings,
// so an index here is the line number in the text.
QStringList lines(const QPlainTextEdit *memo)
{
    QStringList result;
    for (QTextBlock block = memo->document()->begin(); block.isValid(); block = block.next())
        result.append(block.text());
    return result;
}

// The iterator's own descriptor is counted as well. It is in both counts of a comparison and
// cancels out, so compare a result only with another one from here.
int openDescriptorCount()
{
    int count = 0;
    for ([[maybe_unused]] const auto &entry : std::filesystem::directory_iterator("/proc/self/fd"))
        ++count;
    return count;
}

// "line:index:U+XXXX" for each no-break space, en dash and registered sign.
QStringList specialCharacters(const QStringList &text)
{
    QStringList result;
    for (qsizetype line = 0; line < text.size(); ++line) {
        const QString &t = text.at(line);
        for (qsizetype i = 0; i < t.size(); ++i) {
            // Indices count UTF-16 units from 0. The three characters fit into one unit each, and
            // 0xAE is padded to "00ae" before the upper-casing, which gives "19:40:U+00AE".
            const char16_t c = t.at(i).unicode();
            if (c == 0x00A0 || c == 0x2013 || c == 0x00AE)
                result.append(
                    u"%1:%2:U+%3"_s.arg(line).arg(i).arg(int(c), 4, 16, QChar(u'0')).toUpper());
        }
    }
    return result;
}

// Takes out U+0020 only; a no-break space stays and would still show as a difference.
QString withoutBlanks(QString text) { return text.remove(u' '); }

} // namespace

// The form remembers what it showed and whether the script could be opened, so each case and each
// data row works on a new one.
class TestHelpWindow : public QObject
{
    Q_OBJECT

    std::unique_ptr<TFormInfo> m_form;

    QStringList displayed() const { return lines(m_form->MemoHilfeLizenz); }

    // What every showing keeps: 74 lines, the licence part as designed, the title.
    void checkFixedParts() const
    {
        const QStringList shown = displayed();
        QCOMPARE(shown.size(), Befehlstafel::Texts::HelpDesignLines);
        // With 62 text lines out of 74 this compares the last twelve, 62 to 73. They are held
        // against the design text whatever language is shown: the licence part does not change
        // with it.
        QCOMPARE(shown.mid(Befehlstafel::Texts::HelpLines),
                 Befehlstafel::Texts::helpDesign().mid(Befehlstafel::Texts::HelpLines));
        QCOMPARE(m_form->windowTitle(), Title);
    }

private Q_SLOTS:
    void init()
    {
        // A script left over from a run that broke off would otherwise be found by the cases that
        // expect none.
        removeScript();
        m_form = std::make_unique<TFormInfo>();
    }

    void cleanup()
    {
        m_form.reset();
        removeScript();
    }

    // The status tells whether a script was opened, not its language: "ge" in the rows with a
    // file, even for English, and ".." without one or with a FIFO.
    void firstShow_data()
    {
        QTest::addColumn<int>("kind"); // 0 file with CONTENT, 1 none, 2 FIFO
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QByteArray>("text"); // code of the expected text, empty: design text
        QTest::addColumn<QString>("line0");
        QTest::addColumn<int>("strokes"); // hyphens of line 1
        QTest::addColumn<QByteArray>("status");

        const QByteArray scriptEn =
            QByteArray::fromStdString(Befehlstafel::Befehlsskript::text("en"));
        const QByteArray scriptNl =
            QByteArray::fromStdString(Befehlstafel::Befehlsskript::text("nl"));
        const QByteArray scriptDe =
            QByteArray::fromStdString(Befehlstafel::Befehlsskript::text("de"));
        QTest::newRow("en") << 0 << scriptEn << "en"_ba << EnglishLine << 51 << "ge"_ba;
        QTest::newRow("nl") << 0 << scriptNl << "nl"_ba << DutchLine << 59 << "ge"_ba;
        QTest::newRow("de") << 0 << scriptDe << "de"_ba << GermanLine << 53 << "ge"_ba;
        // The codes "ge" and "de" lead to the same German text.
        QTest::newRow("ge by hand") << 0 << "#!/bin/bash\n# Sprache=ge\n"_ba
                                    << "de"_ba << GermanLine << 53 << "ge"_ba;
        QTest::newRow("last marker wins") << 0 << "# Sprache=nl\r\nx\r\n# Sprache=en\r\n"_ba
                                          << "en"_ba << EnglishLine << 51 << "ge"_ba;
        // A file without a marker brings the German text with its 53 hyphens, not the design text
        // with 64. Only the status separates this row from the one without a script.
        QTest::newRow("no marker") << 0 << "#!/bin/bash\necho\n"_ba
                                   << "de"_ba << GermanLine << 53 << "ge"_ba;
        QTest::newRow("unknown code")
            << 0 << QByteArray::fromStdString(Befehlstafel::Befehlsskript::text("fr"))
            << QByteArray() << GermanLine << 64 << "ge"_ba;
        QTest::newRow("one letter at line end")
            << 0 << "#!/bin/bash\n# 13.01.2010 - 60!   ><>   Sprache=n\n"_ba << QByteArray()
            << GermanLine << 64 << "ge"_ba;
        QTest::newRow("no script") << 1 << QByteArray() << "de"_ba << GermanLine << 53 << ".."_ba;
        // A plain blocking open for reading would hang on a FIFO that has no writer, so this row
        // also demands that the activation returns.
        QTest::newRow("FIFO") << 2 << QByteArray() << "de"_ba << GermanLine << 53 << ".."_ba;
    }

    void firstShow()
    {
        QFETCH(int, kind);
        QFETCH(QByteArray, content);
        QFETCH(QByteArray, text);
        QFETCH(QString, line0);
        QFETCH(int, strokes);
        QFETCH(QByteArray, status);
        // Kind 1 needs no branch: init() has already removed the file.
        if (kind == 0)
            writeTo(content.toStdString());
        else if (kind == 2)
            QCOMPARE(::mkfifo(Path, 0644), 0);

        m_form->FormActivate(m_form.get());

        const QStringList shown = displayed();
        QCOMPARE(shown.value(0), line0);
        QCOMPARE(shown.value(1), QString(strokes, u'-'));
        // The design text has 74 lines and a language text 62, hence the cut to HelpLines on both
        // sides below.
        const QStringList expected = text.isEmpty() ? Befehlstafel::Texts::helpDesign()
                                                    : Befehlstafel::Texts::help(text.toStdString());
        QCOMPARE(shown.mid(0, Befehlstafel::Texts::HelpLines),
                 expected.mid(0, Befehlstafel::Texts::HelpLines));
        checkFixedParts();
        QCOMPARE(QByteArray::fromStdString(m_form->HilfeStatus), status);
    }

    // The text follows the script from one showing to the next; a code
    // without a text, or a script without a marker, keeps what is shown.
    void followsTheScript()
    {
        struct Step
        {
            std::string script;
            const char *language; // the language expected to be shown
        };
        // The order matters. After "nl" the next three scripts must leave the Dutch text alone,
        // although the one without a marker brings German on a new form; "de" at the end shows
        // that the form still follows.
        const Step steps[] = {
            {Befehlstafel::Befehlsskript::text("en"), "en"},
            {Befehlstafel::Befehlsskript::text("nl"), "nl"},
            {Befehlstafel::Befehlsskript::text("fr"), "nl"},
            {"# Sprache=n", "nl"},
            {"#!/bin/bash\n", "nl"},
            {Befehlstafel::Befehlsskript::text("de"), "de"},
        };
        for (const Step &step : steps) {
            writeTo(step.script);
            m_form->FormActivate(m_form.get());
            QCOMPARE(displayed().mid(0, Befehlstafel::Texts::HelpLines),
                     Befehlstafel::Texts::help(step.language));
            checkFixedParts();
        }
    }

    // Once the script could not be opened it is not read again in this run,
    // even when it is back; no activation leaves a descriptor open.
    void scriptDisappears()
    {
        scriptWith("en");
        // Taken after the script is written and before the first activation, so that it holds
        // nothing the handler opened.
        const int before = openDescriptorCount();
        m_form->FormActivate(m_form.get());
        QCOMPARE(displayed().value(0), EnglishLine);

        removeScript();
        m_form->FormActivate(m_form.get());
        QCOMPARE(m_form->HilfeStatus, ".."s);
        // English stays here, whereas a missing script at the first showing brings the German
        // text.
        QCOMPARE(displayed().value(0), EnglishLine);

        scriptWith("nl");
        // Three rounds, so that one descriptor left open per activation would raise the count by
        // three.
        for (int i = 0; i < 3; ++i)
            m_form->FormActivate(m_form.get());
        QCOMPARE(displayed().mid(0, Befehlstafel::Texts::HelpLines),
                 Befehlstafel::Texts::help("en"));
        QCOMPARE(m_form->HilfeSprache, "en"s);
        QCOMPARE(openDescriptorCount(), before);
    }

    // A read that fails after the open ends the handler with an error; the
    // file is closed all the same and the text stays.
    void readError()
    {
        // The bind mount needs an existing file to cover; its content does not matter.
        writeTo("");
        // Reading this process's memory at offset 0 fails: nothing is mapped there.
        if (::mount("/proc/self/mem", Path, nullptr, MS_BIND, nullptr) != 0)
            QSKIP("cannot bind-mount over the script here");
        // Takes the mount away on every return from here on, also when a check fails. Without
        // that, cleanup() could not unlink the name, since a mount point is busy.
        struct Unmount
        {
            ~Unmount() { ::umount2(Path, MNT_DETACH); }
        } unmount;

        const int before = openDescriptorCount();
        QVERIFY_THROWS_EXCEPTION(Befta::Error, m_form->FormActivate(m_form.get()));
        QCOMPARE(openDescriptorCount(), before);
        // All 74 lines are compared, as a failed read must not leave a half-changed text. The
        // status below is "ge" and not "..", because the open itself succeeded.
        QCOMPARE(displayed(), Befehlstafel::Texts::helpDesign());
        QCOMPARE(m_form->HilfeStatus, "ge"s);
    }

    // Through real window activations, also when coming back from another
    // window; the text keeps its place when the window grows.
    void activationByWindow()
    {
        scriptWith("en");
        m_form->show();
        m_form->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(m_form.get()));
        // Retried, because the window may count as active a moment before its handler has changed
        // the text.
        QTRY_COMPARE(displayed().value(0), EnglishLine);
        QCOMPARE(m_form->focusWidget(), m_form->MemoHilfeLizenz);

        // Takes the activation away, so that the return to the form is a real change and not a
        // call without effect.
        QWidget other;
        other.show();
        other.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&other));
        scriptWith("nl");
        m_form->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(m_form.get()));
        QTRY_COMPARE(displayed().value(0), DutchLine);

        // testFlags() asks for both bits of the hint, minimise and maximise.
        QVERIFY(m_form->windowFlags().testFlags(Qt::WindowMinMaxButtonsHint));
        m_form->resize(900, 600);
        QCOMPARE(m_form->size(), QSize(900, 600));
        QCOMPARE(m_form->MemoHilfeLizenz->geometry(), QRect(16, 16, 641, 360));
    }

    void lineCounts_data()
    {
        QTest::addColumn<QByteArray>("code");
        QTest::addColumn<int>("lines");
        QTest::newRow("de") << "de"_ba << 62;
        QTest::newRow("ge") << "ge"_ba << 62;
        QTest::newRow("en") << "en"_ba << 62;
        QTest::newRow("nl") << "nl"_ba << 62;
        // Codes are matched by case, and an unknown one gives an empty list rather than a default
        // text.
        QTest::newRow("DE") << "DE"_ba << 0;
        QTest::newRow("n") << "n"_ba << 0;
        QTest::newRow("empty") << QByteArray() << 0;
    }

    // The fetched "lines" hides the helper of the same name inside this function.
    void lineCounts()
    {
        QFETCH(QByteArray, code);
        QFETCH(int, lines);
        QCOMPARE(Befehlstafel::Texts::help(code.toStdString()).size(), lines);
        QCOMPARE(Befehlstafel::Texts::helpDesign().size(), 74);
    }

    void specialCharactersAreRight()
    {
        // The lists are complete: one more or one fewer of these characters anywhere in a text
        // fails too.
        QCOMPARE(specialCharacters(Befehlstafel::Texts::help("de")),
                 QStringList({u"19:40:U+00AE"_s}));
        QCOMPARE(specialCharacters(Befehlstafel::Texts::help("en")),
                 QStringList({u"19:36:U+00AE"_s, u"27:0:U+00A0"_s, u"27:1:U+00A0"_s,
                              u"28:2:U+00A0"_s, u"30:0:U+00A0"_s}));
        QCOMPARE(specialCharacters(Befehlstafel::Texts::help("nl")),
                 QStringList(
                     {u"19:38:U+00AE"_s, u"28:2:U+00A0"_s, u"30:0:U+00A0"_s, u"35:33:U+2013"_s}));
        QCOMPARE(specialCharacters(Befehlstafel::Texts::helpDesign()),
                 QStringList({u"19:40:U+00AE"_s}));
        QVERIFY(Befehlstafel::Texts::help("en").at(19).endsWith(u"Pardus \u00AE."_s));
    }

    // The design text is the German one with its own spacing, then the
    // licence notice and the signature.
    void designText()
    {
        const QStringList designed = Befehlstafel::Texts::helpDesign();
        const QStringList german = Befehlstafel::Texts::help("de");
        for (int i = 0; i < Befehlstafel::Texts::HelpLines; ++i) {
            const QString &line = designed.at(i);
            const QString &de = german.at(i);
            switch (i) {
            case 1:
                QCOMPARE(line, QString(64, u'-'));
                break;
            case 13:
                QCOMPARE(line, u' ' + de);
                break;
            // These lines end in a blank that the German text lacks. Stripping trailing blanks
            // from the design text would break them.
            case 12:
            case 15:
            case 31:
            case 35:
            case 55:
            case 57:
            case 59:
                QCOMPARE(line, de + u' ');
                break;
            // The blanks differ inside the line, so two checks are needed: that there is a
            // difference, and that it lies in nothing but blanks.
            case 50:
            case 51:
                QVERIFY(line != de);
                QCOMPARE(withoutBlanks(line), withoutBlanks(de));
                break;
            // Any further difference within the first 62 lines fails here.
            default:
                QCOMPARE(line, de);
            }
        }
        QVERIFY(designed.at(63).startsWith(
            u"This program is free software: you can redistribute it"_s));
        QVERIFY(designed.at(63).contains(
            u"either version 3 of the License, or (at your option) any later version."_s));
        QVERIFY(designed.at(65).contains(u"WITHOUT ANY WARRANTY"_s));
        QVERIFY(designed.at(67).endsWith(u"If not, see <https://www.gnu.org/licenses/>."_s));
        QVERIFY(designed.at(69).endsWith(u"   ><>"_s));
        // The ending checked above is six characters long, so something has to stand before it.
        QVERIFY(designed.at(69).size() > 6);
        // With 63, 65, 67 and 69 these indices make up the twelve lines after the text; the
        // message names the index that is not empty.
        for (int i : {62, 64, 66, 68, 70, 71, 72, 73})
            QVERIFY2(designed.at(i).isEmpty(), qPrintable(QString::number(i)));
    }
};

QTEST_MAIN(TestHelpWindow)
#include "test_helpwindow.moc"
