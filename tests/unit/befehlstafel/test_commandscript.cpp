// SPDX-FileCopyrightText: 2026 The Befehlstafel authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "commandscript.h"
#include "privilege.h"
#include "safefile.h"
#include "uniquefd.h"

#include <QTest>

#include <fstream>
#include <future>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace Befehlstafel::Befehlsskript;
using namespace Qt::Literals::StringLiterals;

namespace {

// Exercises the code that builds a shell script with a language code in its "Sprache=" marker,
// reads that code back from text or files, derives a language from the environment and decides
// whether a script on disk counts as the program's own. Qt Test calls a slot's _data() partner
// first, then runs the slot once per table row, and QFETCH picks the row's values by column name.
// The file tests share fixed names under /tmp, so they remove leftovers before they start, and two
// runs at once in the same /tmp would disturb each other.
std::string_view view(const QByteArray &b)
{
    // Borrows the array's bytes, so b must outlive the view and stay unchanged. The explicit
    // length carries embedded NUL bytes through, which some marker rows need.
    return {b.constData(), static_cast<std::size_t>(b.size())};
}

QByteArray bytes(const std::string &s)
{
    // Copies by length, not up to a NUL. An empty string becomes an empty array that is not null,
    // which keeps it apart from the null array used for "no code".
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
    // On failure QVERIFY leaves this helper only: the test is recorded as failed, but the calling
    // slot carries on with its next statement.
    QVERIFY(out.good());
}

// Probes each number from 0 to 1023 with F_GETFD, which fails for a descriptor that is not open.
// Comparing the count before and after a call shows whether the call left one open; descriptors
// from 1024 up are not seen.
int openDescriptorCount()
{
    int n = 0;
    for (int fd = 0; fd < 1024; ++fd)
        n += ::fcntl(fd, F_GETFD) != -1;
    return n;
}

} // namespace

// Qt Test finds the tests through the private slots and runs them in the order declared. A slot
// named like another plus "_data" only supplies rows and is not run as a test itself; sameFile()
// has none and runs once.
class TestCommandScript : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void scriptText_data();
    void scriptText();
    void markers_data();
    void markers();
    void openFile_data();
    void openFile();
    void plantedFile_data();
    void plantedFile();
    void environment_data();
    void environment();
    void decision_data();
    void decision();
    void rootsScript_data();
    void rootsScript();
    void ownText_data();
    void ownText();
    void sameFile();
};

void TestCommandScript::scriptText_data()
{
    QTest::addColumn<QByteArray>("code");
    QTest::newRow("de") << QByteArray("de");
    // A null array has length 0, so text() gets an empty view; the marker must still be found,
    // with an empty code.
    QTest::newRow("empty value") << QByteArray();
    QTest::newRow("one byte") << QByteArray("n");
    // Only printable codes are read back; any of them is.
    QTest::newRow("printable odd code") << QByteArray("$(");
}

void TestCommandScript::scriptText()
{
    QFETCH(QByteArray, code);
    // The whole script is spelled out here because ownText and rootsScript accept nothing but the
    // exact text: a change of one byte in text() has to show up. The code lands in a line starting
    // with "#", so bash treats even "$(" as part of a comment.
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
    QVERIFY(marker(script));
    QCOMPARE(bytes(*marker(script)), code);
}

