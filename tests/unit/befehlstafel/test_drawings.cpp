// SPDX-FileCopyrightText: 2026 The Befehlstafel authors
// SPDX-License-Identifier: GPL-3.0-or-later

// The pictures as the programs draw them: where each may draw, what must
// stay transparent, a few colours that tell the flags apart, their sizes and
// sharpness at each device pixel ratio, whole flags on their buttons, and the
// window icon's sizes.

#include "pictures.h"
#include "widgets/speedbutton.h"
#include "windowicon.h"

#include <QApplication>
#include <QImage>
#include <QRect>
#include <QSet>
#include <QTest>

using namespace Qt::Literals::StringLiterals;
using Befehlstafel::Pictures::Flag;

namespace {

QImage argb(const QPixmap &picture)
{
    return picture.toImage().convertToFormat(QImage::Format_ARGB32);
}

QImage flagImage(const QString &name, qreal ratio = 1)
{
    const Flag country = name == u"de"_s   ? Flag::Germany
                         : name == u"en"_s ? Flag::England
                                           : Flag::Netherlands;
    return argb(Befehlstafel::Pictures::flag(country, ratio));
}

const qreal Ratios[] = {1, 1.25, 1.5, 2};

// Rough colour names, enough to tell the bands of a flag apart.
enum class Tone { Dark, Red, Gold, White, Blue };

bool matches(QRgb c, Tone tone)
{
    const int r = qRed(c), g = qGreen(c), b = qBlue(c);
    switch (tone) {
    case Tone::Dark:
        return r < 60 && g < 60 && b < 60;
    case Tone::Red:
        return r > 150 && g < 80 && b < 80;
    case Tone::Gold:
        return r > 200 && g > 150 && b < 80;
    case Tone::White:
        return r > 200 && g > 200 && b > 200;
    case Tone::Blue:
        return b > 100 && r < 60 && g < 100;
    }
    return false;
}

} // namespace

Q_DECLARE_METATYPE(Tone)
Q_DECLARE_METATYPE(Flag)

class TestDrawings : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void kittenStaysInField_data();
    void kittenStaysInField();
    void flagLiesInField_data();
    void flagLiesInField();
    void flagColours_data();
    void flagColours();
    void sharpAtEachRatio_data();
    void sharpAtEachRatio();
    void flagsWholeOnTheirButtons_data();
    void flagsWholeOnTheirButtons();
    void icon();
};

void TestDrawings::kittenStaysInField_data()
{
    QTest::addColumn<qreal>("ratio");
    for (const qreal ratio : Ratios)
        QTest::addRow("%gx", ratio) << ratio;
}

// Shown unscaled in a 58-pixel-wide control: the figure must keep to its box
// so that nothing is cut off, and yet fill it.
void TestDrawings::kittenStaysInField()
{
    QFETCH(qreal, ratio);
    const QImage picture = argb(Befehlstafel::Pictures::kitten(ratio));
    const int side = qCeil(64 * ratio);
    QCOMPARE(picture.size(), QSize(side, side));

    const QRect field(QPoint(qFloor(14 * ratio), qFloor(2 * ratio)),
                      QPoint(qCeil(50 * ratio) - 1, qCeil(62 * ratio) - 1));
    QRect covered;
    int white = 0, orange = 0;
    for (int y = 0; y < side; ++y) {
        for (int x = 0; x < side; ++x) {
            const QRgb c = picture.pixel(x, y);
            if (qAlpha(c) == 0)
                continue;
            if (!field.contains(x, y))
                QFAIL(qPrintable(u"pixel %1,%2 outside the figure's box"_s.arg(x).arg(y)));
            covered |= QRect(x, y, 1, 1);
            if (qAlpha(c) == 255 && matches(c, Tone::White))
                ++white;
            if (qAlpha(c) == 255 && qRed(c) > 200 && qGreen(c) > 100 && qGreen(c) < 190
                && qBlue(c) < 90)
                ++orange;
        }
    }
    // The box lies within the control's 58 columns, so this follows from the
    // above; stated because it is what the window relies on.
    QVERIFY(field.right() < 58 * ratio);
    QVERIFY2(covered.width() >= 30 * ratio && covered.height() >= 50 * ratio,
             "figure fills too little of its box");
    QVERIFY2(white >= 300 * ratio * ratio, "no white kitten");
    QVERIFY2(orange >= 150 * ratio * ratio, "no orange box");
}

