// SPDX-FileCopyrightText: 2026 The Befehlstafel authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "commandscript.h"
#include "error.h"
#include "privilege.h"
#include "uniquefd.h"

#include <QTest>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <fstream>
#include <future>
#include <thread>

#include <fcntl.h>
#include <pthread.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace Befehlstafel::Befehlsskript;
using namespace Qt::Literals::StringLiterals;

namespace {

std::string_view view(const QByteArray &b)
{
    return {b.constData(), static_cast<std::size_t>(b.size())};
}

QByteArray bytes(const std::string &s)
{
    return QByteArray(s.data(), static_cast<qsizetype>(s.size()));
}

// No marker gives a null array; since that compares equal to "", the tests
// that expect an empty code check has_value() as well.
QByteArray result(const std::optional<std::string> &code)
{
    return code ? bytes(*code) : QByteArray();
}

void writeTo(const char *path, const QByteArray &content)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(content.constData(), content.size());
    QVERIFY(out.good());
}

int openDescriptorCount()
{
    int n = 0;
    for (int fd = 0; fd < 1024; ++fd)
        n += ::fcntl(fd, F_GETFD) != -1;
    return n;
}

void nothing(int) {}

} // namespace

class TestCommandScript : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void scriptText_data();
    void scriptText();
    void marker_data();
    void marker();
    void markerInPieces_data() { marker_data(); }
    void markerInPieces();
    void openFile_data();
    void openFile();
    void bigFile();
    void hugeSparseFile();
    void readError();
    void interruptedRead();
    void environment_data();
    void environment();
    void decision_data();
    void decision();
    void rootsScript_data();
    void rootsScript();
};

void TestCommandScript::scriptText_data()
{
    QTest::addColumn<QByteArray>("code");
    QTest::newRow("de") << QByteArray("de");
    QTest::newRow("empty value") << QByteArray();
    QTest::newRow("one byte") << QByteArray("n");
    // Only printable codes are read back; any of them is.
    QTest::newRow("printable odd code") << QByteArray("$(");
}

void TestCommandScript::scriptText()
{
    QFETCH(QByteArray, code);
    const QByteArray expected = QByteArray("#!/bin/bash\n"
                                           "# 13.01.2010 - 60!   ><>   Sprache=")
                                + code
                                + "\n"
                                  "echo \"Start PiSi-Skript - Bitte haben Sie etwas Geduld!\"\n"
                                  "if [ \"$2\" = \"lu\" ]; then\n"
                                  "sudo pisi ur\n"
                                  "fi\n"
                                  "if [ \"$1\" = \"0\" ]; then\n"
                                  "pisi $2 $3 $4\n"
                                  "else\n"
                                  "sudo pisi $2 $3 $4\n"
                                  "fi\n"
                                  "echo \"Ende PiSi-Skript   ><>\"\n";
    const std::string script = text(view(code));
    QCOMPARE(bytes(script), expected);

    // What is written is read back unchanged at the next start.
    MarkerReader reader;
    reader.feed(script);
    QVERIFY(reader.code());
    QCOMPARE(bytes(*reader.code()), code);
}

