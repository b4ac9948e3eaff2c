// SPDX-FileCopyrightText: 2026 The Befehlstafel authors
// SPDX-License-Identifier: GPL-3.0-or-later

// Where a centred window's frame goes on a screen it may not fit.
#include "framecentring.h"

#include <QtTest>

class TestFrameCentring : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void insideArea_data()
    {
        QTest::addColumn<QRect>("frame");
        QTest::addColumn<QRect>("area");
        QTest::addColumn<QPoint>("topLeft");
        // 838x467 plus a frame, on 1366x768 with a 44 px panel at the bottom.
        const QRect area(0, 0, 1366, 724);
        QTest::newRow("fits: stays centred")
            << QRect(259, 116, 848, 492) << area << QPoint(259, 116);
        // At 2x (in device pixels) it is centred at (-154, -90).
        QTest::newRow("wider and higher") << QRect(-154, -90, 1676, 934) << area << QPoint(0, 0);
        // At 1.5x with the panel, 3 px too high: the title bar stays.
        QTest::newRow("higher only") << QRect(54, -3, 1257, 730) << area << QPoint(54, 0);
        QTest::newRow("off the far edges") << QRect(600, 400, 848, 492) << area << QPoint(518, 232);
        // A panel on the left or at the top moves the area's origin.
        const QRect shifted(48, 30, 1318, 738);
        QTest::newRow("panels left and top, too large")
            << QRect(-100, -50, 1676, 934) << shifted << QPoint(48, 30);
        QTest::newRow("panels left and top, fits")
            << QRect(283, 153, 848, 492) << shifted << QPoint(283, 153);
        // A second screen to the left: negative coordinates are its own.
        const QRect left(-1920, 0, 1920, 1080);
        QTest::newRow("screen at negative x")
            << QRect(-2000, 100, 848, 492) << left << QPoint(-1920, 100);
    }
    void insideArea()
    {
        QFETCH(QRect, frame);
        QFETCH(QRect, area);
        QFETCH(QPoint, topLeft);
        QCOMPARE(Befehlstafel::FrameCentring::insideArea(frame, area), topLeft);
    }
};

QTEST_GUILESS_MAIN(TestFrameCentring)
#include "test_framecentring.moc"