// The rows fix the rules of marker(): "Sprache=" is matched by case, the first match in a line
// counts, the last line with a usable marker wins, and the code is at most two bytes, ended early
// by CR, LF or the end of the text.
void TestCommandScript::markers_data()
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
    // The CR must end the code: the last marker gives "d", not "d" plus the CR as a second byte.
    QTest::newRow("CRLF") << QByteArray("a Sprache=en\r\nb Sprache=d\r\nc\r\n") << true
                          << QByteArray("d");
    // A lone CR ends a line too. Were this one single line, its first marker would win and give
    // "en" instead of "d".
    QTest::newRow("CR only") << QByteArray("a Sprache=en\rb Sprache=d\rc") << true
                             << QByteArray("d");
    QTest::newRow("one character") << QByteArray("Sprache=n\nweiter\n") << true << QByteArray("n");
    // A marker with nothing after it is found and has an empty code, unlike a text without a
    // marker, which yields no value.
    QTest::newRow("at the end of the file") << QByteArray("x\nSprache=") << true << QByteArray("");
    // The code does not run on into the next line, so "de" is not picked up.
    QTest::newRow("at the end of the line")
        << QByteArray("Sprache=\nde\n") << true << QByteArray("");
    QTest::newRow("more text") << QByteArray("Sprache=nlXYZ\n") << true << QByteArray("nl");
    QTest::newRow("second in the line")
        << QByteArray("x Sprache=de Sprache=en\n") << true << QByteArray("de");
    QTest::newRow("ge") << QByteArray("Sprache=ge\n") << true << QByteArray("ge");
    QTest::newRow("lower case") << QByteArray("sprache=de\nSPRACHE=en\n") << false << QByteArray();
    // The second S breaks the match begun by the first but has to start a new one; a search that
    // simply skipped the mismatching byte would miss this marker.
    QTest::newRow("restart at S") << QByteArray("SSprache=de\n") << true << QByteArray("de");
    // The first "Sprache" fails where "=" should follow, and that same S begins the match that
    // succeeds. "Sprach=en" lacks a letter and is no marker.
    QTest::newRow("restart after a part")
        << QByteArray("SpracheSprache=nl Sprach=en\n") << true << QByteArray("nl");
    QTest::newRow("beyond column 127") << QByteArray(200, 'x') + "Sprache=nl\n"
                                       << true << QByteArray("nl");
    // The script is plain text: a code with a byte that is not printable
    // ASCII makes its line one without a marker; an earlier marker stays.
    QTest::newRow("NUL") << "\0Spr\0ache=de\n\0 Sprache=\0\xff\n"_ba << false << QByteArray();
    // The _ba literal knows its length and keeps the NUL bytes; QByteArray built from a plain char
    // pointer would end at the first one.
    QTest::newRow("NUL after a good marker")
        << "Sprache=nl\nSprache=\0\0\n"_ba << true << QByteArray("nl");
    // One bad byte discards the whole code instead of shortening it to "n", so "de" from the line
    // before remains the answer.
    QTest::newRow("control byte second")
        << QByteArray("Sprache=de\nSprache=n\x01\n") << true << QByteArray("de");
    QTest::newRow("DEL") << QByteArray("Sprache=\x7f\x7f") << false << QByteArray();
    QTest::newRow("UTF-8") << QByteArray("Sprache=nl\nSprache=\xc3\xa9\n") << true
                           << QByteArray("nl");
    // Blank (0x20) and tilde (0x7e) are the two ends of the accepted range; DEL (0x7f) in the row
    // above lies just past it.
    QTest::newRow("blank and tilde") << QByteArray("Sprache= ~\n") << true << QByteArray(" ~");
    QTest::newRow("tab") << QByteArray("Sprache=d\t\n") << false << QByteArray();
}

void TestCommandScript::markers()
{
    QFETCH(QByteArray, content);
    QFETCH(bool, found);
    QFETCH(QByteArray, code);
    const std::optional<std::string> read = marker(view(content));
    QCOMPARE(read.has_value(), found);
    if (found)
        QCOMPARE(result(read), code);
}

