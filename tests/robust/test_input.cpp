// Befehlstafel against bad input: huge and binary command scripts, locale
// values that are no UTF-8 or very long, and package names that are huge or
// try to run something through the command script.
#include "mainwindow.h"
#include "helpwindow.h"
#include "commandscript.h"
#include "fakedialogs.h"
#include "helptexts.h"
#include "standin.h"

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

constexpr char Pfad[] = "/tmp/PiSi-Skript.sh";
constexpr char Standins[] = "/tmp/standins";
constexpr char Terminal[] = "/tmp/standins/terminal.out";
constexpr char Gefahr[] = "/tmp/pwned";

QByteArray lesen(const char *pfad)
{
    QFile datei(QString::fromLatin1(pfad));
    return datei.open(QIODevice::ReadOnly) ? datei.readAll() : QByteArray("<missing>");
}

void schreiben(const char *pfad, const QByteArray &inhalt)
{
    ::unlink(pfad);
    std::ofstream aus(pfad, std::ios::binary);
    aus.write(inhalt.constData(), inhalt.size());
    QVERIFY(aus.good());
}

QByteArray bytes(const std::string &s) { return QByteArray(s.data(), qsizetype(s.size())); }

// A field of /proc/self/status in KiB.
long statusKb(const char *feld)
{
    std::ifstream status("/proc/self/status");
    std::string zeile;
    const std::string name = std::string(feld) + ':';
    while (std::getline(status, zeile))
        if (zeile.starts_with(name))
            return std::stol(zeile.substr(name.size()));
    return -1;
}

// Runs CALL and returns how far the peak resident size rose above the
// resident size before it, in KiB, and the time it took.
struct Messung
{
    long kb;
    qint64 ms;
};
template <typename Call>
Messung messen(Call call)
{
    // Writing 5 resets the peak to the current size (Linux 4.0 and later).
    std::ofstream("/proc/self/clear_refs") << "5";
    const long vorher = statusKb("VmRSS");
    QElapsedTimer uhr;
    uhr.start();
    call();
    const qint64 ms = uhr.elapsed();
    return {statusKb("VmHWM") - vorher, ms};
}

} // namespace

class TestEingaben : public QObject
{
    Q_OBJECT

private:
    // Built in this order and torn down the other way, so PATH is restored.
    std::unique_ptr<StandIn> m_touch, m_pisi, m_sudo, m_konsole;
    std::unique_ptr<TFormBefehlstafel> m_form;
    std::unique_ptr<TFormInfo> m_info;
    QByteArray m_lang;

    // FormCreate as at program start.
    void starten()
    {
        m_form->state = {};
        FakeDialogs dialoge;
        m_form->FormCreate(m_form.get());
        QCOMPARE(dialoge.shown, QStringList{});
    }

    // The help text the window shows now.
    QStringList hilfe() const
    {
        QStringList zeilen;
        for (QTextBlock b = m_info->MemoHilfeLizenz->document()->begin(); b.isValid(); b = b.next())
            zeilen << b.text();
        return zeilen.mid(0, Hilfetexte::Hilfezeilen);
    }

    // The script runs of the terminal, without the permission steps.
    QList<QStringList> skriptLaeufe() const
    {
        QList<QStringList> laeufe;
        for (const QStringList &aufruf : m_konsole->calls())
            if (aufruf.value(0) == u"--noclose"_s)
                laeufe << aufruf;
        return laeufe;
    }

