// Befehlstafel's command script against a hostile /tmp (see tmpattacks.h).
#include "mainwindow.h"
#include "commandscript.h"
#include "tmpattacks.h"

#include <memory>

using namespace Qt::Literals::StringLiterals;

class TestTmpBefehlstafel : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<TFormBefehlstafel> m_form;
    Tmp::Programm m_programm;

    // FormCreate as at program start, when the script is always written.
    int formCreate(QStringList &gezeigt)
    {
        m_form->state = {};
        return Tmp::lauf([this] { m_form->FormCreate(m_form.get()); }, false, m_programm.meldung, gezeigt);
    }

private Q_SLOTS:
    void initTestCase()
    {
        qunsetenv("LC_ALL");
        qunsetenv("LC_MESSAGES");
        qputenv("LANG", "de_DE.UTF-8");
        m_form = std::make_unique<TFormBefehlstafel>();
        FormBefehlstafel = m_form.get();
        m_programm = {Befehlsskript::Pfad,
                      u"PiSi-Skript.sh kann nicht anlegen werden! Bitte Verzeichnisse und Rechte prüfen!"_s,
                      QByteArray::fromStdString(Befehlsskript::text("de")),
                      {"--background-mode -e chmod 755 /tmp/PiSi-Skript.sh"},
                      [this](QStringList &gezeigt) { return formCreate(gezeigt); }};
    }
    void init()
    {
        std::filesystem::remove_all(Befehlsskript::Pfad);
        std::filesystem::remove_all("/tmp/robust-tausch");
        ::unlink(Tmp::Opfer);
        QVERIFY(Tmp::schreiben(Tmp::Opfer, Tmp::OpferInhalt, 0644));
    }
    void cleanupTestCase() { FormBefehlstafel = nullptr; }

    void angriffe_data() { Tmp::angriffeDaten(); }
    void angriffe() { Tmp::angriff(m_programm); }
    void tausch() { Tmp::tausch(m_programm, 400); }
    void vollesTmp_data() { Tmp::vollesTmpDaten(); }
    void vollesTmp() { Tmp::vollesTmp(m_programm); }
    void folderStates_data() { Tmp::folderStatesData(); }
    void folderStates() { Tmp::folderState(m_programm); }
};

BEFTA_QTEST_MAIN(TestTmpBefehlstafel)
#include "test_tmp_befehlstafel.moc"
