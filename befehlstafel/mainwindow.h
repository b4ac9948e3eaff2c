// SPDX-FileCopyrightText: 2026 The Befehlstafel authors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "mainstate.h"

#include <QWidget>
#include <string>

class QLabel;
class QLineEdit;
class QPushButton;
namespace Befehlstafel {
class Panel;
class SpeedButton;
} // namespace Befehlstafel

// The main window of Befehlstafel.
class TFormBefehlstafel : public QWidget
{
    Q_OBJECT

public:
    // Builds the layout; FormCreate is run by the caller (see main.cpp) so
    // that an error in it reaches the error report with the window in place.
    explicit TFormBefehlstafel(QWidget *parent = nullptr);

    Befehlstafel::MainState state;

    Befehlstafel::Panel *PanelInformation;
    QLabel *ImagePiSi1;
    QLabel *ImagePiSi2;
    Befehlstafel::SpeedButton *SpeedButtonDeutsch;
    Befehlstafel::SpeedButton *SpeedButtonEnglisch;
    Befehlstafel::SpeedButton *SpeedButtonNiederlaendisch;
    QPushButton *BitBtnKonsole;
    QPushButton *BitBtnHilfe;
    QPushButton *BitBtnLizenz;
    Befehlstafel::Panel *PanelTitelInformation;
    Befehlstafel::Panel *PanelBefehle;
    Befehlstafel::Panel *PanelTitelBefehle;
    QPushButton *BitBtnSR;
    QPushButton *BitBtnUP;
    QPushButton *BitBtnLR;
    QPushButton *BitBtnInfo;
    QPushButton *BitBtnIT;
    QPushButton *BitBtnRM;
    QPushButton *BitBtnLU;
    QPushButton *BitBtnCHECK;
    QPushButton *BitBtnLI;
    QPushButton *BitBtnClean;
    QPushButton *BitBtnLN;
    QPushButton *BitBtnUR;
    QPushButton *BitBtnREINSTALL;
    Befehlstafel::Panel *PanelProgrammName;
    QLineEdit *EditPaketName;

    // Centres the window on the screen, shows it and gives BitBtnKonsole,
    // the first tab stop, the focus.
    void showCentred();

    // Event handlers; each runs inside Befta::runHandler when wired to a click.
    void FormCreate(QObject *sender);
    void SpeedButtonDeutschClick(QObject *sender);
    void SpeedButtonEnglischClick(QObject *sender);
    void SpeedButtonNiederlaendischClick(QObject *sender);
    void BitBtnKonsoleClick(QObject *sender);
    void BitBtnHilfeClick(QObject *sender);
    void BitBtnLizenzClick(QObject *sender);
    void BitBtnLRClick(QObject *sender);
    void BitBtnURClick(QObject *sender);
    void BitBtnSRClick(QObject *sender);
    void BitBtnInfoClick(QObject *sender);
    void BitBtnITClick(QObject *sender);
    void BitBtnREINSTALLClick(QObject *sender);
    void BitBtnRMClick(QObject *sender);
    void BitBtnCleanClick(QObject *sender);
    void BitBtnLUClick(QObject *sender);
    void BitBtnUPClick(QObject *sender);
    void BitBtnLNClick(QObject *sender);
    void BitBtnLIClick(QObject *sender);
    void BitBtnCHECKClick(QObject *sender);

private:
    // True while a button's handler runs, its prompts and terminal included.
    bool m_handlerRunning = false;

    void SkriptSchreiben(QObject *sender);
    // In place of writing, when root's script cannot be replaced (see
    // Befehlstafel::Befehlsskript::rootsScriptLanguage); STORED is its language.
    void useRootsScript(const std::string &stored);
    // Writes the command script in LANGUAGE; false when it cannot be put in
    // place, and at start also when a write fails.
    bool writeScript(const std::string &language) const;
    // When what lies at the script's path is not the program's script:
    // says so, runs nothing, and writes it anew as at start.
    void startOver();
    void applyCaptions();
    QString PaketNameAbfragen();
    void SkriptAusfuehren();
    // Steps 1 to 5 of a command that needs a package name.
    void runPackageCommand(const QString &mode, const QString &command, const QString &extra,
                           bool confirm);
    void runSimpleCommand(const QString &mode, const QString &command);
};

extern TFormBefehlstafel *FormBefehlstafel;