// Two results are told apart: whether the entry was opened at all, and whether it gave a code. An
// empty code column here means that no code is expected, not a marker with an empty value.
void TestCommandScript::openFile_data()
{
    QTest::addColumn<QByteArray>("entry");
    QTest::addColumn<bool>("opened");
    QTest::addColumn<QByteArray>("code");
    QTest::newRow("absent") << QByteArray("fehlt") << false << QByteArray();
    QTest::newRow("file") << QByteArray("datei") << true << QByteArray("nl");
    QTest::newRow("without a marker") << QByteArray("ohne") << true << QByteArray();
    QTest::newRow("FIFO") << QByteArray("fifo") << false << QByteArray();
    // The link's target holds a good marker, so the refusal can only come from the entry being a
    // link.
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
    // unlink() does not remove a directory, so the one left by the "ordner" row needs rmdir(). If
    // both fail because nothing is there, that is fine.
    if (::unlink(path) != 0)
        ::rmdir(path);
    if ((entry == "fremd" || entry == "root") && !Privilege::realRoot())
        QSKIP("only root can give a file to another user");
    if (entry == "datei" || entry == "root") {
        writeTo(path, "x\n# Sprache=nl\n");
    } else if (entry == "fremd") {
        // The file has a readable marker on purpose: a missing code then shows that the owner was
        // the reason.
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
        // Nobody opens the other end, so a plain blocking open for reading would wait here without
        // end.
        QCOMPARE(::mkfifo(path, 0644), 0);
    }

    const int before = openDescriptorCount();
    // A reader that blocked on a FIFO is set free by opening its other end,
    // so a fault fails here instead of hanging the run.
    auto fileContent = std::async(std::launch::async, [path] { return readMarker(path); });
    if (fileContent.wait_for(std::chrono::seconds(5)) != std::future_status::ready) {
        // Opening the write end lets a blocked open return, and closing it gives the reader end of
        // file. This has to come before QFAIL returns from the test, because the destructor of a
        // future from std::async waits for its thread.
        Befta::UniqueFd(::open(path, O_WRONLY)).close();
        fileContent.wait();
        QFAIL("reading blocked");
    }
    const ReadResult g = fileContent.get();
    QCOMPARE(g.opened, opened);
    QCOMPARE(g.code.has_value(), !code.isEmpty());
    QCOMPARE(result(g.code), code);
    // Refused entries count as well: a folder or FIFO that was opened only to be inspected must
    // have been closed again. get() has returned by now, so the reader is finished.
    QCOMPARE(openDescriptorCount(), before);
}

// Files far longer than a script are read only up to Befta::MaxScriptBytes
// and hold no marker, so a planted one cannot hold up the start; a file of
// just that size is still read whole.
void TestCommandScript::plantedFile_data()
{
    QTest::addColumn<qint64>("size");
    QTest::addColumn<QByteArray>("code");
    const auto cap = qint64(Befta::MaxScriptBytes);
    // The marker is 10 bytes long and fills the file's last bytes, from cap - 10 to cap - 1, so it
    // is complete only if the read reaches the limit exactly.
    QTest::newRow("marker at the end of the longest file read") << cap << QByteArray("nl");
    // Here the marker starts at cap - 9, and the first cap bytes end in "Sprache=n". Expecting no
    // code shows that an overlong file is rejected, not cut off and read as "n".
    QTest::newRow("one byte longer") << cap + 1 << QByteArray();
    // The cast comes before the shift because 1 << 40 does not fit an int. The file is nearly all
    // hole, so it takes up little disk space, but the file system must allow that size.
    QTest::newRow("sparse 1 TiB") << (qint64(1) << 40) << QByteArray();
}

void TestCommandScript::plantedFile()
{
    QFETCH(qint64, size);
    QFETCH(QByteArray, code);
    const char *const path = "/tmp/PiSi-Skript.sh";
    ::unlink(path);
    {
        // O_EXCL insists on a new file, so no leftover content can supply a marker. The inner
        // block closes the descriptor before the file is read.
        const Befta::UniqueFd fd(::open(path, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644));
        QVERIFY(fd.valid());
        // Holes read as NUL bytes, which end no line; the marker at the end
        // is the only one.
        const std::string tail = "Sprache=nl";
        QCOMPARE(::ftruncate(fd.get(), off_t(size)), 0);
        QCOMPARE(::pwrite(fd.get(), tail.data(), tail.size(), off_t(size) - off_t(tail.size())),
                 ssize_t(tail.size()));
    }
    // The file is removed straight after reading and before the checks, since a failing check
    // returns at once and would leave it behind.
    const ReadResult g = readMarker(path);
    ::unlink(path);
    // Opening succeeds in the overlong rows too; only the code is missing there.
    QVERIFY(g.opened);
    QCOMPARE(g.code.has_value(), !code.isEmpty());
    QCOMPARE(result(g.code), code);
}

