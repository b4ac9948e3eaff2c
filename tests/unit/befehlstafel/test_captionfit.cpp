// SPDX-FileCopyrightText: 2026 The Befehlstafel authors
// SPDX-License-Identifier: GPL-3.0-or-later

// Every caption of the main window shows whole at desktop fonts of 9 to 16
// pt, in Noto Sans and DejaVu Sans, in German, English and Dutch; so does a
// name typed into the package field. Whole: the control shows as much ink as
// the text drawn freely in the control's font, clear of the control's frame
// and of a command button's focus ring.
#include "captions.h"
#include "mainwindow.h"
#include "widgets/commandbutton.h"
#include "widgets/panel.h"

#include <QApplication>
#include <QFontDatabase>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QtTest>

using namespace Qt::Literals::StringLiterals;

namespace {

// The smallest rectangle holding every pixel in which A and B differ.
QRect differing(const QImage &a, const QImage &b)
{
    QRect result;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            if (a.pixel(x, y) != b.pixel(x, y))
                result |= QRect(x, y, 1, 1);
    return result;
}

// The ink of TEXT drawn in FONT with room all round.
QSize freeInk(const QFont &font, const QString &text)
{
    const QFontMetrics metrics(font);
    QImage image(metrics.horizontalAdvance(text) + 4 * metrics.height(), 4 * metrics.height(),
                 QImage::Format_RGB32);
    image.fill(Qt::white);
    const QImage blank = image;
    {
        QPainter painter(&image);
        painter.setFont(font);
        painter.setPen(Qt::black);
        painter.drawText(2 * metrics.height(), 2 * metrics.height(), text);
    }
    return differing(image, blank).size();
}

// What CONTROL shows of its caption (or typed text), and where.
QRect shownInk(QWidget &control, const std::function<void(const QString &)> &setText,
               const QString &text)
{
    setText(QString());
    const QImage blank = control.grab().toImage();
    setText(text);
    return differing(control.grab().toImage(), blank);
}

bool haveNoto()
{
    static const bool loaded = [] {
        bool all = true;
        for (const char *face : {"Regular", "Italic", "Bold", "BoldItalic"})
            all = QFontDatabase::addApplicationFont(
                      u"/usr/share/fonts/truetype/noto/NotoSans-%1.ttf"_s.arg(
                          QLatin1StringView(face)))
                      >= 0
                  && all;
        return all;
    }();
    return loaded;
}

} // namespace

class TestCaptionFit : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void whole_data()
    {
        QTest::addColumn<QString>("family");
        QTest::addColumn<int>("points");
        QTest::addColumn<QString>("language");
        for (const QString &family : {u"DejaVu Sans"_s, u"Noto Sans"_s})
            for (int points = 9; points <= 16; ++points)
                for (const QString &language : {u"de"_s, u"en"_s, u"nl"_s})
                    QTest::addRow("%s %d pt %s", qPrintable(family), points, qPrintable(language))
                        << family << points << language;
    }
    void whole()
    {
        QFETCH(QString, family);
        QFETCH(int, points);
        QFETCH(QString, language);
        if (family.startsWith(u"Noto"_s) && !haveNoto())
            QSKIP("Noto Sans is not installed (Debian: fonts-noto-core)");
        QApplication::setFont(QFont(family, points));
        TFormBefehlstafel form;
        QCOMPARE(QFontInfo(form.font()).family(), family);
        Befehlstafel::Captions::apply(form, language.toStdString());

        QStringList faults;
        const auto check = [&](QWidget &control, const QString &text, const QRect &clear,
                               const std::function<void(const QString &)> &setText) {
            const QRect shown = shownInk(control, setText, text);
            const QSize free = freeInk(control.font(), text);
            // Antialiasing may place a glyph's edge one pixel either way.
            if (shown.width() < free.width() - 1 || shown.height() < free.height() - 1
                || !clear.contains(shown))
                faults << u"%1 (%2 at %3 pt): ink %4x%5 at (%6, %7), whole %8x%9 inside (%10, "
                          "%11, %12x%13)"_s.arg(control.objectName(), text)
                              .arg(control.font().pointSizeF())
                              .arg(shown.width())
                              .arg(shown.height())
                              .arg(shown.x())
                              .arg(shown.y())
                              .arg(free.width())
                              .arg(free.height())
                              .arg(clear.x())
                              .arg(clear.y())
                              .arg(clear.width())
                              .arg(clear.height());
        };
        const int ring =
            Befehlstafel::CommandButton::RingInset + Befehlstafel::CommandButton::RingWidth;
        for (QPushButton *button : form.findChildren<QPushButton *>())
            check(*button, button->text(), button->rect().adjusted(ring, ring, -ring, -ring),
                  [button](const QString &text) { button->setText(text); });
        for (Befehlstafel::Panel *panel :
             {form.PanelTitelInformation, form.PanelTitelBefehle, form.PanelProgrammName})
            check(*panel, panel->text(), panel->contentsRect(),
                  [panel](const QString &text) { panel->setText(text); });
        // A name with accents and descenders; the field's frame is two
        // pixels wide in every style used here.
        QLineEdit *const edit = form.EditPaketName;
        check(*edit, u"ÄÖÜ Geïnstalleerde gjpqy"_s, edit->rect().adjusted(2, 2, -2, -2),
              [edit](const QString &text) { edit->setText(text); });
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(u"\n"_s)));
    }
};

QTEST_MAIN(TestCaptionFit)
#include "test_captionfit.moc"
