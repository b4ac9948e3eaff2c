// Rootschleuse's start script against a hostile /tmp (see tmpattacks.h).
#include "rootstarter.h"
#include "programfolder.h"
#include "startscript.h"
#include "tmpattacks.h"

using namespace Qt::Literals::StringLiterals;

class TestTmpRootschleuse : public QObject
{
    Q_OBJECT

private:
    TFormKDESU m_form;
    Tmp::Programm m_programm;

    int formCreate(QStringList &gezeigt)
    {
        return Tmp::lauf([this] { m_form.FormCreate(&m_form); }, true, m_programm.meldung, gezeigt);
    }

private Q_SLOTS:
    void initTestCase()
    {
        // Any program stands for kdesu, so that runs as a user start the script.
        KdesuCheckedPath = "/bin/sh";
        m_programm = {Startskript::Pfad,
                      u"KDESU-PiSi-Skript.sh kann nicht anlegen werden! Bitte Verzeichnisse und Rechte prüfen!"_s,
                      QByteArray::fromStdString(Startskript::text(Befta::programFolder())),
                      {"--background-mode -e /tmp/./KDESU-PiSi-Skript.sh",
                       "--background-mode -e chmod 755 /tmp/KDESU-PiSi-Skript.sh"},
                      [this](QStringList &gezeigt) { return formCreate(gezeigt); }};
    }
    void init()
    {
        std::filesystem::remove_all(Startskript::Pfad);
        std::filesystem::remove_all("/tmp/robust-tausch");
        ::unlink(Tmp::Opfer);
        QVERIFY(Tmp::schreiben(Tmp::Opfer, Tmp::OpferInhalt, 0644));
    }

    void angriffe_data() { Tmp::angriffeDaten(); }
    void angriffe() { Tmp::angriff(m_programm); }
    void tausch() { Tmp::tausch(m_programm, 400); }
    void vollesTmp_data() { Tmp::vollesTmpDaten(); }
    void vollesTmp() { Tmp::vollesTmp(m_programm); }
    void folderStates_data() { Tmp::folderStatesData(); }
    void folderStates() { Tmp::folderState(m_programm); }
};

BEFTA_QTEST_MAIN(TestTmpRootschleuse)
#include "test_tmp_rootschleuse.moc"
