// SPDX-FileCopyrightText: 2026 The Befehlstafel authors
// SPDX-License-Identifier: GPL-3.0-or-later

// Checks the pictures in befehlstafel/pictures: where each may draw, what must
// stay transparent, and a few colours that tell the flags apart.

#include <QImage>
#include <QRect>
#include <QSet>
#include <QTest>

using namespace Qt::Literals::StringLiterals;

namespace {

QImage load(const QString &name) { return QImage(QStringLiteral(PICTURES_DIR) + u'/' + name); }

QImage argb(const QString &name) { return load(name).convertToFormat(QImage::Format_ARGB32); }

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

class TestDrawings : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void kittenStaysInField();
    void flagLiesInField_data();
    void flagLiesInField();
    void flagColours_data();
    void flagColours();
    void icon();
};

// Shown unscaled in a 58-pixel-wide control: the figure must keep to its box
// so that nothing is cut off, and yet fill it.
void TestDrawings::kittenStaysInField()
{
    const QImage picture = argb(u"kitten.png"_s);
    QCOMPARE(picture.size(), QSize(64, 64));

    const QRect field(QPoint(14, 2), QPoint(49, 61));
    QRect covered;
    int white = 0, orange = 0;
    for (int y = 0; y < 64; ++y) {
        for (int x = 0; x < 64; ++x) {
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
    QVERIFY(field.right() < 58);
    QVERIFY2(covered.width() >= 30 && covered.height() >= 50, "figure fills too little of its box");
    QVERIFY2(white >= 300, "no white kitten");
    QVERIFY2(orange >= 150, "no orange box");
}

void TestDrawings::flagLiesInField_data()
{
    QTest::addColumn<QString>("name");
    QTest::newRow("de") << u"flag-de.png"_s;
    QTest::newRow("en") << u"flag-en.png"_s;
    QTest::newRow("nl") << u"flag-nl.png"_s;
}

// The flag fills 30x22 pixels exactly; its shadow is at most two pixels wide
// and half-transparent, everything else clear.
void TestDrawings::flagLiesInField()
{
    QFETCH(QString, name);
    const QImage picture = argb(name);
    QCOMPARE(picture.size(), QSize(32, 32));

    const QRect flag(1, 5, 30, 22);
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

    QTest::newRow("de top band") << u"flag-de.png"_s << QPoint(15, 6) << Tone::Dark;
    QTest::newRow("de middle band") << u"flag-de.png"_s << QPoint(15, 16) << Tone::Red;
    QTest::newRow("de bottom band") << u"flag-de.png"_s << QPoint(15, 25) << Tone::Gold;
    QTest::newRow("nl top band") << u"flag-nl.png"_s << QPoint(15, 6) << Tone::Red;
    QTest::newRow("nl middle band") << u"flag-nl.png"_s << QPoint(15, 16) << Tone::White;
    QTest::newRow("nl bottom band") << u"flag-nl.png"_s << QPoint(15, 25) << Tone::Blue;
    QTest::newRow("en cross centre") << u"flag-en.png"_s << QPoint(16, 16) << Tone::Red;
    QTest::newRow("en cross arm") << u"flag-en.png"_s << QPoint(3, 16) << Tone::Red;
    QTest::newRow("en hoist field") << u"flag-en.png"_s << QPoint(2, 10) << Tone::Blue;
    QTest::newRow("en fly field") << u"flag-en.png"_s << QPoint(29, 21) << Tone::Blue;
    // St Patrick's red lies below its diagonal next to the hoist and above it
    // in the fly; the other way round the flag flies upside down.
    QTest::newRow("en upper hoist red below") << u"flag-en.png"_s << QPoint(7, 10) << Tone::Red;
    QTest::newRow("en upper hoist white above") << u"flag-en.png"_s << QPoint(7, 8) << Tone::White;
    QTest::newRow("en upper fly red above") << u"flag-en.png"_s << QPoint(24, 8) << Tone::Red;
    QTest::newRow("en upper fly white below") << u"flag-en.png"_s << QPoint(24, 10) << Tone::White;
}

void TestDrawings::flagColours()
{
    QFETCH(QString, name);
    QFETCH(QPoint, point);
    QFETCH(Tone, tone);
    const QRgb c = argb(name).pixel(point);
    QVERIFY2(matches(c, tone),
             qPrintable(u"%1 at %2,%3 is #%4"_s.arg(name).arg(point.x()).arg(point.y()).arg(
                 c & 0xffffff, 6, 16, QChar(u'0'))));
}

// The window icon is a 16-colour picture; the large one for the desktop's icon
// theme shows the same design.
void TestDrawings::icon()
{
    const QImage small = load(u"icon.png"_s);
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

    const QImage big = argb(u"icon-128.png"_s);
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

QTEST_GUILESS_MAIN(TestDrawings)
#include "test_drawings.moc"
