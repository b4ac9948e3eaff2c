// SPDX-FileCopyrightText: 2026 The Befehlstafel authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "dialogs.h"

#include "x11title.h"

#include <QApplication>
#include <QInputDialog>
#include <QLabel>
#include <QMessageBox>

using namespace Qt::Literals::StringLiterals;

namespace Befta {

namespace {

// Texts are shown as they are, never read as rich text.
int runMessageBox(QMessageBox::Icon icon, const QString &title, const QString &text,
                  QMessageBox::StandardButtons buttons, QMessageBox::StandardButton defaultButton)
{
    QMessageBox box(icon, title, text, buttons, QApplication::activeWindow());
    box.setTextFormat(Qt::PlainText);
    box.setDefaultButton(defaultButton);
    return box.exec();
}

class QtDialogs : public Dialogs
{
public:
    void showMessage(const QString &text) override
    {
        runMessageBox(QMessageBox::NoIcon, QCoreApplication::applicationName(), text,
                      QMessageBox::Ok, QMessageBox::Ok);
    }

    void showInformation(const QString &text) override
    {
        runMessageBox(QMessageBox::Information, u"Information"_s, text, QMessageBox::Ok,
                      QMessageBox::Ok);
    }

    bool askInformation(const QString &text) override
    {
        // Cancel is the escape button, so Escape and closing are no Yes.
        return runMessageBox(QMessageBox::Information, u"Information"_s, text,
                             QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel,
                             QMessageBox::Yes)
               == QMessageBox::Yes;
    }

    std::optional<QString> inputQuery(const QString &title, const QString &prompt,
                                      const QString &value) override
    {
        QInputDialog dialog(QApplication::activeWindow());
        dialog.setInputMode(QInputDialog::TextInput);
        // Qt never hands the display server an empty title: it puts the
        // program's name in its place. A window manager shows one blank as
        // no title (KWin trims it), and that reaches Wayland too; on X11 the
        // title is emptied outright.
        dialog.setWindowTitle(title.isEmpty() ? u" "_s : title);
        dialog.setLabelText(QString(prompt).replace(u'\r', u'\n'));
        if (auto *label = dialog.findChild<QLabel *>())
            label->setTextFormat(Qt::PlainText);
        dialog.setTextValue(value);
        if (title.isEmpty())
            X11Title::clear(dialog);
        if (dialog.exec() != QDialog::Accepted)
            return std::nullopt;
        return dialog.textValue();
    }

    bool reportError(const QString &text) override
    {
        return runMessageBox(QMessageBox::Critical, QCoreApplication::applicationName(), text,
                             QMessageBox::Ok | QMessageBox::Cancel, QMessageBox::Ok)
               == QMessageBox::Ok;
    }
};

Dialogs *current = nullptr;

} // namespace

Dialogs &dialogs()
{
    static QtDialogs qtDialogs;
    return current ? *current : qtDialogs;
}

void setDialogs(Dialogs *replacement) { current = replacement; }

} // namespace Befta
