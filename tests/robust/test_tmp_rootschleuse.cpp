// SPDX-FileCopyrightText: 2026 The Befehlstafel authors
// SPDX-License-Identifier: GPL-3.0-or-later

// Rootschleuse's start script against a hostile /tmp (see tmpattacks.h).
#include "programfolder.h"
#include "rootstarter.h"
#include "startscript.h"
#include "tmpattacks.h"

using namespace Qt::Literals::StringLiterals;

// Hands the shared checks in namespace Tmp what they need to know of this program: its script
// path, message, expected text, konsole calls and a way to run FormCreate. initTestCase fills
// m_program once, before any check reads it. Before each data row init clears the path and makes a
// new victim, so that no row sees what the one before left.
class TestTmpRootschleuse : public QObject
{
    Q_OBJECT

private:
    TFormKDESU m_form;
    Tmp::Program m_program;

    int formCreate(QStringList &displayed)
    {
        // With true, an end without a dialog counts as Written; a plain return would be Other.
        return Tmp::run([this] { m_form.FormCreate(&m_form); }, true, m_program.message, displayed);
    }

private Q_SLOTS:
    void initTestCase()
    {
        // Any program stands for kdesu, so that runs as a user start the script.
        KdesuCheckedPath = "/bin/sh";
        // The konsole calls stand in sorted order, '/' before 'c', because the checks sort the
        // recorded ones before comparing.
        m_program = {
            Rootschleuse::Startskript::Path,
            u"KDESU-PiSi-Skript.sh kann nicht anlegen werden! Bitte Verzeichnisse und Rechte prüfen!"_s,
            QByteArray::fromStdString(Rootschleuse::Startskript::text(Befta::programFolder())),
            {"--background-mode -e /tmp/./KDESU-PiSi-Skript.sh",
             "--background-mode -e chmod 755 /tmp/KDESU-PiSi-Skript.sh"},
            false,
            [this](QStringList &displayed) { return formCreate(displayed); }};
    }
    void init()
    {
        std::filesystem::remove_all(Rootschleuse::Startskript::Path);
        std::filesystem::remove_all("/tmp/robust-tausch");
        ::unlink(Tmp::Victim);
        // writeTo opens with O_EXCL, so a victim left over would make this fail.
        QVERIFY(Tmp::writeTo(Tmp::Victim, Tmp::VictimContent, 0644));
    }

    void attacks_data() { Tmp::attacksData(); }
    void attacks() { Tmp::attack(m_program); }
    void swapping() { Tmp::swapping(m_program, 400); }
    void fullTmp_data() { Tmp::fullTmpData(); }
    void fullTmp() { Tmp::fullTmp(m_program); }
    void folderStates_data() { Tmp::folderStatesData(); }
    void folderStates() { Tmp::folderState(m_program); }
};

QTEST_MAIN(TestTmpRootschleuse)
#include "test_tmp_rootschleuse.moc"
