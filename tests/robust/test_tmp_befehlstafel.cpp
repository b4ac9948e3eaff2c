// SPDX-FileCopyrightText: 2026 The Befehlstafel authors
// SPDX-License-Identifier: GPL-3.0-or-later

// Befehlstafel's command script against a hostile /tmp (see tmpattacks.h).
#include "commandscript.h"
#include "errorreport.h"
#include "helpwindow.h"
#include "mainwindow.h"
#include "texts/help.h"
#include "tmpattacks.h"

#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextBlock>

#include <memory>

using namespace Qt::Literals::StringLiterals;

class TestTmpBefehlstafel : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<TFormBefehlstafel> m_form;
    Tmp::Program m_program;

    // FormCreate as at program start, when the script is always written.
    int formCreate(QStringList &displayed)
    {
        m_form->state = {};
        return Tmp::run([this] { m_form->FormCreate(m_form.get()); }, false, m_program.message,
                        displayed);
    }

private Q_SLOTS:
    void initTestCase()
    {
        qunsetenv("LC_ALL");
        qunsetenv("LC_MESSAGES");
        qputenv("LANG", "de_DE.UTF-8");
        m_form = std::make_unique<TFormBefehlstafel>();
        FormBefehlstafel = m_form.get();
        m_program = {
            Befehlstafel::Befehlsskript::Path,
            u"PiSi-Skript.sh kann nicht anlegen werden! Bitte Verzeichnisse und Rechte prüfen!"_s,
            QByteArray::fromStdString(Befehlstafel::Befehlsskript::text("de")),
            {"--background-mode -e chmod 755 /tmp/PiSi-Skript.sh"},
            [this](QStringList &displayed) { return formCreate(displayed); }};
    }
    void init()
    {
        std::filesystem::remove_all(Befehlstafel::Befehlsskript::Path);
        std::filesystem::remove_all("/tmp/robust-tausch");
        ::unlink(Tmp::Victim);
        QVERIFY(Tmp::writeTo(Tmp::Victim, Tmp::VictimContent, 0644));
    }
    void cleanupTestCase() { FormBefehlstafel = nullptr; }

    void attacks_data() { Tmp::attacksData(); }
    void attacks() { Tmp::attack(m_program); }
    void swapping() { Tmp::swapping(m_program, 400); }
    void fullTmp_data() { Tmp::fullTmpData(); }
    void fullTmp() { Tmp::fullTmp(m_program); }
    void folderStates_data() { Tmp::folderStatesData(); }
    void folderStates() { Tmp::folderState(m_program); }

    // After a root run the script is root's: a user's start runs it as it
    // is, in its language; a switch to another language is told in that
    // language with OK only, and the window and its help go on in it. Root's
    // file stays as it was throughout, and nothing is started to change its
    // mode.
    void rootsScript()
    {
        if (!Privilege::realRoot())
            QSKIP("only root can prepare this");
        const QByteArray dutch = QByteArray::fromStdString(Befehlstafel::Befehlsskript::text("nl"));
        QVERIFY(Tmp::writeTo(Befehlstafel::Befehlsskript::Path, dutch, 0755));
        struct stat before = {};
        QCOMPARE(::lstat(Befehlstafel::Befehlsskript::Path, &before), 0);
        const Tmp::KonsoleStandIn konsole;
        TFormInfo help;
        FormInfo = &help;
        const auto helpLine = [&help] {
            help.FormActivate(&help);
            return help.MemoHilfeLizenz->document()->findBlockByNumber(0).text();
        };
        const QString germanHelp = Befehlstafel::Texts::help("de").at(0);
        const QString dutchHelp = Befehlstafel::Texts::help("nl").at(0);
        enum Fault { Start = 1, Switch = 2, Back = 4, Ended = 8 };
        const int faults = Tmp::asUser(Tmp::Nobody, [&] {
            int found = 0;
            FakeDialogs fake;
            m_form->state = {};
            m_form->FormCreate(m_form.get());
            if (!fake.shown.isEmpty() || m_form->state.Sprache != "nl"
                || m_form->BitBtnKonsole->text() != u"Konsole starten"_s || helpLine() != dutchHelp)
                found |= Start;
            try {
                Befta::runHandler([&] { m_form->SpeedButtonDeutschClick(nullptr); });
            } catch (const ProgramEnded &) {
                return found | Ended;
            }
            const QString told =
                u"told|Information|Die Sprache kann nicht in \"/tmp/PiSi-Skript.sh\" gespeichert "
                "werden: Die Datei gehört root, und nur root kann sie ersetzen (sudo rm "
                "/tmp/PiSi-Skript.sh). Bis es geschlossen wird, bleibt das Fenster bei der "
                "neuen Sprache."_s;
            if (fake.shown != QStringList{told} || m_form->state.Sprache != "de"
                || m_form->BitBtnKonsole->text() != u"Aufruf Konsole"_s || helpLine() != germanHelp)
                found |= Switch;
            // Back to the stored language: nothing to tell.
            m_form->SpeedButtonNiederlaendischClick(nullptr);
            if (fake.shown.size() != 1 || m_form->BitBtnKonsole->text() != u"Konsole starten"_s
                || helpLine() != dutchHelp)
                found |= Back;
            return found;
        });
        FormInfo = nullptr;
        QCOMPARE(faults, 0);
        struct stat after = {};
        QCOMPARE(::lstat(Befehlstafel::Befehlsskript::Path, &after), 0);
        QCOMPARE(after.st_ino, before.st_ino);
        QCOMPARE(after.st_mtim.tv_nsec, before.st_mtim.tv_nsec);
        QCOMPARE(FileReading::content(Befehlstafel::Befehlsskript::Path), dutch);
        QCOMPARE(konsole.calls(), QByteArrayList());
    }
};

QTEST_MAIN(TestTmpBefehlstafel)
#include "test_tmp_befehlstafel.moc"
