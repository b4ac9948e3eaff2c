// SPDX-FileCopyrightText: 2026 The Befehlstafel authors
// SPDX-License-Identifier: GPL-3.0-or-later

// Befehlstafel against bad input: huge and binary command scripts, locale
// values that are no UTF-8 or very long, and package names that are huge or
// try to run something through the command script.
#include "commandscript.h"
#include "fakedialogs.h"
#include "filereading.h"
#include "helpwindow.h"
#include "mainwindow.h"
#include "standin.h"
#include "texts/help.h"

#include <QElapsedTimer>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRandomGenerator>
#include <QTextBlock>
#include <QtTest>

#include <fstream>
#include <memory>

#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace Qt::Literals::StringLiterals;
using namespace std::string_literals;

namespace {

constexpr char Path[] = "/tmp/PiSi-Skript.sh";
constexpr char StandInDir[] = "/tmp/standins";
constexpr char Terminal[] = "/tmp/standins/terminal.out";
constexpr char Danger[] = "/tmp/pwned";

void writeTo(const char *path, const QByteArray &content)
{
    ::unlink(path);
    std::ofstream out(path, std::ios::binary);
    out.write(content.constData(), content.size());
    QVERIFY(out.good());
}

QByteArray bytes(const std::string &s) { return QByteArray(s.data(), qsizetype(s.size())); }

// A field of /proc/self/status in KiB.
long statusKb(const char *field)
{
    std::ifstream status("/proc/self/status");
    std::string line;
    const std::string name = std::string(field) + ':';
    while (std::getline(status, line))
        if (line.starts_with(name))
            return std::stol(line.substr(name.size()));
    return -1;
}

// Runs CALL and returns how far the peak resident size rose above the
// resident size before it, in KiB, and the time it took.
struct Measurement
{
    long kb;
    qint64 ms;
};
template <typename Call>
Measurement measure(Call call)
{
    // Writing 5 resets the peak to the current size (Linux 4.0 and later).
    std::ofstream("/proc/self/clear_refs") << "5";
    const long before = statusKb("VmRSS");
    QElapsedTimer stopwatch;
    stopwatch.start();
    call();
    const qint64 ms = stopwatch.elapsed();
    return {statusKb("VmHWM") - before, ms};
}

} // namespace

class TestInput : public QObject
{
    Q_OBJECT

private:
    // Built in this order and torn down the other way, so PATH is restored.
    std::unique_ptr<StandIn> m_touch, m_pisi, m_sudo, m_konsole;
    std::unique_ptr<TFormBefehlstafel> m_form;
    std::unique_ptr<TFormInfo> m_info;
    QByteArray m_lang;

    // FormCreate as at program start.
    void startProgram()
    {
        m_form->state = {};
        FakeDialogs fakeDialogs;
        m_form->FormCreate(m_form.get());
        QCOMPARE(fakeDialogs.shown, QStringList{});
    }

    // The help text the window shows now.
    QStringList shownHelp() const
    {
        QStringList lines;
        for (QTextBlock b = m_info->MemoHilfeLizenz->document()->begin(); b.isValid(); b = b.next())
            lines << b.text();
        return lines.mid(0, Befehlstafel::Texts::HelpLines);
    }

    // The script runs of the terminal, without the permission steps.
    QList<QStringList> scriptRuns() const
    {
        QList<QStringList> runs;
        for (const QStringList &call : m_konsole->calls())
            if (call.value(0) == u"--noclose"_s)
                runs << call;
        return runs;
    }

