#include "commandscript.h"
#include "error.h"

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

using namespace Befehlsskript;
using namespace Qt::Literals::StringLiterals;

namespace {

std::string_view ansicht(const QByteArray &b)
{
    return {b.constData(), static_cast<std::size_t>(b.size())};
}

QByteArray bytes(const std::string &s)
{
    return QByteArray(s.data(), static_cast<qsizetype>(s.size()));
}

// No marker gives a null array; since that compares equal to "", the tests
// that expect an empty code check has_value() as well.
QByteArray ergebnis(const std::optional<std::string> &code)
{
    return code ? bytes(*code) : QByteArray();
}

void schreiben(const char *path, const QByteArray &inhalt)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(inhalt.constData(), inhalt.size());
    QVERIFY(out.good());
}

int offeneDeskriptoren()
{
    int n = 0;
    for (int fd = 0; fd < 1024; ++fd)
        n += ::fcntl(fd, F_GETFD) != -1;
    return n;
}

void nichts(int) {}

} // namespace

class TestBefehlsskript : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void skriptText_data();
    void skriptText();
    void marker_data();
    void marker();
    void markerInStuecken_data() { marker_data(); }
    void markerInStuecken();
    void dateiOeffnen_data();
    void dateiOeffnen();
    void grosseDatei();
    void hugeSparseFile();
    void lesefehler();
    void unterbrochenesLesen();
    void umgebung_data();
    void umgebung();
    void entscheidung_data();
    void entscheidung();
};

void TestBefehlsskript::skriptText_data()
{
    QTest::addColumn<QByteArray>("code");
    QTest::newRow("de") << QByteArray("de");
    QTest::newRow("leer") << QByteArray();
    QTest::newRow("ein Byte") << QByteArray("n");
    // Only printable codes are read back; any of them is.
    QTest::newRow("printable odd code") << QByteArray("$(");
}

