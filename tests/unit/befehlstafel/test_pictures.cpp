// SPDX-FileCopyrightText: 2026 The Befehlstafel authors
// SPDX-License-Identifier: GPL-3.0-or-later

// The pictures the program shows are converted from befehlstafel/pictures at
// build time; each must hold the pixels of its own PNG, transparency included.

#include "pictures.h"

#include <QImage>
#include <QTest>

using namespace Qt::Literals::StringLiterals;

// Checks the compiled-in pictures pixel by pixel against the PNG files they come from. Each row
// pairs a pointer to a picture's Pixel with a file name; the test turns the one into an image
// through pixmap(), loads the other from PICTURES_DIR and compares the two. The pointer type has
// to be declared as a metatype before the class, because the data table stores its cells by
// metatype.
Q_DECLARE_METATYPE(const Befehlstafel::Pictures::Pixel *)

class TestPictureData : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void equalsTheFile_data()
    {
        QTest::addColumn<const Befehlstafel::Pictures::Pixel *>("picture");
        QTest::addColumn<QString>("file");
        QTest::newRow("kitten") << &Befehlstafel::Pictures::kitten << u"kitten.png"_s;
        QTest::newRow("German flag") << &Befehlstafel::Pictures::flagGerman << u"flag-de.png"_s;
        QTest::newRow("British flag") << &Befehlstafel::Pictures::flagEnglish << u"flag-en.png"_s;
        QTest::newRow("Dutch flag") << &Befehlstafel::Pictures::flagDutch << u"flag-nl.png"_s;
        QTest::newRow("window icon") << &Befehlstafel::Pictures::icon << u"icon.png"_s;
    }

    void equalsTheFile()
    {
        QFETCH(const Befehlstafel::Pictures::Pixel *, picture);
        QFETCH(QString, file);
        // QImage compares unequal when the formats differ, so both sides are converted to the same
        // one. Premultiplying also sets fully transparent pixels to zero, so a colour hidden under
        // them does not count.
        const QImage expected = QImage(QStringLiteral(PICTURES_DIR) + u'/' + file)
                                    .convertToFormat(QImage::Format_ARGB32_Premultiplied);
        // A file that cannot be loaded gives a null image, and converting keeps it null: a wrong
        // folder or name stops here.
        QVERIFY(!expected.isNull());
        const QImage displayed = Befehlstafel::Pictures::pixmap(*picture).toImage().convertToFormat(
            QImage::Format_ARGB32_Premultiplied);
        QCOMPARE(displayed.size(), expected.size());
        QVERIFY(displayed.hasAlphaChannel());
        QCOMPARE(displayed, expected);
    }
};

QTEST_MAIN(TestPictureData)
#include "test_pictures.moc"
