// SPDX-FileCopyrightText: 2026 The Befehlstafel authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "helpwindow.h"

#include "colours.h"
#include "commandscript.h"
#include "errorreport.h"
#include "framecentring.h"
#include "safefile.h"
#include "texts/help.h"
#include "uniquefd.h"

#include <QEvent>
#include <QPlainTextEdit>
#include <QTextBlock>
#include <QTextCursor>
#include <QWindow>

#include <unistd.h>

using namespace Qt::Literals::StringLiterals;

TFormInfo *FormInfo = nullptr;

namespace {

// Replaces the text of line NUMBER in place: no line is added or removed.
void replaceLine(QTextDocument *document, int number, const QString &text)
{
    const QTextBlock block = document->findBlockByNumber(number);
    if (!block.isValid())
        return;
    QTextCursor cursor(block);
    cursor.movePosition(QTextCursor::EndOfBlock, QTextCursor::KeepAnchor);
    cursor.insertText(text);
}

} // namespace

TFormInfo::TFormInfo(QWidget *parent)
    : QDialog(parent, Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                          | Qt::WindowMinMaxButtonsHint | Qt::WindowCloseButtonHint)
{
    setObjectName(u"FormInfo"_s);
    setWindowTitle(QString::fromUtf16(Befehlstafel::Texts::HelpWindowCaption));
    resize(675, 386);
    Befehlstafel::Colours::useInfoBkWindow(*this);

    // No layout: the text keeps its place and size when the window is resized.
    MemoHilfeLizenz = new QPlainTextEdit(this);
    MemoHilfeLizenz->setObjectName(u"MemoHilfeLizenz"_s);
    MemoHilfeLizenz->setGeometry(16, 16, 641, 360);
    MemoHilfeLizenz->setReadOnly(true);
    MemoHilfeLizenz->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    MemoHilfeLizenz->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    MemoHilfeLizenz->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    MemoHilfeLizenz->setFocusPolicy(Qt::StrongFocus);
    QPalette memoPalette = MemoHilfeLizenz->palette();
    memoPalette.setColor(QPalette::Base, Befehlstafel::Colours::clMoneyGreen);
    Befehlstafel::Colours::setDarkText(memoPalette);
    MemoHilfeLizenz->setPalette(memoPalette);
    MemoHilfeLizenz->setFocus();
}

void TFormInfo::insertDesign()
{
    // Laying the text out costs a noticeable part of the start, so the hidden
    // window gets it only when it is first needed.
    if (m_designSet)
        return;
    m_designSet = true;
    MemoHilfeLizenz->setPlainText(Befehlstafel::Texts::helpDesign().join(u'\n'));
    // Only lines are overwritten here, never undone.
    MemoHilfeLizenz->document()->setUndoRedoEnabled(false);
}

void TFormInfo::showEvent(QShowEvent *event)
{
    insertDesign();
    if (const QWidget *owner = parentWidget()) {
        Befehlstafel::FrameCentring::overWindow(*this, *owner);
        // Also where Qt would leave it out: the window manager then keeps
        // the window over its owner and knows where it belongs.
        if (windowHandle() && owner->windowHandle())
            windowHandle()->setTransientParent(owner->windowHandle());
    }
    QDialog::showEvent(event);
}

void TFormInfo::FormCreate(QObject *) {}

void TFormInfo::FormActivate(QObject *)
{
    insertDesign();
    {
        // Tried at every activation; after one failure the script is no
        // longer read in this run, so the language of that moment stays.
        const Befta::UniqueFd fd = Befta::openRegularForReading(Befehlstafel::Befehlsskript::Path);
        if (!fd.valid())
            HilfeStatus = "..";
        if (HilfeStatus != "..") {
            if (const auto code = Befehlstafel::Befehlsskript::readMarker(
                    fd.get(), Befehlstafel::Befehlsskript::Path))
                HilfeSprache = *code;
        }
    }

    const QStringList text =
        Befehlstafel::Texts::help(m_unstored.empty() ? HilfeSprache : m_unstored);
    QTextDocument *const document = MemoHilfeLizenz->document();
    for (int i = 0; i < text.size(); ++i)
        replaceLine(document, i, text.at(i));
}

bool TFormInfo::event(QEvent *event)
{
    const bool result = QDialog::event(event);
    if (event->type() == QEvent::WindowActivate)
        Befta::runHandler([this] { FormActivate(this); });
    return result;
}
