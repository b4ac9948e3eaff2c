// The pictures the program shows are converted from befehlstafel/pictures at
// build time; each must hold the pixels of its own PNG, transparency included.

#include "pictures.h"

#include <QImage>
#include <QTest>

using namespace Qt::Literals::StringLiterals;

Q_DECLARE_METATYPE(const Bilder::Pixel *)

class TestBilddaten : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void gleichDerDatei_data()
    {
        QTest::addColumn<const Bilder::Pixel *>("bild");
        QTest::addColumn<QString>("datei");
        QTest::newRow("kitten") << &Bilder::kaetzchen << u"kitten.png"_s;
        QTest::newRow("German flag") << &Bilder::flaggeDeutsch << u"flag-de.png"_s;
        QTest::newRow("British flag") << &Bilder::flaggeEnglisch << u"flag-en.png"_s;
        QTest::newRow("Dutch flag") << &Bilder::flaggeNiederlaendisch << u"flag-nl.png"_s;
        QTest::newRow("window icon") << &Bilder::symbol << u"icon.png"_s;
    }

    void gleichDerDatei()
    {
        QFETCH(const Bilder::Pixel *, bild);
        QFETCH(QString, datei);
        const QImage erwartet = QImage(QStringLiteral(PICTURES_DIR) + u'/' + datei)
                                    .convertToFormat(QImage::Format_ARGB32_Premultiplied);
        QVERIFY(!erwartet.isNull());
        const QImage gezeigt =
            Bilder::pixmap(*bild).toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied);
        QCOMPARE(gezeigt.size(), erwartet.size());
        QVERIFY(gezeigt.hasAlphaChannel());
        QCOMPARE(gezeigt, erwartet);
    }
};

QTEST_MAIN(TestBilddaten)
#include "test_pictures.moc"