void TestBefehlsskript::skriptText()
{
    QFETCH(QByteArray, code);
    const QByteArray erwartet = QByteArray("#!/bin/bash\n"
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
    const std::string skript = text(ansicht(code));
    QCOMPARE(bytes(skript), erwartet);

    // What is written is read back unchanged at the next start.
    MarkerReader reader;
    reader.feed(skript);
    QVERIFY(reader.code());
    QCOMPARE(bytes(*reader.code()), code);
}

void TestBefehlsskript::marker_data()
{
    QTest::addColumn<QByteArray>("inhalt");
    QTest::addColumn<bool>("gefunden");
    QTest::addColumn<QByteArray>("code");

    QTest::newRow("kein Marker") << QByteArray("#!/bin/bash\necho Sprache\n") << false << QByteArray();
    QTest::newRow("leere Datei") << QByteArray() << false << QByteArray();
    QTest::newRow("Skriptzeile") << QByteArray("#!/bin/bash\n# 13.01.2010 - 60!   ><>   Sprache=de\nfi\n")
                                 << true << QByteArray("de");
    QTest::newRow("letzte Zeile gewinnt") << QByteArray("a Sprache=de\nb\nc Sprache=en\nd\n") << true
                                          << QByteArray("en");
    QTest::newRow("CRLF") << QByteArray("a Sprache=en\r\nb Sprache=d\r\nc\r\n") << true << QByteArray("d");
    QTest::newRow("nur CR") << QByteArray("a Sprache=en\rb Sprache=d\rc") << true << QByteArray("d");
    QTest::newRow("ein Zeichen") << QByteArray("Sprache=n\nweiter\n") << true << QByteArray("n");
    QTest::newRow("am Dateiende") << QByteArray("x\nSprache=") << true << QByteArray("");
    QTest::newRow("am Zeilenende") << QByteArray("Sprache=\nde\n") << true << QByteArray("");
    QTest::newRow("mehr Text") << QByteArray("Sprache=nlXYZ\n") << true << QByteArray("nl");
    QTest::newRow("zweiter in der Zeile") << QByteArray("x Sprache=de Sprache=en\n") << true << QByteArray("de");
    QTest::newRow("ge") << QByteArray("Sprache=ge\n") << true << QByteArray("ge");
    QTest::newRow("klein") << QByteArray("sprache=de\nSPRACHE=en\n") << false << QByteArray();
    QTest::newRow("Neubeginn S") << QByteArray("SSprache=de\n") << true << QByteArray("de");
    QTest::newRow("Neubeginn nach Teil") << QByteArray("SpracheSprache=nl Sprach=en\n") << true
                                         << QByteArray("nl");
    QTest::newRow("hinter Spalte 127") << QByteArray(200, 'x') + "Sprache=nl\n" << true << QByteArray("nl");
    // The script is plain text: a code with a byte that is not printable
    // ASCII makes its line one without a marker; an earlier marker stays.
    QTest::newRow("NUL") << QByteArray("\0Spr\0ache=de\n\0 Sprache=\0\xff\n", 29) << false
                         << QByteArray();
    QTest::newRow("NUL after a good marker") << QByteArray("Sprache=nl\nSprache=\0\0\n", 23) << true
                                             << QByteArray("nl");
    QTest::newRow("control byte second") << QByteArray("Sprache=de\nSprache=n\x01\n") << true
                                         << QByteArray("de");
    QTest::newRow("DEL") << QByteArray("Sprache=\x7f\x7f") << false << QByteArray();
    QTest::newRow("UTF-8") << QByteArray("Sprache=nl\nSprache=\xc3\xa9\n") << true << QByteArray("nl");
    QTest::newRow("blank and tilde") << QByteArray("Sprache= ~\n") << true << QByteArray(" ~");
    QTest::newRow("tab") << QByteArray("Sprache=d\t\n") << false << QByteArray();
}

void TestBefehlsskript::marker()
{
    QFETCH(QByteArray, inhalt);
    QFETCH(bool, gefunden);
    QFETCH(QByteArray, code);
    MarkerReader reader;
    reader.feed(ansicht(inhalt));
    QCOMPARE(reader.code().has_value(), gefunden);
    if (gefunden)
        QCOMPARE(ergebnis(reader.code()), code);
}

void TestBefehlsskript::markerInStuecken()
{
    QFETCH(QByteArray, inhalt);
    QFETCH(bool, gefunden);
    QFETCH(QByteArray, code);
    for (qsizetype groesse = 1; groesse <= 9; ++groesse) {
        MarkerReader reader;
        for (qsizetype i = 0; i < inhalt.size(); i += groesse)
            reader.feed(ansicht(inhalt.mid(i, groesse)));
        QVERIFY2(reader.code().has_value() == gefunden, qPrintable(u"chunk size %1"_s.arg(groesse)));
        if (gefunden)
            QCOMPARE(ergebnis(reader.code()), code);
    }
}

void TestBefehlsskript::dateiOeffnen_data()
{
    QTest::addColumn<QByteArray>("eintrag");
    QTest::addColumn<bool>("geoeffnet");
    QTest::addColumn<QByteArray>("code");
    QTest::newRow("fehlt") << QByteArray("fehlt") << false << QByteArray();
    QTest::newRow("Datei") << QByteArray("datei") << true << QByteArray("nl");
    QTest::newRow("ohne Marker") << QByteArray("ohne") << true << QByteArray();
    QTest::newRow("FIFO") << QByteArray("fifo") << false << QByteArray();
    QTest::newRow("Link auf Datei") << QByteArray("link") << false << QByteArray();
    QTest::newRow("Verzeichnis") << QByteArray("ordner") << false << QByteArray();
}

void TestBefehlsskript::dateiOeffnen()
{
    QFETCH(QByteArray, eintrag);
    QFETCH(bool, geoeffnet);
    QFETCH(QByteArray, code);
    const char *const pfad = "/tmp/PiSi-Skript.sh";
    if (::unlink(pfad) != 0)
        ::rmdir(pfad);
    if (eintrag == "datei") {
        schreiben(pfad, "x\n# Sprache=nl\n");
    } else if (eintrag == "ohne") {
        schreiben(pfad, "#!/bin/bash\n");
    } else if (eintrag == "link") {
        schreiben("/tmp/ziel", "# Sprache=nl\n");
        QCOMPARE(::symlink("/tmp/ziel", pfad), 0);
    } else if (eintrag == "ordner") {
        QCOMPARE(::mkdir(pfad, 0755), 0);
    } else if (eintrag == "fifo") {
        QCOMPARE(::mkfifo(pfad, 0644), 0);
    }

    const int vorher = offeneDeskriptoren();
    // A reader that blocked on a FIFO is set free by opening its other end,
    // so a fault fails here instead of hanging the run.
    auto lesen = std::async(std::launch::async, [pfad] { return markerLesen(pfad); });
    if (lesen.wait_for(std::chrono::seconds(5)) != std::future_status::ready) {
        ::close(::open(pfad, O_WRONLY));
        lesen.wait();
        QFAIL("reading blocked");
    }
    const Gelesen g = lesen.get();
    QCOMPARE(g.geoeffnet, geoeffnet);
    QCOMPARE(g.code.has_value(), !code.isEmpty());
    QCOMPARE(ergebnis(g.code), code);
    QCOMPARE(offeneDeskriptoren(), vorher);
}

void TestBefehlsskript::grosseDatei()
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
    const Gelesen g = markerLesen("/tmp/gross");
    QVERIFY(g.geoeffnet);
    QCOMPARE(ergebnis(g.code), QByteArray("nl"));
}