void TestCommandScript::marker_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<bool>("found");
    QTest::addColumn<QByteArray>("code");

    QTest::newRow("no marker in the script")
        << QByteArray("#!/bin/bash\necho Sprache\n") << false << QByteArray();
    QTest::newRow("empty file") << QByteArray() << false << QByteArray();
    QTest::newRow("script line") << QByteArray(
        "#!/bin/bash\n# 13.01.2010 - 60!   ><>   Sprache=de\nfi\n")
                                 << true << QByteArray("de");
    QTest::newRow("last line wins")
        << QByteArray("a Sprache=de\nb\nc Sprache=en\nd\n") << true << QByteArray("en");
    QTest::newRow("CRLF") << QByteArray("a Sprache=en\r\nb Sprache=d\r\nc\r\n") << true
                          << QByteArray("d");
    QTest::newRow("CR only") << QByteArray("a Sprache=en\rb Sprache=d\rc") << true
                             << QByteArray("d");
    QTest::newRow("one character") << QByteArray("Sprache=n\nweiter\n") << true << QByteArray("n");
    QTest::newRow("at the end of the file") << QByteArray("x\nSprache=") << true << QByteArray("");
    QTest::newRow("at the end of the line")
        << QByteArray("Sprache=\nde\n") << true << QByteArray("");
    QTest::newRow("more text") << QByteArray("Sprache=nlXYZ\n") << true << QByteArray("nl");
    QTest::newRow("second in the line")
        << QByteArray("x Sprache=de Sprache=en\n") << true << QByteArray("de");
    QTest::newRow("ge") << QByteArray("Sprache=ge\n") << true << QByteArray("ge");
    QTest::newRow("lower case") << QByteArray("sprache=de\nSPRACHE=en\n") << false << QByteArray();
    QTest::newRow("restart at S") << QByteArray("SSprache=de\n") << true << QByteArray("de");
    QTest::newRow("restart after a part")
        << QByteArray("SpracheSprache=nl Sprach=en\n") << true << QByteArray("nl");
    QTest::newRow("beyond column 127") << QByteArray(200, 'x') + "Sprache=nl\n"
                                       << true << QByteArray("nl");
    // The script is plain text: a code with a byte that is not printable
    // ASCII makes its line one without a marker; an earlier marker stays.
    QTest::newRow("NUL") << "\0Spr\0ache=de\n\0 Sprache=\0\xff\n"_ba << false << QByteArray();
    QTest::newRow("NUL after a good marker")
        << "Sprache=nl\nSprache=\0\0\n"_ba << true << QByteArray("nl");
    QTest::newRow("control byte second")
        << QByteArray("Sprache=de\nSprache=n\x01\n") << true << QByteArray("de");
    QTest::newRow("DEL") << QByteArray("Sprache=\x7f\x7f") << false << QByteArray();
    QTest::newRow("UTF-8") << QByteArray("Sprache=nl\nSprache=\xc3\xa9\n") << true
                           << QByteArray("nl");
    QTest::newRow("blank and tilde") << QByteArray("Sprache= ~\n") << true << QByteArray(" ~");
    QTest::newRow("tab") << QByteArray("Sprache=d\t\n") << false << QByteArray();
}

void TestCommandScript::marker()
{
    QFETCH(QByteArray, content);
    QFETCH(bool, found);
    QFETCH(QByteArray, code);
    MarkerReader reader;
    reader.feed(view(content));
    QCOMPARE(reader.code().has_value(), found);
    if (found)
        QCOMPARE(result(reader.code()), code);
}

void TestCommandScript::markerInPieces()
{
    QFETCH(QByteArray, content);
    QFETCH(bool, found);
    QFETCH(QByteArray, code);
    for (qsizetype size = 1; size <= 9; ++size) {
        MarkerReader reader;
        for (qsizetype i = 0; i < content.size(); i += size)
            reader.feed(view(content.mid(i, size)));
        QVERIFY2(reader.code().has_value() == found, qPrintable(u"chunk size %1"_s.arg(size)));
        if (found)
            QCOMPARE(result(reader.code()), code);
    }
}

void TestCommandScript::openFile_data()
{
    QTest::addColumn<QByteArray>("entry");
    QTest::addColumn<bool>("opened");
    QTest::addColumn<QByteArray>("code");
    QTest::newRow("absent") << QByteArray("fehlt") << false << QByteArray();
    QTest::newRow("file") << QByteArray("datei") << true << QByteArray("nl");
    QTest::newRow("without a marker") << QByteArray("ohne") << true << QByteArray();
    QTest::newRow("FIFO") << QByteArray("fifo") << false << QByteArray();
    QTest::newRow("link to a file") << QByteArray("link") << false << QByteArray();
    QTest::newRow("folder") << QByteArray("ordner") << false << QByteArray();
    // Another user's file holds no setting of ours, whatever its marker.
    QTest::newRow("another user's file") << QByteArray("fremd") << true << QByteArray();
    QTest::newRow("root's file") << QByteArray("root") << true << QByteArray("nl");
}

