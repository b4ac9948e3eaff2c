// SPDX-FileCopyrightText: 2026 The Befehlstafel authors
// SPDX-License-Identifier: GPL-3.0-or-later

// The desktop's icons in befehlstafel/pictures are drawn by tools/drawpictures
// from the programs' own drawing; an icon changed there without writing the
// files anew would ship icons that no source describes. Pixel for pixel, so
// a Qt that rasterises one pixel otherwise fails here: hence its own label,
// outside the package build.

#include <QImage>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::Literals::StringLiterals;

class TestDrawPictures : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void generatorDrawsThesePictures();
};

void TestDrawPictures::generatorDrawsThesePictures()
{
    QTemporaryDir target;
    QVERIFY(target.isValid());
    QProcess drawer;
    drawer.start(QStringLiteral(DRAWPICTURES), {target.path()});
    QVERIFY(drawer.waitForFinished(30000));
    QCOMPARE(drawer.exitStatus(), QProcess::NormalExit);
    QCOMPARE(drawer.exitCode(), 0);

    for (const QString &name : {u"icon.png"_s, u"icon-128.png"_s}) {
        const QImage current = QImage(target.filePath(name)).convertToFormat(QImage::Format_ARGB32);
        const QImage committed = QImage(QStringLiteral(PICTURES_DIR) + u'/' + name)
                                     .convertToFormat(QImage::Format_ARGB32);
        QVERIFY2(!current.isNull(), qPrintable(name));
        QVERIFY2(current == committed, qPrintable(name + u" differs from a fresh drawing"_s));
    }
}

QTEST_GUILESS_MAIN(TestDrawPictures)
#include "test_drawpictures.moc"
