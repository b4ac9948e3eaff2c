#include "scriptfiles.h"
#include "startscript.h"

#include <QCoreApplication>
#include <QDir>
#include <QRegularExpression>
#include <QTest>

#include <spawn.h>
#include <sys/wait.h>
#include <vector>

extern char **environ;

using namespace Qt::Literals::StringLiterals;

namespace {

// Where the stand-in program writes the path it was started by.
constexpr char Aufzeichnung[] = "/tmp/rs-gestartet-als";

QByteArray b(const std::string &text) { return QByteArray::fromStdString(text); }

// The lines of TEXT; a last line without its line feed is marked.
QByteArrayList zeilen(const std::string &text)
{
    QByteArrayList ergebnis = b(text).split('\n');
    if (ergebnis.takeLast() != "")
        ergebnis.append("<ohne Zeilenende>");
    return ergebnis;
}

// Runs ARGV with raw bytes and returns its exit status.
int ausfuehren(std::vector<std::string> argv)
{
    std::vector<char *> zeiger;
    for (std::string &wort : argv)
        zeiger.push_back(wort.data());
    zeiger.push_back(nullptr);
    pid_t pid;
    if (::posix_spawnp(&pid, zeiger[0], nullptr, nullptr, zeiger.data(), environ) != 0)
        return -1;
    int status = 0;
    ::waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// A folder ORDNER holding an executable Befehlstafel that records "$0".
void programmAnlegen(const std::string &ordner)
{
    QCOMPARE(ausfuehren({"mkdir", "-p", "--", ordner}), 0);
    Dateien::anlegen(ordner + "Befehlstafel",
                     std::string("#!/bin/sh\nprintf '%s' \"$0\" > ") + Aufzeichnung + "\n", 0755);
}

} // namespace

class TestStartskript : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init() { ::unlink(Aufzeichnung); }

    void festeZeilen()
    {
        const QByteArrayList z = zeilen(Startskript::text("/opt/befta/"));
        QCOMPARE(z.size(), 11);
        QCOMPARE(z[0], "#!/bin/bash");
        // Line 2 is a dedication naming a date.
        QVERIFY2(QRegularExpression(u"^# \\S.*\\b\\d{1,2}\\.\\d{1,2}\\.\\d{4}\\b"_s)
                     .match(QString::fromUtf8(z[1]))
                     .hasMatch(),
                 z[1].constData());
        const QByteArrayList erwartet = {
            "clear",
            "ExecAsRoot=/usr/lib/kde4/libexec/kdesu",
            "if [ \"$(id -u)\" != \"0\" ]; then",
            "echo \"Start des Programmes mit root-Rechten!\"",
            "exec $ExecAsRoot \"sh $(readlink -f $0)\"",
            "exit 0",
            "fi",
            "exec '/opt/befta/Befehlstafel'",
            "exit 0",
        };
        QCOMPARE(z.mid(2), erwartet);
        QCOMPARE(z[3], "ExecAsRoot=" + QByteArray(Startskript::KdesuPath));
        // No folder known: the shell looks the program up in PATH.
        QCOMPARE(zeilen(Startskript::text("")).value(9), "exec 'Befehlstafel'");
    }

    // Line 10 quotes the folder so that bash takes every byte literally.
    void zeile10_data()
    {
        QTest::addColumn<QByteArray>("name");
        QTest::addColumn<QByteArray>("zeile");
        const auto row = [](const char *tag, QByteArray name, QByteArray zeile) {
            QTest::newRow(tag) << name << zeile;
        };
        row("Blank", "zwei Worte", "exec '/tmp/rs/zwei Worte/Befehlstafel'");
        row("einfache Anfuehrung", "'a''b'", "exec '/tmp/rs/'\\''a'\\'''\\''b'\\''/Befehlstafel'");
        row("doppelte Anfuehrung", "\"x\"", "exec '/tmp/rs/\"x\"/Befehlstafel'");
        row("Variable", "$HOME", "exec '/tmp/rs/$HOME/Befehlstafel'");
        row("Befehlsersetzung", "`id`$(id)", "exec '/tmp/rs/`id`$(id)/Befehlstafel'");
        row("Stern", "*", "exec '/tmp/rs/*/Befehlstafel'");
        row("Zeilenwechsel", "a\nb", "exec '/tmp/rs/a\nb/Befehlstafel'");
        row("Rueckstrich", "a\\'b\\", "exec '/tmp/rs/a\\'\\''b\\/Befehlstafel'");
        row("UTF-8", "Gr\xc3\xbc\xc3\x9f Gott", "exec '/tmp/rs/Gr\xc3\xbc\xc3\x9f Gott/Befehlstafel'");
        row("kein UTF-8", "\xff\xfe\x80", "exec '/tmp/rs/\xff\xfe\x80/Befehlstafel'");
        row("Blank am Ende", "ende ", "exec '/tmp/rs/ende /Befehlstafel'");
    }