void TestBefehlsskript::hugeSparseFile()
{
    // A sparse file far larger than any script: only the first MaxReadBytes
    // are read, as if the file capd there. The marker whose code straddles
    // that end keeps the byte before it; the one beyond does not count.
    {
        const int fd = ::open("/tmp/huge", O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
        QVERIFY(fd >= 0);
        const std::string head = "\nSprache=e";
        const std::string tail = "n\nSprache=de\n";
        const auto cap = static_cast<off_t>(MaxReadBytes);
        QCOMPARE(::pwrite(fd, head.data(), head.size(), cap - off_t(head.size())), ssize_t(head.size()));
        QCOMPARE(::pwrite(fd, tail.data(), tail.size(), cap), ssize_t(tail.size()));
        QCOMPARE(::ftruncate(fd, off_t(1) << 40), 0); // 1 TiB
        ::close(fd);
    }
    const Gelesen g = markerLesen("/tmp/huge");
    ::unlink("/tmp/huge");
    QVERIFY(g.geoeffnet);
    QCOMPARE(ergebnis(g.code), QByteArray("e"));
    QVERIFY(MaxReadBytes >= std::size_t(100) * 1000 * 1000);
}

void TestBefehlsskript::lesefehler()
{
    QCOMPARE(::mkdir("/tmp/verzeichnis", 0755), 0);
    const int fd = ::open("/tmp/verzeichnis", O_RDONLY | O_DIRECTORY);
    QVERIFY(fd >= 0);
    try {
        markerLesen(fd, "/tmp/verzeichnis");
        QFAIL("no error for a failed read");
    } catch (const Befta::Fehler &f) {
        const QByteArray text = f.what();
        QVERIFY2(text.contains("/tmp/verzeichnis"), f.what());
        QVERIFY2(text.contains(std::strerror(EISDIR)), f.what());
    }
    // The caller's descriptor stays open.
    QVERIFY(::fcntl(fd, F_GETFD) != -1);
    ::close(fd);
}

void TestBefehlsskript::unterbrochenesLesen()
{
    // A signal without SA_RESTART makes a read that waits on a pipe return
    // EINTR; that must not end the read.
    struct sigaction neu {}, alt {};
    neu.sa_handler = nichts;
    QCOMPARE(::sigaction(SIGUSR1, &neu, &alt), 0);
    int rohr[2];
    QCOMPARE(::pipe(rohr), 0);
    const pthread_t leser = ::pthread_self();
    std::thread schreiber([&] {
        for (int i = 0; i < 5; ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
            ::pthread_kill(leser, SIGUSR1);
        }
        const char inhalt[] = "Sprache=nl\n";
        (void)!::write(rohr[1], inhalt, sizeof inhalt - 1);
        ::close(rohr[1]);
    });
    std::optional<std::string> code;
    bool geworfen = false;
    try {
        code = markerLesen(rohr[0], "pipe");
    } catch (const Befta::Fehler &) {
        geworfen = true;
    }
    schreiber.join();
    ::close(rohr[0]);
    ::sigaction(SIGUSR1, &alt, nullptr);
    QVERIFY(!geworfen);
    QCOMPARE(ergebnis(code), QByteArray("nl"));
}

void TestBefehlsskript::umgebung_data()
{
    // A null value leaves the variable unset; "" sets it empty.
    QTest::addColumn<QByteArray>("lcAll");
    QTest::addColumn<QByteArray>("lcMessages");
    QTest::addColumn<QByteArray>("lang");
    QTest::addColumn<QByteArray>("sprache");
    const QByteArray weg;
    const QByteArray leer("");

    QTest::newRow("nichts gesetzt") << weg << weg << weg << QByteArray("en");
    QTest::newRow("alle leer") << leer << leer << leer << QByteArray("en");
    QTest::newRow("LANG de") << weg << weg << QByteArray("de_DE.UTF-8") << QByteArray("de");
    QTest::newRow("LANG nl genau") << weg << weg << QByteArray("nl") << QByteArray("nl");
    QTest::newRow("LC_ALL C vor LANG de") << QByteArray("C") << weg << QByteArray("de_DE.UTF-8")
                                          << QByteArray("en");
    QTest::newRow("LC_ALL C vor LC_MESSAGES de") << QByteArray("C") << QByteArray("de") << weg
                                                 << QByteArray("en");
    QTest::newRow("LC_ALL leer") << leer << weg << QByteArray("nl_NL.UTF-8") << QByteArray("nl");
    QTest::newRow("LC_MESSAGES vor LANG") << weg << QByteArray("nl_NL") << QByteArray("de_DE")
                                          << QByteArray("nl");
    QTest::newRow("LC_ALL vor LC_MESSAGES") << QByteArray("de_AT") << QByteArray("nl") << weg
                                            << QByteArray("de");
    QTest::newRow("LC_MESSAGES leer") << weg << leer << QByteArray("de") << QByteArray("de");
    QTest::newRow("gross") << weg << weg << QByteArray("DE_de") << QByteArray("en");
    QTest::newRow("ein Zeichen") << weg << weg << QByteArray("d") << QByteArray("en");
    QTest::newRow("POSIX") << QByteArray("POSIX") << weg << weg << QByteArray("en");
    QTest::newRow("kein UTF-8") << weg << weg << QByteArray("\xff\xfe") << QByteArray("en");
}

void TestBefehlsskript::umgebung()
{
    QFETCH(QByteArray, lcAll);
    QFETCH(QByteArray, lcMessages);
    QFETCH(QByteArray, lang);
    QFETCH(QByteArray, sprache);
    const std::pair<const char *, QByteArray> variablen[] = {
        {"LC_ALL", lcAll}, {"LC_MESSAGES", lcMessages}, {"LANG", lang}};
    for (const auto &[name, wert] : variablen) {
        if (wert.isNull())
            qunsetenv(name);
        else
            qputenv(name, wert);
    }
    QCOMPARE(bytes(spracheAusUmgebung()), sprache);
}

void TestBefehlsskript::entscheidung_data()
{
    QTest::addColumn<QByteArray>("sprache");
    QTest::addColumn<QByteArray>("alt");
    QTest::addColumn<bool>("schreiben");
    QTest::newRow("erster Start") << QByteArray("ge") << QByteArray("ge") << true;
    QTest::newRow("nicht lesbar") << QByteArray("de") << QByteArray("..") << true;
    QTest::newRow("gleich") << QByteArray("de") << QByteArray("de") << false;
    QTest::newRow("gewechselt") << QByteArray("de") << QByteArray("en") << true;
    QTest::newRow("Handcode gleich") << QByteArray("n") << QByteArray("n") << false;
    QTest::newRow("Gross und klein") << QByteArray("nl") << QByteArray("NL") << true;
}

void TestBefehlsskript::entscheidung()
{
    QFETCH(QByteArray, sprache);
    QFETCH(QByteArray, alt);
    QFETCH(bool, schreiben);
    QCOMPARE(mussSchreiben(ansicht(sprache), ansicht(alt)), schreiben);
}

QTEST_GUILESS_MAIN(TestBefehlsskript)
#include "test_commandscript.moc"
