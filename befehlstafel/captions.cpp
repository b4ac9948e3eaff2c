// SPDX-FileCopyrightText: 2026 The Befehlstafel authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "captions.h"

#include "captionfit.h"
#include "language.h"

#include "mainwindow.h"
#include "texts/controls.h"
#include "widgets/panel.h"
#include "widgets/speedbutton.h"

#include <QLineEdit>
#include <QPushButton>

namespace Befehlstafel::Captions {

void putDesign(TFormBefehlstafel &form)
{
    for (const Texts::ControlText &line : Texts::controlTexts()) {
        const QString text = QString::fromUtf16(line.design ? line.design : line.texts[0]);
        std::visit(
            [&](auto field) {
                if (line.property == Texts::Property::Caption) {
                    (form.*field)->setText(text);
                    CaptionFit::fit(*(form.*field), text);
                } else
                    (form.*field)->setToolTip(text);
            },
            line.control);
    }
    for (const Texts::FlagText &flag : Texts::flagTexts()) {
        (form.*flag.flag)->setToolTip(QString::fromUtf16(flag.hint));
        (form.*flag.flag)->setAccessibleName(QString::fromUtf16(flag.name));
    }
    // The relation a screen reader follows from the field to its label, and
    // the field's name while apply has not run.
    form.PanelProgrammName->setBuddy(form.EditPaketName);
    CaptionFit::fit(*form.PanelTitelInformation, form.PanelTitelInformation->text());
    // Whatever is typed: its height decides.
    CaptionFit::fit(*form.EditPaketName, QString());
}

void apply(TFormBefehlstafel &form, std::string_view language)
{
    const int index = Befehlstafel::Language::column(language);
    if (index < 0)
        return;
    for (const Texts::ControlText &line : Texts::controlTexts()) {
        const QString text = QString::fromUtf16(line.texts[std::size_t(index)]);
        std::visit(
            [&](auto field) {
                auto *control = form.*field;
                // Set, not left to Qt's fallbacks, so that a screen reader
                // hears of the change.
                if (line.property == Texts::Property::Caption) {
                    control->setText(text);
                    CaptionFit::fit(*control, text);
                    if (line.labelled)
                        (form.*line.labelled)->setAccessibleName(text);
                } else {
                    control->setToolTip(text);
                    control->setAccessibleDescription(text);
                }
            },
            line.control);
    }
}

} // namespace Befehlstafel::Captions