    void zeile10()
    {
        QFETCH(QByteArray, name);
        QFETCH(QByteArray, zeile);
        const std::string ordner = "/tmp/rs/" + name.toStdString() + "/";
        const std::string text = Startskript::text(ordner);
        const std::string erwartet = zeile.toStdString() + "\nexit 0\n";
        QVERIFY(text.size() > erwartet.size());
        QCOMPARE(b(text.substr(text.size() - erwartet.size())), b(erwartet));

        programmAnlegen(ordner);
        if (QTest::currentTestFailed())
            return;
        QCOMPARE(ausfuehren({"bash", "-c", zeile.toStdString()}), 0);
        QCOMPARE(Dateien::lesen(Aufzeichnung), b(ordner + "Befehlstafel"));
    }

    // The whole script: as root it starts the program directly; as a user it
    // must not start it without kdesu.
    void ganzesSkript()
    {
        if (::geteuid() != 0 && ::access("/usr/lib/kde4/libexec/kdesu", F_OK) == 0)
            QSKIP("a kdesu is installed; only the whole-program runs test the user path");
        const std::string ordner = "/tmp/rs-ganz/ein 'Ordner' $(id)/";
        programmAnlegen(ordner);
        Dateien::anlegen("/tmp/rs-ganz/skript.sh", Startskript::text(ordner), 0755);
        if (QTest::currentTestFailed())
            return;
        const int status = ausfuehren({"bash", "/tmp/rs-ganz/skript.sh"});
        if (::geteuid() == 0) {
            QCOMPARE(status, 0);
            QCOMPARE(Dateien::lesen(Aufzeichnung), b(ordner + "Befehlstafel"));
        } else {
            QVERIFY(status != 0);
            QCOMPARE(Dateien::lesen(Aufzeichnung), "<fehlt>");
        }
    }

    // The message names both packages and a link command that a shell reads
    // back as the adapter beside the programs, whatever the folder holds.
    void kdesuMissingMessage_data()
    {
        QTest::addColumn<QByteArray>("ordner");
        QTest::addColumn<QByteArray>("wort");
        QTest::newRow("installed") << QByteArray("/usr/libexec/befehlstafel/")
                                   << QByteArray("/usr/libexec/befehlstafel/kdesu/kdesu");
        QTest::newRow("shell characters") << QByteArray("/opt/a b/'c'/$(id)/")
                                          << QByteArray("'/opt/a b/'\\''c'\\''/$(id)/kdesu/kdesu'");
    }

    void kdesuMissingMessage()
    {
        QFETCH(QByteArray, ordner);
        QFETCH(QByteArray, wort);
        const QByteArray text = b(Startskript::kdesuMissingMessage(ordner.toStdString()));
        for (const QByteArray &teil : {QByteArray("/usr/lib/kde4/libexec/kdesu"), QByteArray("kde-cli-tools"),
                                        QByteArray("package pkexec"), QByteArray("Paket pkexec"),
                                        QByteArray("    sudo mkdir -p /usr/lib/kde4/libexec\n")})
            QVERIFY2(text.contains(teil), teil.constData());
        const QByteArray zeile = "    sudo ln -sf " + wort + " /usr/lib/kde4/libexec/kdesu\n";
        QCOMPARE(text.count(zeile), 2);
        // What the shell makes of the word.
        QCOMPARE(ausfuehren({"bash", "-c", "[ \"$1\" = " + wort.toStdString() + " ]", "-",
                             ordner.toStdString() + "kdesu/kdesu"}),
                 0);
    }
};

QTEST_GUILESS_MAIN(TestStartskript)
#include "test_startscript.moc"