void TestCommandScript::openFile()
{
    QFETCH(QByteArray, entry);
    QFETCH(bool, opened);
    QFETCH(QByteArray, code);
    const char *const path = "/tmp/PiSi-Skript.sh";
    if (::unlink(path) != 0)
        ::rmdir(path);
    if ((entry == "fremd" || entry == "root") && !Privilege::realRoot())
        QSKIP("only root can give a file to another user");
    if (entry == "datei" || entry == "root") {
        writeTo(path, "x\n# Sprache=nl\n");
    } else if (entry == "fremd") {
        writeTo(path, "x\n# Sprache=zz\n");
        QCOMPARE(::chown(path, 4242, 4242), 0);
    } else if (entry == "ohne") {
        writeTo(path, "#!/bin/bash\n");
    } else if (entry == "link") {
        writeTo("/tmp/ziel", "# Sprache=nl\n");
        QCOMPARE(::symlink("/tmp/ziel", path), 0);
    } else if (entry == "ordner") {
        QCOMPARE(::mkdir(path, 0755), 0);
    } else if (entry == "fifo") {
        QCOMPARE(::mkfifo(path, 0644), 0);
    }

    const int before = openDescriptorCount();
    // A reader that blocked on a FIFO is set free by opening its other end,
    // so a fault fails here instead of hanging the run.
    auto fileContent = std::async(std::launch::async, [path] { return readMarker(path); });
    if (fileContent.wait_for(std::chrono::seconds(5)) != std::future_status::ready) {
        Befta::UniqueFd(::open(path, O_WRONLY)).close();
        fileContent.wait();
        QFAIL("reading blocked");
    }
    const ReadResult g = fileContent.get();
    QCOMPARE(g.opened, opened);
    QCOMPARE(g.code.has_value(), !code.isEmpty());
    QCOMPARE(result(g.code), code);
    QCOMPARE(openDescriptorCount(), before);
}

void TestCommandScript::bigFile()
{
    // One line of 20 MB without a line end; the first marker straddles the
    // 64 KiB read size, the second one in the same line does not count.
    {
        std::ofstream out("/tmp/gross", std::ios::binary);
        out << std::string(64 * 1024 - 4, 'x') << "Sprache=nl";
        const std::string block(1024 * 1024, 'y');
        for (int i = 0; i < 20; ++i)
            out << block;
        out << "Sprache=de";
        QVERIFY(out.good());
    }
    const ReadResult g = readMarker("/tmp/gross");
    QVERIFY(g.opened);
    QCOMPARE(result(g.code), QByteArray("nl"));
}

void TestCommandScript::hugeSparseFile()
{
    // A sparse file far larger than any script: only the first MaxReadBytes
    // are read, as if the file capd there. The marker whose code straddles
    // that end keeps the byte before it; the one beyond does not count.
    {
        const Befta::UniqueFd fd(
            ::open("/tmp/huge", O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644));
        QVERIFY(fd.valid());
        const std::string head = "\nSprache=e";
        const std::string tail = "n\nSprache=de\n";
        const auto cap = static_cast<off_t>(MaxReadBytes);
        QCOMPARE(::pwrite(fd.get(), head.data(), head.size(), cap - off_t(head.size())),
                 ssize_t(head.size()));
        QCOMPARE(::pwrite(fd.get(), tail.data(), tail.size(), cap), ssize_t(tail.size()));
        QCOMPARE(::ftruncate(fd.get(), off_t(1) << 40), 0); // 1 TiB
    }
    const ReadResult g = readMarker("/tmp/huge");
    ::unlink("/tmp/huge");
    QVERIFY(g.opened);
    QCOMPARE(result(g.code), QByteArray("e"));
    QVERIFY(MaxReadBytes >= std::size_t(100) * 1000 * 1000);
}

void TestCommandScript::readError()
{
    QCOMPARE(::mkdir("/tmp/verzeichnis", 0755), 0);
    const Befta::UniqueFd fd(::open("/tmp/verzeichnis", O_RDONLY | O_DIRECTORY));
    QVERIFY(fd.valid());
    try {
        readMarker(fd.get(), "/tmp/verzeichnis");
        QFAIL("no error for a failed read");
    } catch (const Befta::Error &f) {
        const QByteArray text = f.what();
        QVERIFY2(text.contains("/tmp/verzeichnis"), f.what());
        QVERIFY2(text.contains(std::strerror(EISDIR)), f.what());
    }
    // The caller's descriptor stays open.
    QVERIFY(::fcntl(fd.get(), F_GETFD) != -1);
}

