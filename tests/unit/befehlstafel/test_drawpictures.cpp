// Checks the pictures in befehlstafel/pictures: where each may draw, what must
// stay transparent, and a few colours that tell the flags apart.

#include <QImage>
#include <QProcess>
#include <QRect>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::Literals::StringLiterals;

namespace {

QImage laden(const QString &name)
{
    return QImage(QStringLiteral(PICTURES_DIR) + u'/' + name);
}

QImage argb(const QString &name)
{
    return laden(name).convertToFormat(QImage::Format_ARGB32);
}

// Rough colour names, enough to tell the bands of a flag apart.
enum class Ton { Dunkel, Rot, Gold, Weiss, Blau };

bool passt(QRgb c, Ton ton)
{
    const int r = qRed(c), g = qGreen(c), b = qBlue(c);
    switch (ton) {
    case Ton::Dunkel: return r < 60 && g < 60 && b < 60;
    case Ton::Rot: return r > 150 && g < 80 && b < 80;
    case Ton::Gold: return r > 200 && g > 150 && b < 80;
    case Ton::Weiss: return r > 200 && g > 200 && b > 200;
    case Ton::Blau: return b > 100 && r < 60 && g < 100;
    }
    return false;
}

} // namespace

Q_DECLARE_METATYPE(Ton)

class TestBilder : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void kaetzchenBleibtImFeld();
    void flaggeLiegtImFeld_data();
    void flaggeLiegtImFeld();
    void flaggenfarben_data();
    void flaggenfarben();
    void symbol();
    void generatorZeichnetDieseBilder();
};

// Shown unscaled in a 58-pixel-wide control: the figure must keep to its box
// so that nothing is cut off, and yet fill it.
void TestBilder::kaetzchenBleibtImFeld()
{
    const QImage bild = argb(u"kitten.png"_s);
    QCOMPARE(bild.size(), QSize(64, 64));

    const QRect feld(QPoint(14, 2), QPoint(49, 61));
    QRect bedeckt;
    int weiss = 0, orange = 0;
    for (int y = 0; y < 64; ++y) {
        for (int x = 0; x < 64; ++x) {
            const QRgb c = bild.pixel(x, y);
            if (qAlpha(c) == 0)
                continue;
            if (!feld.contains(x, y))
                QFAIL(qPrintable(u"pixel %1,%2 outside the figure's box"_s.arg(x).arg(y)));
            bedeckt |= QRect(x, y, 1, 1);
            if (qAlpha(c) == 255 && passt(c, Ton::Weiss))
                ++weiss;
            if (qAlpha(c) == 255 && qRed(c) > 200 && qGreen(c) > 100 && qGreen(c) < 190 && qBlue(c) < 90)
                ++orange;
        }
    }
    // The box lies within the control's 58 columns, so this follows from the
    // above; stated because it is what the window relies on.
    QVERIFY(feld.right() < 58);
    QVERIFY2(bedeckt.width() >= 30 && bedeckt.height() >= 50, "figure fills too little of its box");
    QVERIFY2(weiss >= 300, "no white kitten");
    QVERIFY2(orange >= 150, "no orange box");
}

void TestBilder::flaggeLiegtImFeld_data()
{
    QTest::addColumn<QString>("name");
    QTest::newRow("de") << u"flag-de.png"_s;
    QTest::newRow("en") << u"flag-en.png"_s;
    QTest::newRow("nl") << u"flag-nl.png"_s;
}

// The flag fills 30x22 pixels exactly; its shadow is at most two pixels wide
// and half-transparent, everything else clear.
void TestBilder::flaggeLiegtImFeld()
{
    QFETCH(QString, name);
    const QImage bild = argb(name);
    QCOMPARE(bild.size(), QSize(32, 32));

    const QRect flagge(1, 5, 30, 22);
    const QRect schatten(0, 3, 32, 26);
    const QRect ring = flagge.adjusted(-1, -1, 1, 1);
    int ringPixel = 0, halbdurchsichtig = 0;
    for (int y = 0; y < 32; ++y) {
        for (int x = 0; x < 32; ++x) {
            const int alpha = qAlpha(bild.pixel(x, y));
            const QString wo = u"%1 at %2,%3: alpha %4"_s.arg(name).arg(x).arg(y).arg(alpha);
            if (flagge.contains(x, y)) {
                QVERIFY2(alpha == 255, qPrintable(wo));
            } else if (!schatten.contains(x, y)) {
                QVERIFY2(alpha == 0, qPrintable(wo));
            } else if (ring.contains(x, y)) {
                ++ringPixel;
                if (alpha > 0 && alpha < 255)
                    ++halbdurchsichtig;
            }
        }
    }
    QVERIFY2(halbdurchsichtig * 10 >= ringPixel * 9, "the shadow ring is not half-transparent");
}