void TestDrawings::flagLiesInField_data()
{
    QTest::addColumn<QString>("name");
    QTest::newRow("de") << u"de"_s;
    QTest::newRow("en") << u"en"_s;
    QTest::newRow("nl") << u"nl"_s;
}

// The flag fills 29x22 pixels exactly; its shadow is at most two pixels wide
// and half-transparent, everything else clear.
void TestDrawings::flagLiesInField()
{
    QFETCH(QString, name);
    const QImage picture = flagImage(name);
    QCOMPARE(picture.size(), QSize(32, 32));

    const QRect flag(1, 5, 29, 22);
    const QRect shadow(0, 3, 32, 26);
    const QRect ring = flag.adjusted(-1, -1, 1, 1);
    int ringPixels = 0, translucent = 0;
    for (int y = 0; y < 32; ++y) {
        for (int x = 0; x < 32; ++x) {
            const int alpha = qAlpha(picture.pixel(x, y));
            const QString where = u"%1 at %2,%3: alpha %4"_s.arg(name).arg(x).arg(y).arg(alpha);
            if (flag.contains(x, y)) {
                QVERIFY2(alpha == 255, qPrintable(where));
            } else if (!shadow.contains(x, y)) {
                QVERIFY2(alpha == 0, qPrintable(where));
            } else if (ring.contains(x, y)) {
                ++ringPixels;
                if (alpha > 0 && alpha < 255)
                    ++translucent;
            }
        }
    }
    QVERIFY2(translucent * 10 >= ringPixels * 9, "the shadow ring is not half-transparent");
}

void TestDrawings::flagColours_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QPoint>("point");
    QTest::addColumn<Tone>("tone");

    QTest::newRow("de top band") << u"de"_s << QPoint(15, 6) << Tone::Dark;
    QTest::newRow("de middle band") << u"de"_s << QPoint(15, 16) << Tone::Red;
    QTest::newRow("de bottom band") << u"de"_s << QPoint(15, 25) << Tone::Gold;
    QTest::newRow("nl top band") << u"nl"_s << QPoint(15, 6) << Tone::Red;
    QTest::newRow("nl middle band") << u"nl"_s << QPoint(15, 16) << Tone::White;
    QTest::newRow("nl bottom band") << u"nl"_s << QPoint(15, 25) << Tone::Blue;
    QTest::newRow("en cross centre") << u"en"_s << QPoint(16, 16) << Tone::Red;
    QTest::newRow("en cross arm") << u"en"_s << QPoint(3, 16) << Tone::Red;
    QTest::newRow("en hoist field") << u"en"_s << QPoint(2, 10) << Tone::Blue;
    QTest::newRow("en fly field") << u"en"_s << QPoint(28, 21) << Tone::Blue;
    // St Patrick's red lies below its diagonal next to the hoist and above it
    // in the fly; the other way round the flag flies upside down.
    QTest::newRow("en upper hoist red below") << u"en"_s << QPoint(7, 10) << Tone::Red;
    QTest::newRow("en upper hoist white above") << u"en"_s << QPoint(7, 8) << Tone::White;
    QTest::newRow("en upper fly red above") << u"en"_s << QPoint(24, 8) << Tone::Red;
    QTest::newRow("en upper fly white below") << u"en"_s << QPoint(24, 10) << Tone::White;
}

void TestDrawings::flagColours()
{
    QFETCH(QString, name);
    QFETCH(QPoint, point);
    QFETCH(Tone, tone);
    const QRgb c = flagImage(name).pixel(point);
    QVERIFY2(matches(c, tone),
             qPrintable(u"%1 at %2,%3 is #%4"_s.arg(name).arg(point.x()).arg(point.y()).arg(
                 c & 0xffffff, 6, 16, QChar(u'0'))));
}

void TestDrawings::sharpAtEachRatio_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<qreal>("ratio");
    for (const qreal ratio : Ratios)
        for (const QString &name : {u"kitten"_s, u"de"_s, u"en"_s, u"nl"_s})
            QTest::addRow("%s %gx", qPrintable(name), ratio) << name << ratio;
}

