// SPDX-FileCopyrightText: 2026 The Befehlstafel authors
// SPDX-License-Identifier: GPL-3.0-or-later

// A white kitten sitting in an open cardboard box, seen from the front. It is
// shown on a pale yellow panel, so the white fur needs a dark outline.

#include "pictures.h"

#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>
#include <QtMath>

namespace {

const QColor Outline(0x3a, 0x34, 0x30);
const QColor Fur(0xff, 0xff, 0xff);
const QColor FurShadow(0xe4, 0xe2, 0xe6);
const QColor Pink(0xf4, 0x9a, 0xac);
const QColor Eye(0x2a, 0x2a, 0x30);
const QColor Whisker(0x6a, 0x66, 0x66);
const QColor Box(0xf0, 0x8c, 0x28);
const QColor BoxLight(0xf8, 0xac, 0x50);
const QColor BoxDark(0xb8, 0x62, 0x14);
const QColor BoxInside(0x8a, 0x4a, 0x12);
const QColor BoxEdge(0x6a, 0x36, 0x0c);

QPolygonF polygon(std::initializer_list<QPointF> points)
{
    return QPolygonF(QList<QPointF>(points));
}

void fillShape(QPainter &p, const QPainterPath &path, const QBrush &filling, const QColor &rand,
               double thickness = 1.0)
{
    p.setPen(QPen(rand, thickness, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(filling);
    p.drawPath(path);
}

QPainterPath path(const QPolygonF &corners)
{
    QPainterPath w;
    w.addPolygon(corners);
    w.closeSubpath();
    return w;
}

QPainterPath ellipse(QPointF middle, double rx, double ry)
{
    QPainterPath w;
    w.addEllipse(middle, rx, ry);
    return w;
}

// Back of the box: the rear flap standing up and the dark inside.
void boxBack(QPainter &p)
{
    fillShape(p, path(polygon({{20.5, 36.5}, {21.5, 27.5}, {42.5, 27.5}, {43.5, 36.5}})), BoxDark,
              BoxEdge);
    fillShape(p, path(polygon({{18.5, 40.5}, {21.0, 35.5}, {43.0, 35.5}, {45.5, 40.5}})), BoxInside,
              BoxEdge);
}

void body(QPainter &p) { fillShape(p, ellipse({32, 37}, 10.5, 8), Fur, Outline); }

void head(QPainter &p)
{
    // Ears first, so the head covers their lower edge.
    const QPolygonF leftEar = polygon({{20.0, 17.0}, {21.5, 3.5}, {30.0, 10.5}});
    const QPolygonF rightEar = polygon({{44.0, 17.0}, {42.5, 3.5}, {34.0, 10.5}});
    fillShape(p, path(leftEar), Fur, Outline);
    fillShape(p, path(rightEar), Fur, Outline);
    p.setPen(Qt::NoPen);
    p.setBrush(Pink);
    p.drawPolygon(polygon({{22.3, 12.5}, {22.8, 6.5}, {27.5, 10.8}}));
    p.drawPolygon(polygon({{41.7, 12.5}, {41.2, 6.5}, {36.5, 10.8}}));

    // Round head, a little wider at the cheeks.
    QPainterPath headShape;
    headShape.moveTo(32, 8.5);
    headShape.cubicTo(40.5, 8.5, 45.5, 13.5, 45.5, 20.0);
    headShape.cubicTo(45.5, 26.5, 39.5, 30.0, 32, 30.0);
    headShape.cubicTo(24.5, 30.0, 18.5, 26.5, 18.5, 20.0);
    headShape.cubicTo(18.5, 13.5, 23.5, 8.5, 32, 8.5);
    fillShape(p, headShape, Fur, Outline);

    // Blush on the cheeks.
    QColor cheek = Pink;
    cheek.setAlpha(110);
    p.setPen(Qt::NoPen);
    p.setBrush(cheek);
    p.drawEllipse(QPointF(23.8, 23.8), 2.2, 1.4);
    p.drawEllipse(QPointF(40.2, 23.8), 2.2, 1.4);

    // Big round eyes with a highlight each.
    for (const double x : {26.5, 37.5}) {
        p.setBrush(Eye);
        p.drawEllipse(QPointF(x, 19.5), 2.4, 3.0);
        p.setBrush(Fur);
        p.drawEllipse(QPointF(x - 0.8, 18.3), 0.9, 0.9);
    }

    // Nose and a small smiling mouth.
    p.setBrush(Pink);
    p.setPen(QPen(QColor(0xc8, 0x60, 0x78), 0.6));
    p.drawPolygon(polygon({{30.4, 23.0}, {33.6, 23.0}, {32.0, 24.8}}));
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(Outline, 0.8, Qt::SolidLine, Qt::RoundCap));
    QPainterPath mouth;
    mouth.moveTo(32, 24.8);
    mouth.quadTo(31.6, 26.4, 30.0, 25.8);
    mouth.moveTo(32, 24.8);
    mouth.quadTo(32.4, 26.4, 34.0, 25.8);
    p.drawPath(mouth);

    // Whiskers reach out past the cheeks.
    p.setPen(QPen(Whisker, 0.7, Qt::SolidLine, Qt::RoundCap));
    for (const double side : {-1.0, 1.0}) {
        const double inner = 32 + side * 7.5, outer = 32 + side * 16.5;
        p.drawLine(QPointF(inner, 24.0), QPointF(outer, 22.2));
        p.drawLine(QPointF(inner, 25.3), QPointF(outer, 26.3));
    }
}

// Front of the box with the side flaps folded outwards.
void boxFront(QPainter &p)
{
    fillShape(p, path(polygon({{18.5, 40.5}, {15.0, 31.5}, {19.5, 30.0}, {21.0, 35.5}})), BoxLight,
              BoxEdge);
    fillShape(p, path(polygon({{45.5, 40.5}, {49.0, 31.5}, {44.5, 30.0}, {43.0, 35.5}})), BoxLight,
              BoxEdge);

    const QRectF front(18.5, 40.5, 27.0, 20.0);
    QLinearGradient gradient(front.topLeft(), front.bottomLeft());
    gradient.setColorAt(0, Box);
    gradient.setColorAt(1, BoxDark);
    QPainterPath frontPath;
    frontPath.addRect(front);
    fillShape(p, frontPath, gradient, BoxEdge);

    // A strip of tape and a fold line give the cardboard its look.
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0xf6, 0xd8, 0x9a));
    p.drawRect(QRectF(29.5, 41.0, 5.0, 7.0));
    p.setPen(QPen(BoxEdge, 0.6));
    p.drawLine(QPointF(19.0, 43.0), QPointF(45.0, 43.0));
}

// Front paws resting on the edge of the box.
void paws(QPainter &p)
{
    for (const double x : {26.5, 37.5}) {
        fillShape(p, ellipse({x, 41.0}, 3.6, 2.6), Fur, Outline);
        p.setPen(QPen(FurShadow.darker(130), 0.6, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(x - 1.1, 42.0), QPointF(x - 1.1, 43.2));
        p.drawLine(QPointF(x + 1.1, 42.0), QPointF(x + 1.1, 43.2));
    }
}

} // namespace

QPixmap Befehlstafel::Pictures::kitten(qreal ratio)
{
    const int side = qCeil(64 * ratio);
    QImage picture(side, side, QImage::Format_ARGB32_Premultiplied);
    picture.setDevicePixelRatio(ratio);
    picture.fill(Qt::transparent);
    {
        // The painter works in the picture's own 64x64 pixels.
        QPainter p(&picture);
        p.setRenderHint(QPainter::Antialiasing);
        // Whatever the strokes do, nothing may reach outside the figure's box.
        p.setClipRect(14, 2, 36, 60);
        boxBack(p);
        body(p);
        boxFront(p);
        head(p);
        paws(p);
    }
    return QPixmap::fromImage(picture);
}
