// SPDX-FileCopyrightText: 2026 The Befehlstafel authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "qttranslation.h"

#include <QAbstractButton>
#include <QLibraryInfo>
#include <QMessageBox>
#include <QtTest>

using namespace Qt::Literals::StringLiterals;

namespace {

// The buttons of the removal question, as the user reads them.
QStringList questionButtons()
{
    QMessageBox box(QMessageBox::Information, u"Information"_s, u"?"_s,
                    QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
    QStringList texts;
    for (const auto button : {QMessageBox::Yes, QMessageBox::No, QMessageBox::Cancel})
        texts << box.button(button)->text().remove(u'&');
    return texts;
}

} // namespace

class TestQtTranslation : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void cleanup() { QtTranslation::use("en"); }

    // Each switch replaces the language before, back to English too.
    void followsEverySwitch()
    {
        const QString folder = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
        if (!QFile::exists(folder + u"/qtbase_de.qm"_s)
            || !QFile::exists(folder + u"/qtbase_nl.qm"_s))
            QSKIP("Qt's translations are not installed (Debian: qt6-translations-l10n)");
        const QStringList english{u"Yes"_s, u"No"_s, u"Cancel"_s};
        QCOMPARE(questionButtons(), english);
        const std::pair<const char *, QStringList> steps[] = {
            {"de", {u"Ja"_s, u"Nein"_s, u"Abbrechen"_s}},
            {"nl", {u"Ja"_s, u"Nee"_s, u"Annuleren"_s}},
            {"en", english},
            {"de", {u"Ja"_s, u"Nein"_s, u"Abbrechen"_s}},
            // A code the program keeps but has no captions for.
            {"n", english},
        };
        for (const auto &[language, buttons] : steps) {
            QtTranslation::use(language);
            QCOMPARE(questionButtons(), buttons);
        }
    }

    // Without the translations the buttons stay English, and nothing fails.
    void missingTranslationsLeaveEnglish()
    {
        QTemporaryDir empty;
        QtTranslation::use("de", empty.path());
        QCOMPARE(questionButtons(), (QStringList{u"Yes"_s, u"No"_s, u"Cancel"_s}));
    }
};

QTEST_MAIN(TestQtTranslation)
#include "test_qttranslation.moc"