void TestCommandScript::interruptedRead()
{
    // A signal without SA_RESTART makes a read that waits on a pipe return
    // EINTR; that must not end the read.
    struct sigaction current = {};
    struct sigaction old = {};
    current.sa_handler = nothing;
    QCOMPARE(::sigaction(SIGUSR1, &current, &old), 0);
    int channel[2];
    QCOMPARE(::pipe(channel), 0);
    Befta::UniqueFd readEnd(channel[0]), writeEnd(channel[1]);
    const pthread_t reader = ::pthread_self();
    std::thread writer([&] {
        for (int i = 0; i < 5; ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
            ::pthread_kill(reader, SIGUSR1);
        }
        const char content[] = "Sprache=nl\n";
        (void)!::write(writeEnd.get(), content, sizeof content - 1);
        writeEnd.close();
    });
    std::optional<std::string> code;
    bool thrown = false;
    try {
        code = readMarker(readEnd.get(), "pipe");
    } catch (const Befta::Error &) {
        thrown = true;
    }
    writer.join();
    readEnd.close();
    ::sigaction(SIGUSR1, &old, nullptr);
    QVERIFY(!thrown);
    QCOMPARE(result(code), QByteArray("nl"));
}

void TestCommandScript::environment_data()
{
    // A null value leaves the variable unset; "" sets it empty.
    QTest::addColumn<QByteArray>("lcAll");
    QTest::addColumn<QByteArray>("lcMessages");
    QTest::addColumn<QByteArray>("lang");
    QTest::addColumn<QByteArray>("language");
    const QByteArray remover;
    const QByteArray empty("");

    QTest::newRow("nothing set") << remover << remover << remover << QByteArray("en");
    QTest::newRow("all empty") << empty << empty << empty << QByteArray("en");
    QTest::newRow("LANG de") << remover << remover << QByteArray("de_DE.UTF-8") << QByteArray("de");
    QTest::newRow("LANG nl exactly") << remover << remover << QByteArray("nl") << QByteArray("nl");
    QTest::newRow("LC_ALL C before LANG de")
        << QByteArray("C") << remover << QByteArray("de_DE.UTF-8") << QByteArray("en");
    QTest::newRow("LC_ALL C before LC_MESSAGES de")
        << QByteArray("C") << QByteArray("de") << remover << QByteArray("en");
    QTest::newRow("LC_ALL empty") << empty << remover << QByteArray("nl_NL.UTF-8")
                                  << QByteArray("nl");
    QTest::newRow("LC_MESSAGES before LANG")
        << remover << QByteArray("nl_NL") << QByteArray("de_DE") << QByteArray("nl");
    QTest::newRow("LC_ALL before LC_MESSAGES")
        << QByteArray("de_AT") << QByteArray("nl") << remover << QByteArray("de");
    QTest::newRow("LC_MESSAGES empty") << remover << empty << QByteArray("de") << QByteArray("de");
    QTest::newRow("upper case") << remover << remover << QByteArray("DE_de") << QByteArray("en");
    QTest::newRow("one character") << remover << remover << QByteArray("d") << QByteArray("en");
    QTest::newRow("POSIX") << QByteArray("POSIX") << remover << remover << QByteArray("en");
    QTest::newRow("not UTF-8") << remover << remover << QByteArray("\xff\xfe") << QByteArray("en");
}

void TestCommandScript::environment()
{
    QFETCH(QByteArray, lcAll);
    QFETCH(QByteArray, lcMessages);
    QFETCH(QByteArray, lang);
    QFETCH(QByteArray, language);
    const std::pair<const char *, QByteArray> variables[] = {
        {"LC_ALL", lcAll}, {"LC_MESSAGES", lcMessages}, {"LANG", lang}};
    for (const auto &[name, value] : variables) {
        if (value.isNull())
            qunsetenv(name);
        else
            qputenv(name, value);
    }
    QCOMPARE(bytes(languageFromEnvironment()), language);
}

void TestCommandScript::decision_data()
{
    QTest::addColumn<QByteArray>("language");
    QTest::addColumn<QByteArray>("previous");
    QTest::addColumn<bool>("written");
    QTest::newRow("first start") << QByteArray("ge") << QByteArray("ge") << true;
    QTest::newRow("not readable") << QByteArray("de") << QByteArray("..") << true;
    QTest::newRow("same") << QByteArray("de") << QByteArray("de") << false;
    QTest::newRow("switched") << QByteArray("de") << QByteArray("en") << true;
    QTest::newRow("hand-edited code unchanged") << QByteArray("n") << QByteArray("n") << false;
    QTest::newRow("upper and lower case") << QByteArray("nl") << QByteArray("NL") << true;
}