    void protokolleLeeren()
    {
        for (const auto *s : {m_touch.get(), m_pisi.get(), m_sudo.get(), m_konsole.get()})
            s->clear();
        ::unlink(Terminal);
        ::unlink(Gefahr);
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
                                     "'--noclose -e') shift 2; PATH=") + Standins + " \"$@\" </dev/null >>"
                              + Terminal + " 2>&1;;\nesac");
        m_form = std::make_unique<TFormBefehlstafel>();
        FormBefehlstafel = m_form.get();
        m_info = std::make_unique<TFormInfo>(m_form.get());
        FormInfo = m_info.get();
        // Puts the design text in, as the first showing would.
        m_info->FormActivate(m_info.get());
    }
    void init()
    {
        protokolleLeeren();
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

    // A hand-edited script of 100 MB and one with a 10 MB line: reading the
    // marker at start and at every help activation takes time in proportion
    // and no memory in proportion. The figures are printed, not judged.
    void grosseSkripte_data()
    {
        QTest::addColumn<QByteArray>("art");
        QTest::newRow("12 lines") << "klein"_ba;
        QTest::newRow("10 MB line") << "zeile"_ba;
        QTest::newRow("100 MB of lines") << "zeilen"_ba;
    }
    void grosseSkripte()
    {
        QFETCH(QByteArray, art);
        // The private /tmp is too small for these; it can grow where this
        // test may mount.
        if (::mount(nullptr, "/tmp", nullptr, MS_REMOUNT, "size=400m") != 0)
            QSKIP("cannot make /tmp large enough here");
        const char *const gross = "/tmp/gross";
        {
            std::ofstream aus(gross, std::ios::binary | std::ios::trunc);
            aus << Befehlsskript::text("de");
            if (art == "zeile") {
                aus << std::string(10 << 20, 'x');
            } else if (art == "zeilen") {
                const std::string zeile = "# " + std::string(77, '-') + '\n';
                for (std::size_t n = 0; n < (100u << 20) / zeile.size(); ++n)
                    aus << zeile;
            }
            aus << "# Sprache=nl\n";
            QVERIFY(aus.good());
        }
        struct Weg
        {
            const char *pfad;
            ~Weg() { ::unlink(pfad); }
        } weg{gross};
        const double mb = double(QFileInfo(QString::fromLatin1(gross)).size()) / (1 << 20);

        // Once with a small script first, so that what every start lays out
        // anyway is not counted.
        schreiben(Pfad, bytes(Befehlsskript::text("en")));
        starten();
        m_info->FormActivate(m_info.get());

        // A second name for the big file: FormCreate replaces the script.
        ::unlink(Pfad);
        QCOMPARE(::link(gross, Pfad), 0);
        const Messung start = messen([this] { starten(); });
        QCOMPARE(m_form->state.Sprache, "nl"s);
        QCOMPARE(lesen(Pfad), bytes(Befehlsskript::text("nl")));

        ::unlink(Pfad);
        QCOMPARE(::link(gross, Pfad), 0);
        m_info->HilfeSprache = "en";
        const Messung aktivierung = messen([this] { m_info->FormActivate(m_info.get()); });
        QCOMPARE(m_info->HilfeSprache, "nl"s);
        QCOMPARE(hilfe(), Hilfetexte::hilfe("nl"));

        qInfo("script of %.1f MB: FormCreate %lld ms, peak RSS +%ld KiB; FormActivate %lld ms, "
              "peak RSS +%ld KiB",
              mb, start.ms, start.kb, aktivierung.ms, aktivierung.kb);
        QVERIFY2(start.kb < 16 * 1024, "FormCreate needs memory in proportion to the script");
        QVERIFY2(aktivierung.kb < 16 * 1024, "FormActivate needs memory in proportion to the script");
    }

    // Binary bytes and NULs in a script: the marker after them is found. A
    // code that is not printable ASCII counts as no marker, so the
    // environment decides (LANG is German here) and the script written is
    // plain text again; the help window keeps "ge" for it.
    void binaer_data()
    {
        QTest::addColumn<QByteArray>("inhalt");
        QTest::addColumn<QByteArray>("code");
        QTest::addColumn<QByteArray>("help");

        QRandomGenerator zufall(4711);
        auto muell = [&zufall](int laenge) {
            QByteArray b(laenge, '\0');
            zufall.fillRange(reinterpret_cast<quint32 *>(b.data()), laenge / 4);
            return b;
        };
        QTest::newRow("garbage, NULs, marker with binary code, garbage")
            << muell(4096) + QByteArray("\0\0\0Sprache=\xfe\x01", 13) + muell(4096) << "de"_ba << "ge"_ba;
        QTest::newRow("NUL in the code") << "#!/bin/bash\n# Sprache=\0d\n"_ba << "de"_ba << "ge"_ba;
        QTest::newRow("two NULs after a marker for nl")
            << "Sprache=nl\n# 13.01.2010 - 60!   ><>   Sprache=\0\0\n"_ba << "nl"_ba << "nl"_ba;
        QTest::newRow("NULs before the marker, nl")
            << "\0\0\0\0Sprache=nl\n\0\0"_ba << "nl"_ba << "nl"_ba;
        QTest::newRow("garbage without a marker: the environment decides") << muell(8192) << "de"_ba << "ge"_ba;
    }
    void binaer()
    {
        QFETCH(QByteArray, inhalt);
        QFETCH(QByteArray, code);
        QFETCH(QByteArray, help);
        schreiben(Pfad, inhalt);
        starten();
        QCOMPARE(bytes(m_form->state.Sprache), code);
        QCOMPARE(lesen(Pfad), bytes(Befehlsskript::text(code.toStdString())));

        schreiben(Pfad, inhalt);
        const QStringList vorher = hilfe();
        m_info->FormActivate(m_info.get());
        QCOMPARE(bytes(m_info->HilfeSprache), help);
        const QStringList text = Hilfetexte::hilfe(help.toStdString());
        QCOMPARE(hilfe(), text.isEmpty() ? vorher : text);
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
        QTest::addColumn<QByteArray>("sprache");
        QTest::addColumn<bool>("startbar");
        const QByteArray weg;
        QTest::newRow("LANG 0xff 0xfe") << weg << weg << "\xff\xfe"_ba << "en"_ba << true;
        QTest::newRow("LC_MESSAGES 0xff before LANG nl") << weg << "\xff"_ba << "nl_NL"_ba << "en"_ba << true;
        QTest::newRow("LC_ALL de and 1 MB more") << "de" + QByteArray(1 << 20, 'x') << weg << "nl"_ba
                                                << "de"_ba << false;
        QTest::newRow("LC_ALL 1 MB of 0xff") << QByteArray(1 << 20, '\xff') << weg << "de"_ba << "en"_ba
                                            << false;
    }
    void locale()
    {
        QFETCH(QByteArray, lcAll);
        QFETCH(QByteArray, lcMessages);
        QFETCH(QByteArray, lang);
        QFETCH(QByteArray, sprache);
        QFETCH(bool, startbar);
        ::unlink(Pfad);
        qunsetenv("LANG");
        const std::pair<const char *, QByteArray> werte[] = {
            {"LC_ALL", lcAll}, {"LC_MESSAGES", lcMessages}, {"LANG", lang}};
        for (const auto &[name, wert] : werte)
            if (!wert.isNull())
                qputenv(name, wert);

        starten();
        QCOMPARE(bytes(m_form->state.Sprache), sprache);
        QCOMPARE(lesen(Pfad), bytes(Befehlsskript::text(sprache.toStdString())));
        struct stat s{};
        QCOMPARE(::stat(Pfad, &s), 0);
        QCOMPARE(s.st_mode & 07777, mode_t(0755));

        FakeDialogs dialoge;
        m_form->BitBtnLI->click();
        QCOMPARE(dialoge.shown, QStringList{});
        const QList<QStringList> laeufe = skriptLaeufe();
        if (startbar) {
            QCOMPARE(laeufe, (QList<QStringList>{{u"--noclose"_s, u"-e"_s, u"/tmp/./PiSi-Skript.sh"_s, u"0"_s, u"li"_s}}));
            QCOMPARE(m_pisi->calls(), QList<QStringList>{{u"li"_s}});
        } else {
            QCOMPARE(laeufe, QList<QStringList>{});
            QTest::qWait(200); // the permission step would have shown by now
            QCOMPARE(m_konsole->calls(), QList<QStringList>{});
        }
    }

    // Package names that try to run a command: nothing but pisi runs, with
    // the words the launcher's splitting and then the script's unquoted
    // expansion give. The terminal runs the real command script with bash.
    void paketnamen_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("knopf");
        QTest::addColumn<QStringList>("argumente"); // of the script, after the subcommand
        QTest::addColumn<QStringList>("pisi");      // after the subcommand

        const QString it = u"BitBtnIT"_s, sr = u"BitBtnSR"_s;
        const auto zeile = [](const char *name, const QString &text, const QString &knopf,
                              const QStringList &argumente, const QStringList &pisi) {
            QTest::newRow(name) << text << knopf << argumente << pisi;
        };
        zeile("command substitution", u"$(touch /tmp/pwned)"_s, it, {u"$(touch"_s, u"/tmp/pwned)"_s},
              {u"$(touch"_s, u"/tmp/pwned)"_s});
        zeile("backquotes", u"`touch /tmp/pwned`"_s, sr, {u"`touch"_s, u"/tmp/pwned`"_s},
              {u"`touch"_s, u"/tmp/pwned`"_s});
        zeile("substitution without blanks", u"$(touch${IFS}/tmp/pwned)"_s, it,
              {u"$(touch${IFS}/tmp/pwned)"_s}, {u"$(touch${IFS}/tmp/pwned)"_s});
        zeile("semicolon", u"mc;touch /tmp/pwned"_s, sr, {u"mc;touch"_s, u"/tmp/pwned"_s},
              {u"mc;touch"_s, u"/tmp/pwned"_s});
        zeile("pipe", u"mc|touch /tmp/pwned"_s, it, {u"mc|touch"_s, u"/tmp/pwned"_s},
              {u"mc|touch"_s, u"/tmp/pwned"_s});
        zeile("and", u"mc&&touch /tmp/pwned"_s, sr, {u"mc&&touch"_s, u"/tmp/pwned"_s},
              {u"mc&&touch"_s, u"/tmp/pwned"_s});
        zeile("redirection", u"mc > /tmp/pwned"_s, sr, {u"mc"_s, u">"_s, u"/tmp/pwned"_s}, {u"mc"_s, u">"_s});
        // Outer quotes go in the launcher; the script splits the word again.
        zeile("single-quoted command", u"'mc;touch /tmp/pwned'"_s, it, {u"mc;touch /tmp/pwned"_s},
              {u"mc;touch"_s, u"/tmp/pwned"_s});
        zeile("double-quoted substitution", u"\"$(touch /tmp/pwned)\""_s, sr, {u"$(touch /tmp/pwned)"_s},
              {u"$(touch"_s, u"/tmp/pwned)"_s});
        zeile("quotes inside a word", u"a\"b c\"d"_s, sr, {u"a\"b c\"d"_s}, {u"a\"b"_s, u"c\"d"_s});
        zeile("variable", u"$HOME$PATH"_s, it, {u"$HOME$PATH"_s}, {u"$HOME$PATH"_s});
        // A line feed separates words in the launcher, a tab only in bash.
        zeile("newline", u"mc\ntouch /tmp/pwned"_s, sr, {u"mc"_s, u"touch"_s, u"/tmp/pwned"_s},
              {u"mc"_s, u"touch"_s});
        zeile("tabs", u"mc\ttouch\t/tmp/pwned"_s, it, {u"mc\ttouch\t/tmp/pwned"_s},
              {u"mc"_s, u"touch"_s, u"/tmp/pwned"_s});
    }
    void paketnamen()
    {
        QFETCH(QString, name);
        QFETCH(QString, knopf);
        QFETCH(QStringList, argumente);
        QFETCH(QStringList, pisi);
        schreiben(Pfad, bytes(Befehlsskript::text("de")));
        starten();
        protokolleLeeren();

        FakeDialogs dialoge;
        m_form->EditPaketName->setText(name);
        m_form->findChild<QPushButton *>(knopf)->click();

        const bool alsRoot = knopf == u"BitBtnIT"_s;
        const QStringList befehl = {alsRoot ? u"1"_s : u"0"_s, alsRoot ? u"it"_s : u"sr"_s};
        QCOMPARE(dialoge.shown, QStringList{});
        const QList<QStringList> lauf = {QStringList{u"--noclose"_s, u"-e"_s, u"/tmp/./PiSi-Skript.sh"_s}
                                         + befehl + argumente};
        QCOMPARE(skriptLaeufe(), lauf);
        QCOMPARE(m_pisi->calls(), QList<QStringList>{befehl.mid(1) + pisi});
        const QList<QStringList> sudo = {QStringList{u"pisi"_s} + befehl.mid(1) + pisi};
        QCOMPARE(m_sudo->calls(), alsRoot ? sudo : QList<QStringList>{});
        QCOMPARE(m_touch->calls(), QList<QStringList>{});
        QVERIFY(!QFile::exists(QString::fromLatin1(Gefahr)));
        // Only the script's own lines: no command of another name was tried.
        QCOMPARE(lesen(Terminal), "Start PiSi-Skript - Bitte haben Sie etwas Geduld!\nEnde PiSi-Skript   ><>\n"_ba);
    }

    // Huge names and dates. The field, like any Qt line edit, keeps at most
    // 32767 characters, so a name of 1 MB put into it runs cut to that. An
    // answer of 1 MB from a prompt is one argument beyond what execve takes
    // (128 KiB): the terminal cannot be started and the command ends
    // silently; 100 KB still run.
    void riesig_data()
    {
        QTest::addColumn<QString>("knopf");
        QTest::addColumn<bool>("insFeld");   // typed into the field, else the prompt's answer
        QTest::addColumn<int>("laenge");
        QTest::addColumn<int>("laeuftMit");  // length of the word pisi gets; 0: nothing runs
        QTest::newRow("1 MB name in the field") << u"BitBtnSR"_s << true << (1 << 20) << 32767;
        QTest::newRow("100 KB name from the prompt") << u"BitBtnSR"_s << false << 100'000 << 100'000;
        QTest::newRow("1 MB name from the prompt") << u"BitBtnSR"_s << false << (1 << 20) << 0;
        QTest::newRow("1 MB date") << u"BitBtnLN"_s << false << (1 << 20) << 0;
    }
    void riesig()
    {
        QFETCH(QString, knopf);
        QFETCH(bool, insFeld);
        QFETCH(int, laenge);
        QFETCH(int, laeuftMit);
        schreiben(Pfad, bytes(Befehlsskript::text("de")));
        starten();
        protokolleLeeren();

        FakeDialogs dialoge;
        const QString text(laenge, u'7');
        m_form->EditPaketName->setText(insFeld ? text : QString());
        if (!insFeld)
            dialoge.inputAnswers << text;
        m_form->findChild<QPushButton *>(knopf)->click();

        QCOMPARE(dialoge.shown.size(), insFeld ? 0 : 1);
        QVERIFY(dialoge.inputAnswers.isEmpty());
        const bool datum = knopf == u"BitBtnLN"_s;
        if (laeuftMit > 0) {
            const QString wort = text.left(laeuftMit);
            QCOMPARE(m_pisi->calls(), (QList<QStringList>{{u"sr"_s, wort}}));
            QCOMPARE(m_form->state.PaketName, wort);
        } else {
            QCOMPARE(skriptLaeufe(), QList<QStringList>{});
            QCOMPARE(m_pisi->calls(), QList<QStringList>{});
            QVERIFY(!QFile::exists(QString::fromLatin1(Terminal)));
            QCOMPARE(datum ? m_form->state.Befehl.size() : m_form->state.PaketName.size(), laenge + (datum ? 5 : 0));
        }
        qInfo("%d characters: %s", laenge,
              laeuftMit > 0 ? qPrintable(u"pisi ran with a word of %1 characters"_s.arg(laeuftMit))
                            : "nothing ran, nothing was shown");
    }
};

QTEST_MAIN(TestEingaben)
#include "test_input.moc"