// Drawn for the ratio, not enlarged from the 1x picture: the same size in
// the window's pixels, and at 2x not a pixel-doubled 1x.
void TestDrawings::sharpAtEachRatio()
{
    QFETCH(QString, name);
    QFETCH(qreal, ratio);
    const auto draw = [&name](qreal r) {
        return name == u"kitten"_s ? Befehlstafel::Pictures::kitten(r)
                                   : QPixmap::fromImage(flagImage(name, r));
    };
    const QPixmap picture = draw(ratio);
    const int side = name == u"kitten"_s ? 64 : 32;
    QCOMPARE(picture.devicePixelRatio(), ratio);
    QCOMPARE(picture.deviceIndependentSize(), QSizeF(side, side));
    QCOMPARE(picture.size(), QSize(qCeil(side * ratio), qCeil(side * ratio)));
    if (ratio == 2) {
        const QImage doubled =
            argb(draw(1)).scaled(picture.size(), Qt::IgnoreAspectRatio, Qt::FastTransformation);
        QVERIFY2(argb(picture) != doubled, "the 2x picture is the 1x one doubled");
    }
}

void TestDrawings::flagsWholeOnTheirButtons_data()
{
    QTest::addColumn<Flag>("country");
    QTest::addColumn<int>("width");
    // The flag buttons' widths in the main window.
    QTest::newRow("de") << Flag::Germany << 31;
    QTest::newRow("en") << Flag::England << 29;
    QTest::newRow("nl") << Flag::Netherlands << 29;
}

// At 1x every column of the flag shows on its 22 pixel high button: the
// button shows, in order, exactly the picture's opaque field.
void TestDrawings::flagsWholeOnTheirButtons()
{
    QFETCH(Flag, country);
    QFETCH(int, width);
    const QPixmap picture = Befehlstafel::Pictures::flag(country, 1);
    Befehlstafel::SpeedButton button;
    button.setPicture(picture);
    button.resize(width, 22);
    const QImage shown = button.grab().toImage().convertToFormat(QImage::Format_ARGB32);
    const QImage flag = argb(picture);
    // The field: the opaque columns of the picture, rows 5 to 26.
    QList<int> columns;
    for (int x = 0; x < flag.width(); ++x)
        if (qAlpha(flag.pixel(x, 16)) == 255)
            columns << x;
    QVERIFY(!columns.isEmpty());
    const auto sameColumn = [&](int pictureColumn, int shownColumn) {
        for (int y = 0; y < 22; ++y)
            if (shown.pixel(shownColumn, y) != flag.pixel(pictureColumn, y + 5))
                return false;
        return true;
    };
    bool found = false;
    for (int offset = -columns.first(); !found && offset + columns.last() < width; ++offset)
        found = std::all_of(columns.begin(), columns.end(),
                            [&](int c) { return sameColumn(c, c + offset); });
    QVERIFY2(found, qPrintable(u"the %1 columns of the flag do not all show on its %2 pixels"_s
                                   .arg(columns.size())
                                   .arg(width)));
}

// The window icon in every usual size; at 32 pixels a 16-colour picture, of
// which the larger ones show the same design.
void TestDrawings::icon()
{
    const QIcon icon = Befta::WindowIcon::icon();
    QList<QSize> sizes;
    for (const int side : {16, 22, 24, 32, 48, 64, 128, 256})
        sizes << QSize(side, side);
    QCOMPARE(icon.availableSizes(), sizes);

    const QImage small = Befta::WindowIcon::draw(32);
    QCOMPARE(small.size(), QSize(32, 32));
    QCOMPARE(small.format(), QImage::Format_Indexed8);
    QVERIFY(small.colorCount() <= 16);
    QSet<QRgb> colours;
    const QImage smallArgb = small.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x)
            colours.insert(smallArgb.pixel(x, y));
    QVERIFY2(colours.size() <= 16, qPrintable(u"%1 colours"_s.arg(colours.size())));
    QVERIFY2(colours.contains(0), "no transparent pixel");

    const QImage big = Befta::WindowIcon::draw(128).convertToFormat(QImage::Format_ARGB32);
    QCOMPARE(big.size(), QSize(128, 128));
    const QImage shrunk = big.scaled(32, 32, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    qint64 deviation = 0;
    for (int y = 0; y < 32; ++y) {
        for (int x = 0; x < 32; ++x) {
            const QRgb a = smallArgb.pixel(x, y), b = shrunk.pixel(x, y);
            deviation += qAbs(qRed(a) - qRed(b)) + qAbs(qGreen(a) - qGreen(b))
                         + qAbs(qBlue(a) - qBlue(b)) + qAbs(qAlpha(a) - qAlpha(b));
        }
    }
    const double mean = double(deviation) / (32 * 32 * 4);
    QVERIFY2(mean < 4, qPrintable(u"the two icons differ by %1 per channel"_s.arg(mean)));
}

QTEST_MAIN(TestDrawings)
#include "test_drawings.moc"
