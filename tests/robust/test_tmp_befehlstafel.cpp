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

#include <csignal>
#include <functional>
#include <memory>
#include <utility>

#include <sys/resource.h>

using namespace Qt::Literals::StringLiterals;

// The test links with mkdtemp wrapped (see CMakeLists.txt): a command makes
// the terminal's private folder after it has checked the script and before
// it starts the terminal, so a row can act in that gap.
namespace {
std::function<void()> g_beforeFolder;
} // namespace
extern "C" char *__real_mkdtemp(char *name);
extern "C" char *__wrap_mkdtemp(char *name)
{
    if (const auto action = std::exchange(g_beforeFolder, nullptr))
        action();
    return __real_mkdtemp(name);
}

class TestTmpBefehlstafel : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<TFormBefehlstafel> m_form;
    Tmp::Program m_program;

    // One click on "List Repos" as handled: 0 when it went on, 1 when the
    // program ended; the dialogs shown go to DISPLAYED.
    int clickLR(QStringList &displayed)
    {
        FakeDialogs fake;
        int ended = 0;
        try {
            m_form->BitBtnLRClick(nullptr);
        } catch (const ProgramEnded &) {
            ended = 1;
        } catch (const std::exception &error) {
            fake.shown << u"error||"_s + QString::fromUtf8(error.what());
        }
        displayed = fake.shown;
        return ended;
    }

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
            true,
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

    // The script checked is the script run: one renamed over it after the
    // check (here by the user himself; in the sticky /tmp nobody else can)
    // runs nothing, even when it is the program's own text.
    void swappedAfterTheCheck()
    {
        const char *const path = Befehlstafel::Befehlsskript::Path;
        QVERIFY(Tmp::writeTo(path, m_program.content, 0755));
        const Tmp::KonsoleStandIn konsole;
        g_beforeFolder = [path, this] {
            QVERIFY(Tmp::writeTo("/tmp/robust-own", m_program.content, 0755));
            QCOMPARE(::rename("/tmp/robust-own", path), 0);
        };
        m_form->state.Sprache = "de";
        m_form->state.SpracheAlt = "de";
        QStringList displayed;
        QCOMPARE(clickLR(displayed), 0);
        g_beforeFolder = nullptr;
        QCOMPARE(displayed.size(), 1);
        QVERIFY(displayed[0].contains(u"ist nicht mehr das Skript"_s));
        // Only the permission step of the script written anew.
        QTRY_VERIFY2(konsole.onlyPermissionSteps(), konsole.calls().join('\n').constData());
    }

    // What lies at the path when a command is clicked, after a start that
    // went well: whatever it is, if it is not the program's own script as
    // the user or root wrote it, nothing runs. The window says so and writes
    // the script anew, or, where another user's file cannot be replaced,
    // ends with the message, as at start.
    void plantedBeforeClick_data()
    {
        QTest::addColumn<int>("plant");
        QTest::addColumn<bool>("asNobody");
        QTest::addColumn<bool>("replaced");
        enum { Strangers, OtherText, GroupWritable, Link, SecondLink, Removed, NotExecutable };
        QTest::newRow("another user's script, root's removed, program as nobody")
            << int(Strangers) << true << false;
        QTest::newRow("another user's script, program as root") << int(Strangers) << false << true;
        QTest::newRow("own file with another text") << int(OtherText) << false << true;
        QTest::newRow("own script, group may write") << int(GroupWritable) << false << true;
        QTest::newRow("own script, not executable") << int(NotExecutable) << false << true;
        QTest::newRow("link to own script") << int(Link) << false << true;
        QTest::newRow("own script with a second link") << int(SecondLink) << false << true;
        QTest::newRow("removed") << int(Removed) << false << true;
    }
    void plantedBeforeClick()
    {
        QFETCH(int, plant);
        QFETCH(bool, asNobody);
        QFETCH(bool, replaced);
        const char *const path = Befehlstafel::Befehlsskript::Path;
        const QByteArray own = m_program.content;
        if ((plant == 0 || asNobody) && !Privilege::realRoot())
            QSKIP("only root can prepare this");
        bool planted = true;
        switch (plant) {
        case 0: // the exact text, but another user's: he could change it
            planted =
                Tmp::asUser(Tmp::Stranger, [&] { return Tmp::writeTo(path, own, 0755) ? 0 : 1; })
                == 0;
            break;
        case 1:
            planted = Tmp::writeTo(path, "#!/bin/bash\necho planted\n", 0755);
            break;
        case 2:
            planted = Tmp::writeTo(path, own, 0775);
            break;
        case 3:
            planted = Tmp::writeTo("/tmp/robust-own", own, 0755)
                      && ::symlink("/tmp/robust-own", path) == 0;
            break;
        case 4:
            planted = Tmp::writeTo(path, own, 0755) && ::link(path, "/tmp/robust-own") == 0;
            break;
        case 6:
            planted = Tmp::writeTo(path, own, 0644);
            break;
        default:
            break;
        }
        QVERIFY(planted);
        const QByteArray before = Tmp::entry(path);
        const Tmp::KonsoleStandIn konsole;
        const auto scriptCalls = [&konsole] {
            QByteArrayList calls = konsole.calls();
            calls.removeIf([](const QByteArray &call) { return !call.startsWith("--noclose"); });
            return calls;
        };
        const QString changed =
            u"message||\"/tmp/PiSi-Skript.sh\" ist nicht mehr das Skript dieses Programms, "
            "daher wird nichts ausgeführt. Es wird neu geschrieben; bitte den Befehl danach "
            "noch einmal wählen."_s;
        enum Fault { Ran = 1, Shown = 2, Ended = 4, Again = 8 };
        const auto click = [&] {
            int found = 0;
            m_form->state.Sprache = "de";
            m_form->state.SpracheAlt = "de";
            QStringList displayed;
            const bool ended = clickLR(displayed) == 1;
            if (!scriptCalls().isEmpty())
                found |= Ran;
            const QStringList expected =
                replaced ? QStringList{changed}
                         : QStringList{changed, u"message||"_s + m_program.message};
            if (displayed != expected)
                found |= Shown;
            if (ended == replaced)
                found |= Ended;
            if (replaced && (clickLR(displayed) != 0 || scriptCalls().size() != 1))
                found |= Again;
            return found;
        };
        QCOMPARE(asNobody ? Tmp::asUser(Tmp::Nobody, click) : click(), 0);
        if (replaced) {
            QCOMPARE(FileReading::content(path), own);
            // The rewrite's permission step runs in the background; its
            // record must not land in the next test's log.
            QTRY_COMPARE(konsole.calls().size(), 2);
        } else {
            QCOMPARE(Tmp::entry(path), before);
        }
        ::unlink("/tmp/robust-own");
    }

    // A write that fails at start, over a file planted at the path: the
    // program ends with the message, and a click that came after all runs
    // nothing. A file size limit makes the write fail, as a full /tmp does.
    void writeFailsAtStart_data()
    {
        QTest::addColumn<bool>("strangers");
        QTest::newRow("another user's script") << true;
        QTest::newRow("own file with another text") << false;
    }
    void writeFailsAtStart()
    {
        QFETCH(bool, strangers);
        const char *const path = Befehlstafel::Befehlsskript::Path;
        const QByteArray planted = "#!/bin/bash\necho planted\n";
        if (strangers && !Privilege::realRoot())
            QSKIP("only root can prepare this");
        QVERIFY(strangers ? Tmp::asUser(Tmp::Stranger,
                                        [&] { return Tmp::writeTo(path, planted, 0755) ? 0 : 1; })
                                == 0
                          : Tmp::writeTo(path, planted, 0755));
        const Tmp::KonsoleStandIn konsole;
        QStringList displayed;
        int outcome = 0;
        {
            struct rlimit old = {};
            QCOMPARE(::getrlimit(RLIMIT_FSIZE, &old), 0);
            const struct rlimit small = {64, old.rlim_max};
            const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
            QCOMPARE(::setrlimit(RLIMIT_FSIZE, &small), 0);
            outcome = formCreate(displayed);
            ::setrlimit(RLIMIT_FSIZE, &old);
            std::signal(SIGXFSZ, oldHandler);
        }
        QCOMPARE(Tmp::name(outcome), Tmp::name(Tmp::Message));
        QCOMPARE(FileReading::content(path), planted);
        // Had the user gone on, as from an error report:
        m_form->state.SpracheAlt = m_form->state.Sprache = "de";
        clickLR(displayed);
        // Nothing but the background permission step of the script written
        // anew.
        QTRY_VERIFY2(konsole.onlyPermissionSteps(), konsole.calls().join('\n').constData());
        QCOMPARE(FileReading::content(path), m_program.content);
    }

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
