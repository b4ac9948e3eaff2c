// SPDX-FileCopyrightText: 2026 The Befehlstafel authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "scriptfiles.h"
#include "startscript.h"
#include "texts.h"
#include "uniquefd.h"

#include <QCoreApplication>
#include <QDir>
#include <QRegularExpression>
#include <QTest>

#include <fcntl.h>
#include <functional>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <utility>
#include <vector>

extern char **environ;

// The test links with lstat wrapped (see CMakeLists.txt), so that a row can
// swap the file between the check of the entry and its opening.
namespace {
std::function<void()> g_afterLstat;
} // namespace
extern "C" int __real_lstat(const char *path, struct stat *status);
extern "C" int __wrap_lstat(const char *path, struct stat *status)
{
    const int result = __real_lstat(path, status);
    if (const auto action = std::exchange(g_afterLstat, nullptr))
        action();
    return result;
}

using namespace Qt::Literals::StringLiterals;

namespace {

// Where the stand-in program writes the path it was started by.
constexpr char Recording[] = "/tmp/rs-gestartet-als";

QByteArray b(const std::string &text) { return QByteArray::fromStdString(text); }

// The lines of TEXT; a last line without its line feed is marked.
QByteArrayList lines(const std::string &text)
{
    QByteArrayList result = b(text).split('\n');
    if (result.takeLast() != "")
        result.append("<ohne Zeilenende>");
    return result;
}

// Runs ARGV with raw bytes and returns its exit status.
int execute(std::vector<std::string> argv)
{
    std::vector<char *> pointers;
    for (std::string &word : argv)
        pointers.push_back(word.data());
    pointers.push_back(nullptr);
    pid_t pid;
    if (::posix_spawnp(&pid, pointers[0], nullptr, nullptr, pointers.data(), environ) != 0)
        return -1;
    int status = 0;
    ::waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// A folder FOLDER holding an executable Befehlstafel that records "$0".
void createProgram(const std::string &folder)
{
    QCOMPARE(execute({"mkdir", "-p", "--", folder}), 0);
    Files::create(folder + "Befehlstafel",
                  std::string("#!/bin/sh\nprintf '%s' \"$0\" > ") + Recording + "\n", 0755);
}

} // namespace

class TestStartScript : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init() { ::unlink(Recording); }

