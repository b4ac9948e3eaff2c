// SPDX-FileCopyrightText: 2026 The Befehlstafel authors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QWidget>

// True at program start; false when the start script had to be written.
extern bool Vorhanden;

// The kdesu that FormCreate looks for when not run as root: the start
// script's own, Rootschleuse::Startskript::KdesuPath; tests point it elsewhere.
extern const char *KdesuCheckedPath;

// Rootschleuse's only window. FormCreate ends the program on its normal
// paths, so the window is shown only when an error escaped FormCreate and the
// user went on from the error report.
class TFormKDESU : public QWidget
{
    Q_OBJECT

public:
    explicit TFormKDESU(QWidget *parent = nullptr);

    // Shows the window at the top edge of the screen, centred across it.
    void showAtTop();

    // Writes the start script when needed, makes it executable, runs it in a
    // hidden terminal, waits for that terminal and ends the program. A normal
    // user without a kdesu to run, or whose KDE 4 kdesu path leads straight
    // to KDE Frameworks' kdesu, gets a message in place of the run; a run
    // that ends with 126 or 127 gets one after it.
    void FormCreate(QObject *sender);
};

extern TFormKDESU *FormKDESU;