void TestCommandScript::decision()
{
    QFETCH(QByteArray, language);
    QFETCH(QByteArray, previous);
    QFETCH(bool, written);
    QCOMPARE(mustWrite(view(language), view(previous)), written);
}

// Root's script counts only when root alone can have written it and it holds
// exactly the program's own text.
void TestCommandScript::rootsScript_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<int>("mode");
    QTest::addColumn<int>("owner");
    QTest::addColumn<QByteArray>("entry"); // "file", "hardlink", "symlink", "shared folder"
    QTest::addColumn<QByteArray>("language");
    const QByteArray de = bytes(text("de"));
    const QByteArray nl = bytes(text("nl"));
    const QByteArray none;
    QTest::newRow("German") << de << 0755 << 0 << QByteArray("file") << QByteArray("de");
    QTest::newRow("Dutch") << nl << 0755 << 0 << QByteArray("file") << QByteArray("nl");
    QTest::newRow("English") << bytes(text("en")) << 0755 << 0 << QByteArray("file")
                             << QByteArray("en");
    QTest::newRow("marker ge") << bytes(text("ge")) << 0755 << 0 << QByteArray("file") << none;
    QTest::newRow("hand-edited code")
        << bytes(text("n ")) << 0755 << 0 << QByteArray("file") << none;
    QTest::newRow("one byte more") << de + "#" << 0755 << 0 << QByteArray("file") << none;
    QTest::newRow("one byte less") << de.chopped(1) << 0755 << 0 << QByteArray("file") << none;
    QTest::newRow("a changed command") << QByteArray(de).replace("sudo pisi ur", "sudo rm -rf")
                                       << 0755 << 0 << QByteArray("file") << none;
    QTest::newRow("group may write") << de << 0775 << 0 << QByteArray("file") << none;
    QTest::newRow("others may write") << de << 0757 << 0 << QByteArray("file") << none;
    QTest::newRow("not executable") << de << 0644 << 0 << QByteArray("file") << none;
    QTest::newRow("setuid") << de << 04755 << 0 << QByteArray("file") << none;
    QTest::newRow("another user's") << de << 0755 << 4242 << QByteArray("file") << none;
    QTest::newRow("a second link") << de << 0755 << 0 << QByteArray("hardlink") << none;
    QTest::newRow("a link to root's") << de << 0755 << 0 << QByteArray("symlink") << none;
    QTest::newRow("folder others may rename in")
        << de << 0755 << 0 << QByteArray("shared folder") << none;
}

void TestCommandScript::rootsScript()
{
    QFETCH(QByteArray, content);
    QFETCH(int, mode);
    QFETCH(int, owner);
    QFETCH(QByteArray, entry);
    QFETCH(QByteArray, language);
    if (::geteuid() != 0 || (owner != 0 && !Privilege::realRoot()))
        QSKIP("only root can make files of root and of others");
    const char *const folder = entry == "shared folder" ? "/tmp/rs-shared" : "/tmp";
    ::mkdir("/tmp/rs-shared", 0777);
    QCOMPARE(::chmod("/tmp/rs-shared", 0777), 0);
    const std::string path = std::string(folder) + "/rs-script";
    const char *const target = "/tmp/rs-target";
    ::unlink(path.c_str());
    ::unlink(target);
    const std::string made = entry == "symlink" ? target : path;
    writeTo(made.c_str(), content);
    // The mode after the owner: chown clears the setuid bit.
    QCOMPARE(::chown(made.c_str(), uid_t(owner), gid_t(owner)), 0);
    QCOMPARE(::chmod(made.c_str(), mode_t(mode)), 0);
    if (entry == "symlink")
        QCOMPARE(::symlink(target, path.c_str()), 0);
    if (entry == "hardlink")
        QCOMPARE(::link(path.c_str(), target), 0);

    QCOMPARE(result(rootsScriptLanguage(path.c_str())), language);
    QCOMPARE(rootsScriptLanguage(path.c_str()).has_value(), !language.isEmpty());
}

QTEST_GUILESS_MAIN(TestCommandScript)
#include "test_commandscript.moc"