    void clearLogs()
    {
        for (const auto *s : {m_touch.get(), m_pisi.get(), m_sudo.get(), m_konsole.get()})
            s->clear();
        ::unlink(Terminal);
        ::unlink(Danger);
    }

private Q_SLOTS:
    void initTestCase()
    {
        m_lang = qgetenv("LANG");
        qunsetenv("LC_ALL");
        qunsetenv("LC_MESSAGES");
        qputenv("LANG", "de_DE.UTF-8");
        // Anything the command script starts is a stand-in from this folder
        // (the terminal runs it with nothing else on PATH), and touch is one
        // too, so that a command smuggled in through a package name shows.
        m_touch = std::make_unique<StandIn>(u"touch"_s);
        m_pisi = std::make_unique<StandIn>(u"pisi"_s);
        m_sudo = std::make_unique<StandIn>(u"sudo"_s, "exec \"$@\"");
        m_konsole = std::make_unique<StandIn>(
            u"konsole"_s, QByteArray("case \"$1 $2\" in\n"
                                     "'--background-mode -e') shift 2; exec \"$@\";;\n"
                                     "'--noclose -e') shift 2; PATH=")
                              + StandInDir + " \"$@\" </dev/null >>" + Terminal + " 2>&1;;\nesac");
        m_form = std::make_unique<TFormBefehlstafel>();
        FormBefehlstafel = m_form.get();
        m_info = std::make_unique<TFormInfo>(m_form.get());
        FormInfo = m_info.get();
        // Puts the design text in, as the first showing would.
        m_info->FormActivate(m_info.get());
    }
    void init()
    {
        clearLogs();
        m_info->HilfeSprache = "ge";
        m_info->HilfeStatus = "ge";
        qunsetenv("LC_ALL");
        qunsetenv("LC_MESSAGES");
        qputenv("LANG", "de_DE.UTF-8");
    }
    void cleanupTestCase()
    {
        FormInfo = nullptr;
        FormBefehlstafel = nullptr;
        m_info.reset();
        m_form.reset();
        m_konsole.reset();
        m_sudo.reset();
        m_pisi.reset();
        m_touch.reset();
        qputenv("LANG", m_lang);
    }

    // A hand-edited script of 100 MB and one with a 10 MB line: only the
    // first 64 KiB are read, at start and at every help activation, so the
    // marker at their end does not count: the environment decides (LANG is
    // German here) and the help window keeps its language. No memory in
    // proportion. The figures are printed, not judged.
    void bigScripts_data()
    {
        QTest::addColumn<QByteArray>("kind");
        QTest::addColumn<QByteArray>("languageCode");
        QTest::addColumn<QByteArray>("helpCode");
        QTest::newRow("12 lines") << QByteArray("klein") << QByteArray("nl") << QByteArray("nl");
        QTest::newRow("10 MB line") << QByteArray("zeile") << QByteArray("de") << QByteArray("en");
        QTest::newRow("100 MB of lines")
            << QByteArray("zeilen") << QByteArray("de") << QByteArray("en");
    }
    void bigScripts()
    {
        QFETCH(QByteArray, kind);
        QFETCH(QByteArray, languageCode);
        QFETCH(QByteArray, helpCode);
        const std::string language = languageCode.toStdString();
        const std::string help = helpCode.toStdString();
        // The private /tmp is too small for these; it can grow where this
        // test may mount.
        if (::mount(nullptr, "/tmp", nullptr, MS_REMOUNT, "size=400m") != 0)
            QSKIP("cannot make /tmp large enough here");
        const char *const big = "/tmp/gross";
        {
            std::ofstream out(big, std::ios::binary | std::ios::trunc);
            out << Befehlstafel::Befehlsskript::text("de");
            if (kind == "zeile") {
                out << std::string(10 << 20, 'x');
            } else if (kind == "zeilen") {
                const std::string line = "# " + std::string(77, '-') + '\n';
                for (std::size_t n = 0; n < (100u << 20) / line.size(); ++n)
                    out << line;
            }
            out << "# Sprache=nl\n";
            QVERIFY(out.good());
        }
        struct Remover
        {
            const char *path;
            ~Remover() { ::unlink(path); }
        } remover{big};
        const double mb = double(QFileInfo(QString::fromLatin1(big)).size()) / (1 << 20);

        // Once with a small script first, so that what every start lays out
        // anyway is not counted.
        writeTo(Path, bytes(Befehlstafel::Befehlsskript::text("en")));
        startProgram();
        m_info->FormActivate(m_info.get());

        // A second name for the big file: FormCreate replaces the script.
        ::unlink(Path);
        QCOMPARE(::link(big, Path), 0);
        const Measurement start = measure([this] { startProgram(); });
        QCOMPARE(m_form->state.Sprache, language);
        QCOMPARE(FileReading::content(Path), bytes(Befehlstafel::Befehlsskript::text(language)));

        ::unlink(Path);
        QCOMPARE(::link(big, Path), 0);
        m_info->HilfeSprache = "en";
        const Measurement activation = measure([this] { m_info->FormActivate(m_info.get()); });
        QCOMPARE(m_info->HilfeSprache, help);
        QCOMPARE(shownHelp(), Befehlstafel::Texts::help(help));

        qInfo("script of %.1f MB: FormCreate %lld ms, peak RSS +%ld KiB; FormActivate %lld ms, "
              "peak RSS +%ld KiB",
              mb, start.ms, start.kb, activation.ms, activation.kb);
        QVERIFY2(start.kb < 16 * 1024, "FormCreate needs memory in proportion to the script");
        QVERIFY2(activation.kb < 16 * 1024,
                 "FormActivate needs memory in proportion to the script");
    }

