// SPDX-FileCopyrightText: 2026 The Befehlstafel authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "qttranslation.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>

#include <memory>

using namespace Qt::Literals::StringLiterals;

namespace QtTranslation {

void use(std::string_view language, const QString &folder)
{
    // One translator for the program's life, installed while it holds a
    // translation; a second one would let the previous language win.
    static std::unique_ptr<QTranslator> translator;
    if (translator) {
        QCoreApplication::removeTranslator(translator.get());
        translator.reset();
    }
    if (language != "de" && language != "nl")
        return;
    auto next = std::make_unique<QTranslator>();
    const QString from =
        folder.isEmpty() ? QLibraryInfo::path(QLibraryInfo::TranslationsPath) : folder;
    if (!next->load(u"qtbase_"_s + QString::fromLatin1(language), from))
        return;
    QCoreApplication::installTranslator(next.get());
    translator = std::move(next);
}

} // namespace QtTranslation
