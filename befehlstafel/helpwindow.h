// SPDX-FileCopyrightText: 2026 The Befehlstafel authors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QDialog>
#include <string>

class QPlainTextEdit;

// The help and licence window, shown modally from the main window.
class TFormInfo : public QDialog
{
    Q_OBJECT

public:
    explicit TFormInfo(QWidget *parent = nullptr);

    QPlainTextEdit *MemoHilfeLizenz;

    std::string HilfeSprache = "ge"; // the language code last read from the script
    std::string HilfeStatus = "ge";  // ".." once opening the script has failed

    // LANGUAGE is the main window's, which the command script could not
    // store (it is root's); the help follows it in place of the script's
    // until it is called with the empty text.
    void followUnstored(const std::string &language) { m_unstored = language; }

    void FormCreate(QObject *sender);
    // Reads the language from the command script and shows its help text.
    void FormActivate(QObject *sender);

protected:
    // Runs FormActivate at every activation of the window.
    bool event(QEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    // Puts the design text in the first time the window needs it.
    void insertDesign();
    bool m_designSet = false;
    std::string m_unstored;
};

extern TFormInfo *FormInfo;