void TestBilder::flaggenfarben_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QPoint>("punkt");
    QTest::addColumn<Ton>("ton");

    QTest::newRow("de top band") << u"flag-de.png"_s << QPoint(15, 6) << Ton::Dunkel;
    QTest::newRow("de middle band") << u"flag-de.png"_s << QPoint(15, 16) << Ton::Rot;
    QTest::newRow("de bottom band") << u"flag-de.png"_s << QPoint(15, 25) << Ton::Gold;
    QTest::newRow("nl top band") << u"flag-nl.png"_s << QPoint(15, 6) << Ton::Rot;
    QTest::newRow("nl middle band") << u"flag-nl.png"_s << QPoint(15, 16) << Ton::Weiss;
    QTest::newRow("nl bottom band") << u"flag-nl.png"_s << QPoint(15, 25) << Ton::Blau;
    QTest::newRow("en cross centre") << u"flag-en.png"_s << QPoint(16, 16) << Ton::Rot;
    QTest::newRow("en cross arm") << u"flag-en.png"_s << QPoint(3, 16) << Ton::Rot;
    QTest::newRow("en hoist field") << u"flag-en.png"_s << QPoint(2, 10) << Ton::Blau;
    QTest::newRow("en fly field") << u"flag-en.png"_s << QPoint(29, 21) << Ton::Blau;
    // St Patrick's red lies below its diagonal next to the hoist and above it
    // in the fly; the other way round the flag flies upside down.
    QTest::newRow("en upper hoist red below") << u"flag-en.png"_s << QPoint(7, 10) << Ton::Rot;
    QTest::newRow("en upper hoist white above") << u"flag-en.png"_s << QPoint(7, 8) << Ton::Weiss;
    QTest::newRow("en upper fly red above") << u"flag-en.png"_s << QPoint(24, 8) << Ton::Rot;
    QTest::newRow("en upper fly white below") << u"flag-en.png"_s << QPoint(24, 10) << Ton::Weiss;
}

void TestBilder::flaggenfarben()
{
    QFETCH(QString, name);
    QFETCH(QPoint, punkt);
    QFETCH(Ton, ton);
    const QRgb c = argb(name).pixel(punkt);
    QVERIFY2(passt(c, ton), qPrintable(u"%1 at %2,%3 is #%4"_s.arg(name).arg(punkt.x()).arg(punkt.y())
                                           .arg(c & 0xffffff, 6, 16, QChar(u'0'))));
}

// The window icon is a 16-colour picture; the large one for the desktop's icon
// theme shows the same design.
void TestBilder::symbol()
{
    const QImage klein = laden(u"icon.png"_s);
    QCOMPARE(klein.size(), QSize(32, 32));
    QCOMPARE(klein.format(), QImage::Format_Indexed8);
    QVERIFY(klein.colorCount() <= 16);
    QSet<QRgb> farben;
    const QImage kleinArgb = klein.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x)
            farben.insert(kleinArgb.pixel(x, y));
    QVERIFY2(farben.size() <= 16, qPrintable(u"%1 colours"_s.arg(farben.size())));
    QVERIFY2(farben.contains(0), "no transparent pixel");

    const QImage gross = argb(u"icon-128.png"_s);
    QCOMPARE(gross.size(), QSize(128, 128));
    const QImage verkleinert = gross.scaled(32, 32, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    qint64 abweichung = 0;
    for (int y = 0; y < 32; ++y) {
        for (int x = 0; x < 32; ++x) {
            const QRgb a = kleinArgb.pixel(x, y), b = verkleinert.pixel(x, y);
            abweichung += qAbs(qRed(a) - qRed(b)) + qAbs(qGreen(a) - qGreen(b))
                + qAbs(qBlue(a) - qBlue(b)) + qAbs(qAlpha(a) - qAlpha(b));
        }
    }
    const double mittel = double(abweichung) / (32 * 32 * 4);
    QVERIFY2(mittel < 4, qPrintable(u"the two icons differ by %1 per channel"_s.arg(mittel)));
}

// The pictures are drawn by tools/drawpictures; a drawing changed there without
// writing the files anew would ship pictures that no source describes.
void TestBilder::generatorZeichnetDieseBilder()
{
    QTemporaryDir ziel;
    QVERIFY(ziel.isValid());
    QProcess maler;
    maler.start(QStringLiteral(DRAWPICTURES), {ziel.path()});
    QVERIFY(maler.waitForFinished(30000));
    QCOMPARE(maler.exitStatus(), QProcess::NormalExit);
    QCOMPARE(maler.exitCode(), 0);

    for (const QString &name : {u"kitten.png"_s, u"flag-de.png"_s, u"flag-en.png"_s,
                                u"flag-nl.png"_s, u"icon.png"_s, u"icon-128.png"_s}) {
        const QImage neu = QImage(ziel.filePath(name)).convertToFormat(QImage::Format_ARGB32);
        QVERIFY2(!neu.isNull(), qPrintable(name));
        QVERIFY2(neu == argb(name), qPrintable(name + u" differs from a fresh drawing"_s));
    }
}

QTEST_GUILESS_MAIN(TestBilder)
#include "test_drawpictures.moc"
