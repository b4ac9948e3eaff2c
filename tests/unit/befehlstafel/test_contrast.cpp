// SPDX-FileCopyrightText: 2026 The Befehlstafel authors
// SPDX-License-Identifier: GPL-3.0-or-later

// Every text of both windows stays readable under light and dark colour
// schemes: the contrast between text and background, measured in the
// rendered pixels as WCAG defines it, reaches 4.5:1; a button's focus shows
// at 3:1.
#include "colourschemes.h"
#include "helpwindow.h"
#include "mainwindow.h"
#include "widgets/panel.h"

#include <QApplication>
#include <QHash>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QToolTip>
#include <QtTest>

#include <cmath>

using namespace Qt::Literals::StringLiterals;

namespace {

constexpr double Required = 4.5;

double channel(int value)
{
    const double c = value / 255.0;
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

double luminance(QRgb rgb)
{
    return 0.2126 * channel(qRed(rgb)) + 0.7152 * channel(qGreen(rgb))
           + 0.0722 * channel(qBlue(rgb));
}

double contrast(QRgb a, QRgb b)
{
    const double la = luminance(a);
    const double lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// The contrast of the text in REGION of IMAGE: each row's most frequent
// colour is its background (a style may shade a button from top to bottom),
// and the text is the pixel that stands out most from it, the core of a glyph.
double textContrast(const QImage &image, const QRect &region)
{
    double best = 1.0;
    for (int y = region.top(); y <= region.bottom(); ++y) {
        QHash<QRgb, int> counts;
        for (int x = region.left(); x <= region.right(); ++x)
            ++counts[image.pixel(x, y)];
        QRgb background = 0;
        int most = 0;
        for (auto it = counts.cbegin(); it != counts.cend(); ++it) {
            if (it.value() > most) {
                most = it.value();
                background = it.key();
            }
        }
        for (auto it = counts.cbegin(); it != counts.cend(); ++it)
            best = std::max(best, contrast(it.key(), background));
    }
    return best;
}

// The inside of CONTROL in the picture of its window, without the frame.
QRect inside(const QWidget *control)
{
    return QRect(control->mapTo(control->window(), QPoint(0, 0)), control->size())
        .adjusted(3, 3, -3, -3);
}

QWidget *visibleToolTip()
{
    const auto windows = QApplication::topLevelWidgets();
    for (QWidget *window : windows) {
        if (window->inherits("QTipLabel") && window->isVisible())
            return window;
    }
    return nullptr;
}

} // namespace

class TestContrast : public QObject
{
    Q_OBJECT

    QPalette m_default;

private Q_SLOTS:
    void initTestCase()
    {
        QApplication::setFont(QFont(u"DejaVu Sans"_s, 9));
        m_default = QApplication::palette();
    }
    void cleanup() { QApplication::setPalette(m_default); }

    void texts_data()
    {
        QTest::addColumn<QPalette>("palette");
        QTest::newRow("default") << m_default;
        for (const ColourSchemes::Scheme *scheme :
             {&ColourSchemes::BreezeLight, &ColourSchemes::LightWithDarkViews,
              &ColourSchemes::BreezeDark})
            QTest::newRow(scheme->name) << ColourSchemes::palette(*scheme);
    }

    // The windows are made after the palette is applied, as at a start under
    // that scheme.
    void texts()
    {
        QFETCH(QPalette, palette);
        QApplication::setPalette(palette);

        TFormBefehlstafel form;
        TFormInfo info(&form);
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        form.EditPaketName->setFocus();
        QTest::keyClicks(form.EditPaketName, u"mc"_s);
        // The text cursor inverts what lies below it; only the text counts.
        form.EditPaketName->clearFocus();
        const QImage main = form.grab().toImage();

        QList<std::pair<QString, double>> ratios;
        const auto measure = [&](const QWidget *control, const QImage &picture,
                                 const QRect &region) {
            ratios.append({control->objectName(), textContrast(picture, region)});
        };
        const auto buttons = form.findChildren<QPushButton *>();
        QCOMPARE(buttons.size(), 16);
        for (const QPushButton *button : buttons)
            measure(button, main, inside(button));
        for (const Befehlstafel::Panel *panel :
             {form.PanelTitelInformation, form.PanelTitelBefehle, form.PanelProgrammName})
            measure(panel, main, inside(panel));
        measure(form.EditPaketName, main, inside(form.EditPaketName));

        QToolTip::showText(form.BitBtnLR->mapToGlobal(QPoint(20, 20)), form.BitBtnLR->toolTip(),
                           form.BitBtnLR);
        QWidget *tip = nullptr;
        QVERIFY(QTest::qWaitFor([&] { return (tip = visibleToolTip()) != nullptr; }));
        tip->setObjectName(u"tooltip"_s);
        measure(tip, tip->grab().toImage(), tip->rect().adjusted(3, 3, -3, -3));
        QToolTip::hideText();

        info.show();
        QVERIFY(QTest::qWaitForWindowExposed(&info));
        const QWidget *viewport = info.MemoHilfeLizenz->viewport();
        const QRect text(viewport->mapTo(&info, QPoint(0, 0)), viewport->size());
        measure(info.MemoHilfeLizenz, info.grab().toImage(), text.adjusted(2, 2, -2, -2));

        QStringList all;
        QStringList low;
        for (const auto &[name, ratio] : std::as_const(ratios)) {
            const QString entry = u"%1 %2"_s.arg(name).arg(ratio, 0, 'f', 1);
            all.append(entry);
            if (ratio < Required)
                low.append(entry);
        }
        qInfo("%s", qPrintable(all.join(u", "_s)));
        QVERIFY2(low.isEmpty(), qPrintable(u"below 4.5:1: "_s + low.join(u", "_s)));
    }

    // A focused button shows it all round: on each side, pixels that its
    // focus changed reach 3:1 against what was there without it.
    void focusRing_data() { texts_data(); }
    void focusRing()
    {
        QFETCH(QPalette, palette);
        QApplication::setPalette(palette);
        TFormBefehlstafel form;
        form.show();
        QVERIFY(QTest::qWaitForWindowActive(&form));
        QPushButton *const button = form.BitBtnLR;
        form.EditPaketName->setFocus();
        const QImage before = button->grab().toImage();
        button->setFocus(Qt::TabFocusReason);
        const QImage after = button->grab().toImage();
        QCOMPARE(after.size(), before.size());

        // The best contrast of a changed pixel in each half-side band.
        const int w = after.width(), h = after.height();
        const QRect sides[] = {
            {0, 0, w, h / 3}, {0, h - h / 3, w, h / 3}, {0, 0, w / 6, h}, {w - w / 6, 0, w / 6, h}};
        for (const QRect &side : sides) {
            double best = 1.0;
            for (int y = side.top(); y <= side.bottom(); ++y)
                for (int x = side.left(); x <= side.right(); ++x)
                    best = std::max(best, contrast(after.pixel(x, y), before.pixel(x, y)));
            QVERIFY2(best >= 3.0,
                     qPrintable(u"the focus shows at %1:1 only near (%2, %3)"_s.arg(best, 0, 'f', 1)
                                    .arg(side.x())
                                    .arg(side.y())));
        }
    }
};

QTEST_MAIN(TestContrast)
#include "test_contrast.moc"
