#pragma once

#include <QDialog>
#include <string>

class QPlainTextEdit;

// Module state of the help window's unit.
extern std::string HilfeSprache;  // the language code last read from the script
extern std::string HilfeStatus;   // ".." once opening the script has failed

// The help and licence window, shown modally from the main window.
class TFormInfo : public QDialog
{
    Q_OBJECT

public:
    explicit TFormInfo(QWidget *parent = nullptr);

    QPlainTextEdit *MemoHilfeLizenz;

    void FormCreate(QObject *sender);
    // Reads the language from the command script and shows its help text.
    void FormActivate(QObject *sender);

protected:
    // Runs FormActivate at every activation of the window.
    bool event(QEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    // Puts the design text in the first time the window needs it.
    void entwurfEinsetzen();
    bool m_entwurfGesetzt = false;
};

extern TFormInfo *FormInfo;
