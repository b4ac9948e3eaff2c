// SPDX-FileCopyrightText: 2026 The Befehlstafel authors
// SPDX-License-Identifier: GPL-3.0-or-later

// Befehlstafel's command script against a hostile /tmp (see tmpattacks.h).
#include "commandscript.h"
#include "mainwindow.h"
#include "tmpattacks.h"

#include <memory>

using namespace Qt::Literals::StringLiterals;

class TestTmpBefehlstafel : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<TFormBefehlstafel> m_form;
    Tmp::Program m_program;

    // FormCreate as at program start, when the script is always written.
    int formCreate(QStringList &displayed)
    {
        m_form->state = {};
        return Tmp::run([this] { m_form->FormCreate(m_form.get()); }, false, m_program.message,
                        displayed);
    }

private Q_SLOTS:
    void initTestCase()
    {
        qunsetenv("LC_ALL");
        qunsetenv("LC_MESSAGES");
        qputenv("LANG", "de_DE.UTF-8");
        m_form = std::make_unique<TFormBefehlstafel>();
        FormBefehlstafel = m_form.get();
        m_program = {
            Befehlsskript::Path,
            u"PiSi-Skript.sh kann nicht anlegen werden! Bitte Verzeichnisse und Rechte prüfen!"_s,
            QByteArray::fromStdString(Befehlsskript::text("de")),
            {"--background-mode -e chmod 755 /tmp/PiSi-Skript.sh"},
            [this](QStringList &displayed) { return formCreate(displayed); }};
    }
    void init()
    {
        std::filesystem::remove_all(Befehlsskript::Path);
        std::filesystem::remove_all("/tmp/robust-tausch");
        ::unlink(Tmp::Victim);
        QVERIFY(Tmp::writeTo(Tmp::Victim, Tmp::VictimContent, 0644));
    }
    void cleanupTestCase() { FormBefehlstafel = nullptr; }

    void attacks_data() { Tmp::attacksData(); }
    void attacks() { Tmp::attack(m_program); }
    void swapping() { Tmp::swapping(m_program, 400); }
    void fullTmp_data() { Tmp::fullTmpData(); }
    void fullTmp() { Tmp::fullTmp(m_program); }
    void folderStates_data() { Tmp::folderStatesData(); }
    void folderStates() { Tmp::folderState(m_program); }
};

QTEST_MAIN(TestTmpBefehlstafel)
#include "test_tmp_befehlstafel.moc"