// The rows fix the order LC_ALL, LC_MESSAGES, LANG. The first variable that is not empty decides
// alone, and a value that names no supported language gives "en".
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
    // LC_ALL is set, so it ends the search although "C" names no language; LANG is not consulted
    // as a second choice.
    QTest::newRow("LC_ALL C before LANG de")
        << QByteArray("C") << remover << QByteArray("de_DE.UTF-8") << QByteArray("en");
    QTest::newRow("LC_ALL C before LC_MESSAGES de")
        << QByteArray("C") << QByteArray("de") << remover << QByteArray("en");
    // An empty variable is passed over as if unset, so LANG decides: "nl_NL.UTF-8" gives "nl".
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
    // Each row sets or unsets all three variables, so neither the caller's environment nor an
    // earlier row affects the outcome. isNull() is needed here, as isEmpty() would treat "" like
    // unset.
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
    // The codes are equal and yet a write is expected: "ge" is the exception to the rule, seen in
    // the row "same", that an unchanged code needs no write.
    QTest::newRow("first start") << QByteArray("ge") << QByteArray("ge") << true;
    QTest::newRow("not readable") << QByteArray("de") << QByteArray("..") << true;
    QTest::newRow("same") << QByteArray("de") << QByteArray("de") << false;
    QTest::newRow("switched") << QByteArray("de") << QByteArray("en") << true;
    QTest::newRow("hand-edited code unchanged") << QByteArray("n") << QByteArray("n") << false;
    // Codes are compared byte by byte, so "NL" counts as different from "nl".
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
    // The text is exactly what text() produces, but a match is not enough here: "ge" and the
    // hand-edited "n " give no language, while "de", "nl" and "en" do.
    QTest::newRow("marker ge") << bytes(text("ge")) << 0755 << 0 << QByteArray("file") << none;
    QTest::newRow("hand-edited code")
        << bytes(text("n ")) << 0755 << 0 << QByteArray("file") << none;
    QTest::newRow("one byte more") << de + "#" << 0755 << 0 << QByteArray("file") << none;
    QTest::newRow("one byte less") << de.chopped(1) << 0755 << 0 << QByteArray("file") << none;
    // replace() changes the array in place, so it works on a copy; de itself is const and used by
    // the rows below.
    QTest::newRow("a changed command") << QByteArray(de).replace("sudo pisi ur", "sudo rm -rf")
                                       << 0755 << 0 << QByteArray("file") << none;
    QTest::newRow("group may write") << de << 0775 << 0 << QByteArray("file") << none;
    QTest::newRow("others may write") << de << 0757 << 0 << QByteArray("file") << none;
    QTest::newRow("not executable") << de << 0644 << 0 << QByteArray("file") << none;
    QTest::newRow("setuid") << de << 04755 << 0 << QByteArray("file") << none;
    QTest::newRow("another user's") << de << 0755 << 4242 << QByteArray("file") << none;
    // The second name raises the file's link count to 2, while owner, mode and content stay those
    // of the accepted row.
    QTest::newRow("a second link") << de << 0755 << 0 << QByteArray("hardlink") << none;
    QTest::newRow("a link to root's") << de << 0755 << 0 << QByteArray("symlink") << none;
    // Only the folder differs from the accepted row. It has mode 0777 without the sticky bit, so
    // any user could rename another file over the entry, whereas /tmp normally carries that bit.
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
    // Files owned by root need only an effective uid of 0; the row that gives a file to uid 4242
    // also asks for realRoot().
    if (::geteuid() != 0 || (owner != 0 && !Privilege::realRoot()))
        QSKIP("only root can make files of root and of others");
    const char *const folder = entry == "shared folder" ? "/tmp/rs-shared" : "/tmp";
    ::mkdir("/tmp/rs-shared", 0777);
    // mkdir() has its mode reduced by the umask and changes nothing if the folder exists, so
    // chmod() sets 0777 in either case.
    QCOMPARE(::chmod("/tmp/rs-shared", 0777), 0);
    const std::string path = std::string(folder) + "/rs-script";
    const char *const target = "/tmp/rs-target";
    ::unlink(path.c_str());
    ::unlink(target);
    // For the symlink row the content goes to the target and path becomes the link; otherwise path
    // is the file itself. Both names were removed above, because symlink() and link() fail on an
    // existing name.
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