    // Binary bytes and NULs in a script: the marker after them is found. A
    // code that is not printable ASCII counts as no marker, so the
    // environment decides (LANG is German here) and the script written is
    // plain text again; the help window keeps "ge" for it.
    void binary_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QByteArray>("code");
        QTest::addColumn<QByteArray>("help");

        QRandomGenerator random(4711);
        auto garbage = [&random](int length) {
            QByteArray b(length, '\0');
            random.fillRange(reinterpret_cast<quint32 *>(b.data()), length / 4);
            return b;
        };
        QTest::newRow("garbage, NULs, marker with binary code, garbage")
            << garbage(4096) + QByteArray("\0\0\0Sprache=\xfe\x01", 13) + garbage(4096) << "de"_ba
            << "ge"_ba;
        QTest::newRow("NUL in the code") << "#!/bin/bash\n# Sprache=\0d\n"_ba
                                         << "de"_ba
                                         << "ge"_ba;
        QTest::newRow("two NULs after a marker for nl")
            << "Sprache=nl\n# 13.01.2010 - 60!   ><>   Sprache=\0\0\n"_ba
            << "nl"_ba
            << "nl"_ba;
        QTest::newRow("NULs before the marker, nl") << "\0\0\0\0Sprache=nl\n\0\0"_ba
                                                    << "nl"_ba
                                                    << "nl"_ba;
        QTest::newRow("garbage without a marker: the environment decides")
            << garbage(8192) << "de"_ba
            << "ge"_ba;
    }
    void binary()
    {
        QFETCH(QByteArray, content);
        QFETCH(QByteArray, code);
        QFETCH(QByteArray, help);
        writeTo(Path, content);
        startProgram();
        QCOMPARE(bytes(m_form->state.Sprache), code);
        QCOMPARE(FileReading::content(Path),
                 bytes(Befehlstafel::Befehlsskript::text(code.toStdString())));

        writeTo(Path, content);
        const QStringList before = shownHelp();
        m_info->FormActivate(m_info.get());
        QCOMPARE(bytes(m_info->HilfeSprache), help);
        const QStringList text = Befehlstafel::Texts::help(help.toStdString());
        QCOMPARE(shownHelp(), text.isEmpty() ? before : text);
    }

    // Locale values that are no UTF-8, or of 1 MB: the first two bytes
    // decide as always. A value of 1 MB is more than execve takes, so no
    // outside program can be started any more: the permission step and the
    // commands end silently (the script is executable all the same).
    void locale_data()
    {
        QTest::addColumn<QByteArray>("lcAll");
        QTest::addColumn<QByteArray>("lcMessages");
        QTest::addColumn<QByteArray>("lang");
        QTest::addColumn<QByteArray>("language");
        QTest::addColumn<bool>("startable");
        const QByteArray remover;
        QTest::newRow("LANG 0xff 0xfe") << remover << remover << "\xff\xfe"_ba
                                        << "en"_ba << true;
        QTest::newRow("LC_MESSAGES 0xff before LANG nl") << remover << "\xff"_ba
                                                         << "nl_NL"_ba
                                                         << "en"_ba << true;
        QTest::newRow("LC_ALL de and 1 MB more")
            << "de" + QByteArray(1 << 20, 'x') << remover << "nl"_ba
            << "de"_ba << false;
        QTest::newRow("LC_ALL 1 MB of 0xff") << QByteArray(1 << 20, '\xff') << remover << "de"_ba
                                             << "en"_ba << false;
    }
    void locale()
    {
        QFETCH(QByteArray, lcAll);
        QFETCH(QByteArray, lcMessages);
        QFETCH(QByteArray, lang);
        QFETCH(QByteArray, language);
        QFETCH(bool, startable);
        ::unlink(Path);
        qunsetenv("LANG");
        const std::pair<const char *, QByteArray> values[] = {
            {"LC_ALL", lcAll}, {"LC_MESSAGES", lcMessages}, {"LANG", lang}};
        for (const auto &[name, value] : values)
            if (!value.isNull())
                qputenv(name, value);

        startProgram();
        QCOMPARE(bytes(m_form->state.Sprache), language);
        QCOMPARE(FileReading::content(Path),
                 bytes(Befehlstafel::Befehlsskript::text(language.toStdString())));
        struct stat s = {};
        QCOMPARE(::stat(Path, &s), 0);
        QCOMPARE(s.st_mode & 07777, mode_t(0755));

        FakeDialogs fakeDialogs;
        m_form->BitBtnLI->click();
        QCOMPARE(fakeDialogs.shown, QStringList{});
        const QList<QStringList> runs = scriptRuns();
        if (startable) {
            QCOMPARE(runs, (QList<QStringList>{{u"--noclose"_s, u"-e"_s, u"/tmp/./PiSi-Skript.sh"_s,
                                                u"0"_s, u"li"_s}}));
            QCOMPARE(m_pisi->calls(), QList<QStringList>{{u"li"_s}});
        } else {
            QCOMPARE(runs, QList<QStringList>{});
            QTest::qWait(200); // the permission step would have shown by now
            QCOMPARE(m_konsole->calls(), QList<QStringList>{});
        }
    }

    // Package names that try to run a command: nothing but pisi runs, with
    // the words the launcher's splitting and then the script's unquoted
    // expansion give. The terminal runs the real command script with bash.
    void packageNames_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("button");
        QTest::addColumn<QStringList>("arguments"); // of the script, after the subcommand
        QTest::addColumn<QStringList>("pisi");      // after the subcommand

        const QString it = u"BitBtnIT"_s, sr = u"BitBtnSR"_s;
        const auto line = [](const char *name, const QString &text, const QString &button,
                             const QStringList &arguments, const QStringList &pisi) {
            QTest::newRow(name) << text << button << arguments << pisi;
        };
        line("command substitution", u"$(touch /tmp/pwned)"_s, it, {u"$(touch"_s, u"/tmp/pwned)"_s},
             {u"$(touch"_s, u"/tmp/pwned)"_s});
        line("backquotes", u"`touch /tmp/pwned`"_s, sr, {u"`touch"_s, u"/tmp/pwned`"_s},
             {u"`touch"_s, u"/tmp/pwned`"_s});
        line("substitution without blanks", u"$(touch${IFS}/tmp/pwned)"_s, it,
             {u"$(touch${IFS}/tmp/pwned)"_s}, {u"$(touch${IFS}/tmp/pwned)"_s});
        line("semicolon", u"mc;touch /tmp/pwned"_s, sr, {u"mc;touch"_s, u"/tmp/pwned"_s},
             {u"mc;touch"_s, u"/tmp/pwned"_s});
        line("pipe", u"mc|touch /tmp/pwned"_s, it, {u"mc|touch"_s, u"/tmp/pwned"_s},
             {u"mc|touch"_s, u"/tmp/pwned"_s});
        line("and", u"mc&&touch /tmp/pwned"_s, sr, {u"mc&&touch"_s, u"/tmp/pwned"_s},
             {u"mc&&touch"_s, u"/tmp/pwned"_s});
        line("redirection", u"mc > /tmp/pwned"_s, sr, {u"mc"_s, u">"_s, u"/tmp/pwned"_s},
             {u"mc"_s, u">"_s});
        // Outer quotes go in the launcher; the script splits the word again.
        line("single-quoted command", u"'mc;touch /tmp/pwned'"_s, it, {u"mc;touch /tmp/pwned"_s},
             {u"mc;touch"_s, u"/tmp/pwned"_s});
        line("double-quoted substitution", u"\"$(touch /tmp/pwned)\""_s, sr,
             {u"$(touch /tmp/pwned)"_s}, {u"$(touch"_s, u"/tmp/pwned)"_s});
        line("quotes inside a word", u"a\"b c\"d"_s, sr, {u"a\"b c\"d"_s}, {u"a\"b"_s, u"c\"d"_s});
        line("variable", u"$HOME$PATH"_s, it, {u"$HOME$PATH"_s}, {u"$HOME$PATH"_s});
        // A line feed separates words in the launcher, a tab only in bash.
        line("newline", u"mc\ntouch /tmp/pwned"_s, sr, {u"mc"_s, u"touch"_s, u"/tmp/pwned"_s},
             {u"mc"_s, u"touch"_s});
        line("tabs", u"mc\ttouch\t/tmp/pwned"_s, it, {u"mc\ttouch\t/tmp/pwned"_s},
             {u"mc"_s, u"touch"_s, u"/tmp/pwned"_s});
    }
    void packageNames()
    {
        QFETCH(QString, name);
        QFETCH(QString, button);
        QFETCH(QStringList, arguments);
        QFETCH(QStringList, pisi);
        writeTo(Path, bytes(Befehlstafel::Befehlsskript::text("de")));
        startProgram();
        clearLogs();

        FakeDialogs fakeDialogs;
        m_form->EditPaketName->setText(name);
        m_form->findChild<QPushButton *>(button)->click();

        const bool asRoot = button == u"BitBtnIT"_s;
        const QStringList command = {asRoot ? u"1"_s : u"0"_s, asRoot ? u"it"_s : u"sr"_s};
        QCOMPARE(fakeDialogs.shown, QStringList{});
        const QList<QStringList> run = {
            QStringList{u"--noclose"_s, u"-e"_s, u"/tmp/./PiSi-Skript.sh"_s} + command + arguments};
        QCOMPARE(scriptRuns(), run);
        QCOMPARE(m_pisi->calls(), QList<QStringList>{command.mid(1) + pisi});
        const QList<QStringList> sudo = {QStringList{u"pisi"_s} + command.mid(1) + pisi};
        QCOMPARE(m_sudo->calls(), asRoot ? sudo : QList<QStringList>{});
        QCOMPARE(m_touch->calls(), QList<QStringList>{});
        QVERIFY(!QFile::exists(QString::fromLatin1(Danger)));
        // Only the script's own lines: no command of another name was tried.
        QCOMPARE(FileReading::content(Terminal),
                 "Start PiSi-Skript - Bitte haben Sie etwas Geduld!\nEnde PiSi-Skript   ><>\n"_ba);
    }

    // Huge names and dates. The field, like any Qt line edit, keeps at most
    // 32767 characters, so a name of 1 MB put into it runs cut to that. An
    // answer of 1 MB from a prompt is one argument beyond what execve takes
    // (128 KiB): the terminal cannot be started and the command ends
    // silently; 100 KB still run.
    void huge_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<bool>("intoField"); // typed into the field, else the prompt's answer
        QTest::addColumn<int>("length");
        QTest::addColumn<int>("runsWith"); // length of the word pisi gets; 0: nothing runs
        QTest::newRow("1 MB name in the field") << u"BitBtnSR"_s << true << (1 << 20) << 32767;
        QTest::newRow("100 KB name from the prompt")
            << u"BitBtnSR"_s << false << 100'000 << 100'000;
        QTest::newRow("1 MB name from the prompt") << u"BitBtnSR"_s << false << (1 << 20) << 0;
        QTest::newRow("1 MB date") << u"BitBtnLN"_s << false << (1 << 20) << 0;
    }
    void huge()
    {
        QFETCH(QString, button);
        QFETCH(bool, intoField);
        QFETCH(int, length);
        QFETCH(int, runsWith);
        writeTo(Path, bytes(Befehlstafel::Befehlsskript::text("de")));
        startProgram();
        clearLogs();

        FakeDialogs fakeDialogs;
        const QString text(length, u'7');
        m_form->EditPaketName->setText(intoField ? text : QString());
        if (!intoField)
            fakeDialogs.inputAnswers << text;
        m_form->findChild<QPushButton *>(button)->click();

        QCOMPARE(fakeDialogs.shown.size(), intoField ? 0 : 1);
        QVERIFY(fakeDialogs.inputAnswers.isEmpty());
        const bool date = button == u"BitBtnLN"_s;
        if (runsWith > 0) {
            const QString word = text.left(runsWith);
            QCOMPARE(m_pisi->calls(), (QList<QStringList>{{u"sr"_s, word}}));
            QCOMPARE(m_form->state.PaketName, word);
        } else {
            QCOMPARE(scriptRuns(), QList<QStringList>{});
            QCOMPARE(m_pisi->calls(), QList<QStringList>{});
            QVERIFY(!QFile::exists(QString::fromLatin1(Terminal)));
            QCOMPARE(date ? m_form->state.Befehl.size() : m_form->state.PaketName.size(),
                     length + (date ? 5 : 0));
        }
        qInfo("%d characters: %s", length,
              runsWith > 0 ? qPrintable(u"pisi ran with a word of %1 characters"_s.arg(runsWith))
                           : "nothing ran, nothing was shown");
    }
};

QTEST_MAIN(TestInput)
#include "test_input.moc"