    void fixedLines()
    {
        const QByteArrayList z = lines(Rootschleuse::Startskript::text("/opt/befta/"));
        QCOMPARE(z.size(), 11);
        QCOMPARE(z[0], "#!/bin/bash");
        // Line 2 is a dedication naming a date.
        QVERIFY2(QRegularExpression(u"^# \\S.*\\b\\d{1,2}\\.\\d{1,2}\\.\\d{4}\\b"_s)
                     .match(QString::fromUtf8(z[1]))
                     .hasMatch(),
                 z[1].constData());
        const QByteArrayList expected = {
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
        QCOMPARE(z.mid(2), expected);
        QCOMPARE(z[3], "ExecAsRoot=" + QByteArray(Rootschleuse::Startskript::KdesuPath));
        // No folder known: the shell looks the program up in PATH.
        QCOMPARE(lines(Rootschleuse::Startskript::text("")).value(9), "exec 'Befehlstafel'");
    }

    // Line 10 quotes the folder so that bash takes every byte literally.
    void line10_data()
    {
        QTest::addColumn<QByteArray>("name");
        QTest::addColumn<QByteArray>("line");
        const auto row = [](const char *tag, QByteArray name, QByteArray line) {
            QTest::newRow(tag) << name << line;
        };
        row("Blank", "zwei Worte", "exec '/tmp/rs/zwei Worte/Befehlstafel'");
        row("einfache Anfuehrung", "'a''b'", "exec '/tmp/rs/'\\''a'\\'''\\''b'\\''/Befehlstafel'");
        row("doppelte Anfuehrung", "\"x\"", "exec '/tmp/rs/\"x\"/Befehlstafel'");
        row("Variable", "$HOME", "exec '/tmp/rs/$HOME/Befehlstafel'");
        row("Befehlsersetzung", "`id`$(id)", "exec '/tmp/rs/`id`$(id)/Befehlstafel'");
        row("Stern", "*", "exec '/tmp/rs/*/Befehlstafel'");
        row("Zeilenwechsel", "a\nb", "exec '/tmp/rs/a\nb/Befehlstafel'");
        row("Rueckstrich", "a\\'b\\", "exec '/tmp/rs/a\\'\\''b\\/Befehlstafel'");
        row("UTF-8", "Gr\xc3\xbc\xc3\x9f Gott",
            "exec '/tmp/rs/Gr\xc3\xbc\xc3\x9f Gott/Befehlstafel'");
        row("kein UTF-8", "\xff\xfe\x80", "exec '/tmp/rs/\xff\xfe\x80/Befehlstafel'");
        row("Blank am Ende", "ende ", "exec '/tmp/rs/ende /Befehlstafel'");
    }

    void line10()
    {
        QFETCH(QByteArray, name);
        QFETCH(QByteArray, line);
        const std::string folder = "/tmp/rs/" + name.toStdString() + "/";
        const std::string text = Rootschleuse::Startskript::text(folder);
        const std::string expected = line.toStdString() + "\nexit 0\n";
        QVERIFY(text.size() > expected.size());
        QCOMPARE(b(text.substr(text.size() - expected.size())), b(expected));

        createProgram(folder);
        if (QTest::currentTestFailed())
            return;
        QCOMPARE(execute({"bash", "-c", line.toStdString()}), 0);
        QCOMPARE(FileReading::content(Recording), b(folder + "Befehlstafel"));
    }

    // The whole script: as root it starts the program directly; as a user it
    // must not start it without kdesu.
    void wholeScript()
    {
        if (::geteuid() != 0 && ::access("/usr/lib/kde4/libexec/kdesu", F_OK) == 0)
            QSKIP("a kdesu is installed; only the whole-program runs test the user path");
        const std::string folder = "/tmp/rs-ganz/ein 'Ordner' $(id)/";
        createProgram(folder);
        Files::create("/tmp/rs-ganz/skript.sh", Rootschleuse::Startskript::text(folder), 0755);
        if (QTest::currentTestFailed())
            return;
        const int status = execute({"bash", "/tmp/rs-ganz/skript.sh"});
        if (::geteuid() == 0) {
            QCOMPARE(status, 0);
            QCOMPARE(FileReading::content(Recording), b(folder + "Befehlstafel"));
        } else {
            QVERIFY(status != 0);
            QCOMPARE(FileReading::content(Recording), FileReading::Missing);
        }
    }

    // Only the program's own eleven lines name a program.
    void namedProgram_data()
    {
        QTest::addColumn<QByteArray>("script");
        QTest::addColumn<QByteArray>("program");
        const std::string folder = "/opt/a 'b'/";
        const std::string own = Rootschleuse::Startskript::text(folder);
        const auto row = [](const char *tag, const std::string &script, const char *program) {
            QTest::newRow(tag) << b(script) << QByteArray(program);
        };
        row("own", own, "/opt/a 'b'/Befehlstafel");
        row("no folder", Rootschleuse::Startskript::text(""), "Befehlstafel");
        row("empty", "", "-");
        row("cut short", own.substr(0, own.size() - 1), "-");
        row("cut in line 10", own.substr(0, own.find("\nexec '") + 9), "-");
        row("one line more", own + "echo\n", "-");
        row("another dedication", "#!/bin/bash\n# x" + own.substr(own.find('\n', 12)), "-");
        row("line 10 quoted otherwise",
            "#!/bin/bash\n\n\n\n\n\n\n\n\nexec 'x''y'Befehlstafel\nexit 0\n", "-");
        row("another program", Rootschleuse::Startskript::text("/opt/") + "", "/opt/Befehlstafel");
        row("a line feed in the folder", Rootschleuse::Startskript::text("/var/tmp/befta\ntest/"),
            "-");
    }

    void namedProgram()
    {
        QFETCH(QByteArray, script);
        QFETCH(QByteArray, program);
        ::unlink("/tmp/rs-skript");
        Files::create("/tmp/rs-skript", script.toStdString(), 0755);
        Befta::UniqueFd fd(::open("/tmp/rs-skript", O_RDONLY | O_CLOEXEC));
        QVERIFY(fd.valid());
        const auto named = Rootschleuse::Startskript::namedProgram(fd.get());
        fd.close();
        QCOMPARE(named ? b(*named) : QByteArray("-"), program);
    }

    // The entry is checked, then opened: a file swapped in between, though
    // it would pass the check too, is not the one checked, so nothing is
    // kept and the script is written anew.
    void swapBeforeOpen_data()
    {
        QTest::addColumn<bool>("swap");
        QTest::newRow("no swap") << false;
        QTest::newRow("swapped after the check") << true;
    }

    void swapBeforeOpen()
    {
        QFETCH(bool, swap);
        const char *const path = "/tmp/rs-behalten";
        ::unlink(path);
        ::unlink("/tmp/rs-anderes");
        Files::create(path, Rootschleuse::Startskript::text("/opt/a/"), 0755);
        Files::create("/tmp/rs-anderes", Rootschleuse::Startskript::text("/opt/b/"), 0755);
        const ino_t checked = Files::entry(path).st_ino;
        const ino_t other = Files::entry("/tmp/rs-anderes").st_ino;
        if (swap)
            g_afterLstat = [path] { ::rename("/tmp/rs-anderes", path); };
        const Befta::UniqueFd fd = Rootschleuse::Startskript::openExisting(path);
        QVERIFY2(!g_afterLstat, "the swap never ran");
        g_afterLstat = nullptr;
        QCOMPARE(Files::entry(path).st_ino, swap ? other : checked);
        if (swap) {
            QVERIFY(!fd.valid());
            return;
        }
        QVERIFY(fd.valid());
        struct stat opened = {};
        QCOMPARE(::fstat(fd.get(), &opened), 0);
        QCOMPARE(opened.st_ino, checked);
    }

    // The message names both packages and a link command that a shell reads
    // back as the adapter beside the programs, whatever the folder holds.
    void kdesuMissingMessage_data()
    {
        QTest::addColumn<QByteArray>("folder");
        QTest::addColumn<QByteArray>("word");
        QTest::newRow("installed") << QByteArray("/usr/libexec/befehlstafel/")
                                   << QByteArray("/usr/libexec/befehlstafel/kdesu/kdesu");
        QTest::newRow("shell characters") << QByteArray("/opt/a b/'c'/$(id)/")
                                          << QByteArray("'/opt/a b/'\\''c'\\''/$(id)/kdesu/kdesu'");
    }

    void kdesuMissingMessage()
    {
        QFETCH(QByteArray, folder);
        QFETCH(QByteArray, word);
        const QByteArray text = b(Rootschleuse::Texts::kdesuMissing(
            folder.toStdString(), {}, Befta::InstallHint::System::Debian));
        for (const QByteArray &part :
             {QByteArray("/usr/lib/kde4/libexec/kdesu"), QByteArray("kde-cli-tools"),
              QByteArray("package pkexec"), QByteArray("Paket pkexec"),
              QByteArray("    sudo mkdir -p /usr/lib/kde4/libexec\n")})
            QVERIFY2(text.contains(part), part.constData());
        const QByteArray line = "    sudo ln -sf " + word + " /usr/lib/kde4/libexec/kdesu\n";
        QCOMPARE(text.count(line), 3);
        QVERIFY(text.contains("    sudo apt-get install kde-cli-tools\n"));
        // What the shell makes of the word.
        QCOMPARE(execute({"bash", "-c", "[ \"$1\" = " + word.toStdString() + " ]", "-",
                          folder.toStdString() + "kdesu/kdesu"}),
                 0);
        QVERIFY(!text.contains("someone other than root"));
    }

    // What lies at the path is not started when others could change it; the
    // message says which entry, in each language.
    void untrustedKdesuMessage()
    {
        const QByteArray text =
            b(Rootschleuse::Texts::kdesuMissing("/usr/libexec/befehlstafel/", "/usr/lib/kde4"));
        QVERIFY(text.contains("nicht nur root kann /usr/lib/kde4 ändern."));
        QVERIFY(text.contains("someone other than root can change /usr/lib/kde4."));
        QVERIFY(text.contains("niet alleen root kan /usr/lib/kde4 wijzigen."));
        QCOMPARE(text.count("sudo ln -sf /usr/libexec/befehlstafel/kdesu/kdesu"), 3);
    }

    // The install command of kdesu, in the German, English and Dutch part:
    // the system's own, or both where it cannot tell.
    void kdesuMissingMessageNamesTheSystemsCommand_data()
    {
        QTest::addColumn<Befta::InstallHint::System>("system");
        QTest::addColumn<bool>("apt");
        QTest::addColumn<bool>("pisi");
        QTest::newRow("Debian") << Befta::InstallHint::System::Debian << true << false;
        QTest::newRow("Pisi Linux") << Befta::InstallHint::System::Pisi << false << true;
        QTest::newRow("cannot tell") << Befta::InstallHint::System::Unknown << true << true;
    }

    void kdesuMissingMessageNamesTheSystemsCommand()
    {
        QFETCH(Befta::InstallHint::System, system);
        QFETCH(bool, apt);
        QFETCH(bool, pisi);
        const QByteArray text =
            b(Rootschleuse::Texts::kdesuMissing("/usr/libexec/befehlstafel/", {}, system));
        QCOMPARE(text.count("    sudo apt-get install kde-cli-tools"), apt ? 3 : 0);
        QCOMPARE(text.count("    sudo pisi it kde-cli-tools"), pisi ? 3 : 0);
        QVERIFY2(!text.endsWith('\n'), text.constData());
    }
};

QTEST_GUILESS_MAIN(TestStartScript)
#include "test_startscript.moc"