// The program's own text for any code it may write back, and nothing else.
void TestCommandScript::ownText_data()
{
    QTest::addColumn<QByteArray>("script");
    QTest::addColumn<QByteArray>("language");
    QTest::newRow("German") << bytes(text("de")) << QByteArray("de");
    // Accepted here though rootsScript refuses the same text: this check looks at the text alone
    // and allows any printable code of up to two bytes.
    QTest::newRow("hand-edited code") << bytes(text("n ")) << QByteArray("n ");
    // A non-null "" means found with an empty code, while the null arrays below mean not found.
    QTest::newRow("empty code") << bytes(text("")) << QByteArray("");
    // text() writes all three bytes, but a code read back has at most two, and the text for "nl"
    // is not this script.
    QTest::newRow("three bytes") << bytes(text("nlx")) << QByteArray();
    QTest::newRow("a control byte") << bytes(text("n\t")) << QByteArray();
    QTest::newRow("a command more") << bytes(text("de")) + "id\n" << QByteArray();
    QTest::newRow("one byte less") << bytes(text("de")).chopped(1) << QByteArray();
    QTest::newRow("CRLF") << bytes(text("de")).replace("\n", "\r\n") << QByteArray();
}

void TestCommandScript::ownText()
{
    QFETCH(QByteArray, script);
    QFETCH(QByteArray, language);
    const std::optional<std::string> found = ownTextLanguage(view(script));
    QCOMPARE(result(found), language);
    // QCOMPARE treats null and "" as equal, so this line is what separates "empty code" from "not
    // the program's text".
    QCOMPARE(found.has_value(), !language.isNull());
}

// The entry checked is the entry run: another file renamed over it, or the
// entry removed, no longer counts.
void TestCommandScript::sameFile()
{
    const char *const path = "/tmp/sf-script";
    const char *const other = "/tmp/sf-other";
    for (const char *name : {path, other}) {
        ::unlink(name);
        // Both files get the same text, so a comparison of content could not tell them apart after
        // the rename; the check must notice that the file itself is another one.
        QVERIFY(Befta::replaceFile(name, text("de")));
    }
    const std::optional<CheckedScript> checked = openOwnScript(path, false);
    QVERIFY(checked);
    QCOMPARE(checked->language, "de");
    QVERIFY(stillNames(path, *checked));
    // rename() replaces path in one step: the name is never absent, but now leads to the other
    // file.
    QCOMPARE(::rename(other, path), 0);
    QVERIFY(!stillNames(path, *checked));
    QCOMPARE(::unlink(path), 0);
    // A missing entry must give false as well. Both names are gone at this point, so the test
    // leaves no files behind.
    QVERIFY(!stillNames(path, *checked));
}

// Supplies main() with a QCoreApplication, so no display is needed. The .moc include must follow
// the class, since the Q_OBJECT class is defined in this source file and its generated code needs
// the full definition.
QTEST_GUILESS_MAIN(TestCommandScript)
#include "test_commandscript.moc"
