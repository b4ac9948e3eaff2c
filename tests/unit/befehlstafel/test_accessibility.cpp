// SPDX-FileCopyrightText: 2026 The Befehlstafel authors
// SPDX-License-Identifier: GPL-3.0-or-later

// What a screen reader learns of the main window, read through Qt's
// accessibility interfaces as the platform bridge reads them.
#include "captions.h"
#include "mainwindow.h"
#include "widgets/panel.h"
#include "widgets/speedbutton.h"

#include <QAccessible>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

using namespace Qt::Literals::StringLiterals;

namespace {

QString text(QWidget *widget, QAccessible::Text kind)
{
    QAccessibleInterface *accessible = QAccessible::queryAccessibleInterface(widget);
    return accessible ? accessible->text(kind) : u"(none)"_s;
}

QString name(QWidget *widget) { return text(widget, QAccessible::Name); }
QString description(QWidget *widget) { return text(widget, QAccessible::Description); }

} // namespace

class TestAccessibility : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // A plain top-level widget would be a filler.
    void windowIsAFrame()
    {
        TFormBefehlstafel form;
        QAccessibleInterface *window = QAccessible::queryAccessibleInterface(&form);
        QVERIFY(window);
        QCOMPARE(window->role(), QAccessible::Window);
        QCOMPARE(window->text(QAccessible::Name), u"Befehlstafel (Befta V. 1.4)"_s);
        QCOMPARE(window->childCount(), 4);
    }

    // Every button, flag and the field has a name and, where it has a hint,
    // that hint as its description, in the language shown; "fr" leaves the
    // design texts.
    void names_data()
    {
        QTest::addColumn<QByteArray>("language");
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("fieldHint");
        QTest::newRow("de") << "de"_ba << u"PaketName:"_s << u"Eingabe PaketName"_s;
        QTest::newRow("en") << "en"_ba << u"Package-Name:"_s << u"Insert Package-Name"_s;
        QTest::newRow("nl") << "nl"_ba << u"Pakketnaam:"_s << u"Voer de pakketnaam in"_s;
        QTest::newRow("fr: design") << "fr"_ba << u"PaketName:"_s << u"Eingabe PaketName"_s;
    }
    void names()
    {
        QFETCH(QByteArray, language);
        QFETCH(QString, field);
        QFETCH(QString, fieldHint);
        TFormBefehlstafel form;
        // A switch after another language, so that nothing of the first stays.
        if (language != "fr")
            Befehlstafel::Captions::apply(form, language == "nl" ? "de" : "nl");
        Befehlstafel::Captions::apply(form, language.toStdString());

        QCOMPARE(name(form.EditPaketName), field);
        QCOMPARE(description(form.EditPaketName), fieldHint);
        const QList<QPushButton *> buttons = form.findChildren<QPushButton *>();
        QCOMPARE(buttons.size(), 16);
        for (QPushButton *button : buttons) {
            QVERIFY2(!button->text().isEmpty(), qPrintable(button->objectName()));
            QCOMPARE(name(button), button->text());
            QCOMPARE(description(button), button->toolTip());
        }
        const QList<QWidget *> hintless = {form.BitBtnKonsole, form.BitBtnLizenz};
        for (QPushButton *button : buttons)
            QCOMPARE(description(button).isEmpty(), hintless.contains(button));

        // The flags speak their own language, whatever the window speaks.
        const QList<std::tuple<Befehlstafel::SpeedButton *, QString, QString>> flags = {
            {form.SpeedButtonDeutsch, u"Deutsch"_s, u"Deutsch"_s},
            {form.SpeedButtonEnglisch, u"English"_s, u"English"_s},
            {form.SpeedButtonNiederlaendisch, u"Nederlands"_s, u"Netherland"_s},
        };
        for (const auto &[flag, flagName, hint] : flags) {
            QCOMPARE(name(flag), flagName);
            QCOMPARE(description(flag), hint);
        }
    }

    // The field is labelled by its panel, the relation a screen reader follows.
    void fieldIsLabelled()
    {
        TFormBefehlstafel form;
        QAccessibleInterface *field = QAccessible::queryAccessibleInterface(form.EditPaketName);
        QAccessibleInterface *panel = QAccessible::queryAccessibleInterface(form.PanelProgrammName);
        const auto labels = field->relations(QAccessible::Label);
        QCOMPARE(labels.size(), 1);
        QCOMPARE(labels.first().first, panel);
        QCOMPARE(panel->role(), QAccessible::StaticText);
    }
};

QTEST_MAIN(TestAccessibility)
#include "test_accessibility.moc"
