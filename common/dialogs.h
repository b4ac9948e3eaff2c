// SPDX-FileCopyrightText: 2026 The Befehlstafel authors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QString>
#include <optional>

namespace Befta {

// The dialogs that both programs show, behind one small interface so that
// tests can answer them. Every dialog is modal.
class Dialogs
{
public:
    virtual ~Dialogs() = default;

    // A message box with the text and one OK button.
    virtual void showMessage(const QString &text) = 0;

    // An information box titled "Information" with the text and one OK
    // button: it only tells, and the program goes on.
    virtual void showInformation(const QString &text) = 0;

    // An information dialog titled "Information" with Yes, No and Cancel,
    // Yes being the default. True only for Yes; Escape or closing is not Yes.
    virtual bool askInformation(const QString &text) = 0;

    // An input dialog: title, prompt (its CR-separated parts are shown as
    // separate lines), one edit field with a start value, OK and Cancel.
    // The entered text for OK, nothing for Cancel.
    virtual std::optional<QString> inputQuery(const QString &title, const QString &prompt,
                                              const QString &value) = 0;

    // The general error report: the error's text with OK and Cancel.
    // True for OK (go on), false for Cancel.
    virtual bool reportError(const QString &text) = 0;
};

// The dialogs in use; the Qt ones unless a test has put others in place.
Dialogs &dialogs();
void setDialogs(Dialogs *dialogs);

} // namespace Befta
