// SPDX-FileCopyrightText: 2026 The Befehlstafel authors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "dialogs.h"
#include "programend.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

// Dialogs that answer from queues and record what was asked, so a test can
// drive the handlers without a person. Meanwhile the program's end
// (Befta::endProgram) throws ProgramEnded.
struct ProgramEnded
{};

class FakeDialogs : public Befta::Dialogs
{
public:
    FakeDialogs()
    {
        Befta::setDialogs(this);
        Befta::setProgramEnd([] { throw ProgramEnded{}; });
    }
    ~FakeDialogs() override
    {
        Befta::setDialogs(nullptr);
        Befta::setProgramEnd(nullptr);
    }

    // Answers, taken from the front; an empty optional stands for Cancel.
    QList<std::optional<QString>> inputAnswers;
    QList<bool> informationAnswers;
    bool errorAnswer = true;

    // What was shown, one entry per dialog: "kind|title|text".
    QStringList shown;

    void showMessage(const QString &text) override { shown << QStringLiteral("message||") + text; }

    void showInformation(const QString &text) override
    {
        shown << QStringLiteral("told|Information|") + text;
    }

    bool askInformation(const QString &text) override
    {
        shown << QStringLiteral("information|Information|") + text;
        return informationAnswers.isEmpty() ? false : informationAnswers.takeFirst();
    }

    std::optional<QString> inputQuery(const QString &title, const QString &prompt,
                                      const QString &value) override
    {
        shown << QStringLiteral("input|") + title + u'|' + prompt + u'|' + value;
        return inputAnswers.isEmpty() ? std::nullopt : inputAnswers.takeFirst();
    }

    bool reportError(const QString &text) override
    {
        shown << QStringLiteral("error||") + text;
        return errorAnswer;
    }
};
