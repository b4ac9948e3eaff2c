/*
 * Defines two global language codes, both starting as "ge", and a dialog that owns its text field
 * as Qt parent.
 */
#include "Unit2.h"

#include <QEvent>
#include <QPlainTextEdit>

std::string HilfeSprache = "ge";
std::string HilfeStatus = "ge";
TFormInfo *FormInfo = nullptr;

TFormInfo::TFormInfo(QWidget *parent) : QDialog(parent)
{
    MemoHilfeLizenz = new QPlainTextEdit(this);
}

void TFormInfo::FormCreate(QObject *) {}
void TFormInfo::FormActivate(QObject *) {}

bool TFormInfo::event(QEvent *event)
{
    return QDialog::event(event);
}
