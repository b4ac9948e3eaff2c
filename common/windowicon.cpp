// SPDX-FileCopyrightText: 2026 The Befehlstafel authors
// SPDX-License-Identifier: GPL-3.0-or-later

// The window icon: a command board with sky-blue buttons and a package in
// front of it. The design is laid out on a 32-unit grid of whole pixels, so
// the 32-pixel icon comes out crisp in a handful of colours and larger sizes
// are the same shapes scaled up.

#include "windowicon.h"

#include <QList>
#include <QPainter>
#include <QPolygonF>

#include <limits>

namespace {

const QRgb Outline = qRgb(0x28, 0x30, 0x3c);
const QRgb Board = qRgb(0xff, 0xff, 0xdc);
const QRgb BoardShadow = qRgb(0xe2, 0xdc, 0xae);
const QRgb SkyBlue = qRgb(0xa6, 0xca, 0xf0);
const QRgb SkyBlueLight = qRgb(0xdc, 0xec, 0xfc);
const QRgb SkyBlueEdge = qRgb(0x4a, 0x78, 0xa8);
const QRgb PackageFront = qRgb(0xd0, 0x8a, 0x40);
const QRgb PackageTop = qRgb(0xea, 0xb2, 0x70);
const QRgb PackageSide = qRgb(0xa8, 0x66, 0x28);
const QRgb PackageEdge = qRgb(0x5a, 0x36, 0x12);
const QRgb Tape = qRgb(0xf6, 0xe4, 0xb4);

const QList<QRgb> Palette = {
    qRgba(0, 0, 0, 0), Outline,      Board,      BoardShadow, SkyBlue,     SkyBlueLight,
    SkyBlueEdge,       PackageFront, PackageTop, PackageSide, PackageEdge, Tape,
};

void rectangle(QPainter &p, double x, double y, double b, double h, QRgb colour)
{
    p.fillRect(QRectF(x, y, b, h), QColor(colour));
}

void polygon(QPainter &p, std::initializer_list<QPointF> corners, QRgb colour)
{
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(colour));
    p.drawPolygon(QPolygonF(QList<QPointF>(corners)));
}

void button(QPainter &p, double x, double y)
{
    rectangle(p, x, y, 9, 4, SkyBlueEdge);
    rectangle(p, x + 1, y + 1, 7, 2, SkyBlue);
    rectangle(p, x + 1, y + 1, 7, 1, SkyBlueLight);
}

void board(QPainter &p)
{
    rectangle(p, 1, 2, 27, 24, Outline);
    rectangle(p, 2, 3, 25, 22, BoardShadow);
    rectangle(p, 2, 3, 24, 21, Board);
    // The title plate at the top, as on the program's own panels.
    rectangle(p, 9, 4, 11, 4, Outline);
    rectangle(p, 10, 5, 9, 2, SkyBlue);
    for (const double y : {10.0, 15.0, 20.0}) {
        button(p, 4, y);
        button(p, 16, y);
    }
}

// A box seen from the front left: front face, lid and right side, with a
// strip of tape over the lid. Slanted edges run along x+y = n+0.5, so that
// no pixel centre lies on them and the 32-pixel steps come out even.
void package(QPainter &p)
{
    polygon(p, {{16, 21.5}, {19.5, 18}, {31, 18}, {31, 28.5}, {28.5, 31}, {16, 31}}, PackageEdge);
    rectangle(p, 17, 22, 10, 8, PackageFront);
    polygon(p, {{17.5, 21}, {19.5, 19}, {29.5, 19}, {27.5, 21}}, PackageTop);
    polygon(p, {{28, 21.5}, {30, 19.5}, {30, 28.5}, {28, 30.5}}, PackageSide);
    polygon(p, {{22.5, 21}, {24.5, 19}, {26.5, 19}, {24.5, 21}}, Tape);
    rectangle(p, 22, 22, 2, 3, Tape);
}

int nearestColour(QRgb colour)
{
    if (qAlpha(colour) < 128)
        return 0;
    int best = 1, distance = std::numeric_limits<int>::max();
    for (int i = 1; i < Palette.size(); ++i) {
        const int dr = qRed(colour) - qRed(Palette[i]), dg = qGreen(colour) - qGreen(Palette[i]),
                  db = qBlue(colour) - qBlue(Palette[i]);
        const int d = dr * dr + dg * dg + db * db;
        if (d < distance) {
            distance = d;
            best = i;
        }
    }
    return best;
}

} // namespace

namespace Befta::WindowIcon {

QImage draw(int size)
{
    QImage picture(size, size, QImage::Format_ARGB32);
    picture.fill(Qt::transparent);
    {
        QPainter p(&picture);
        // At 32 pixels every edge lies on the pixel grid and smoothing would
        // only add colours; larger sizes get smooth slanted edges.
        p.setRenderHint(QPainter::Antialiasing, size != 32);
        p.scale(size / 32.0, size / 32.0);
        board(p);
        package(p);
    }
    if (size != 32)
        return picture;

    QImage indexed(size, size, QImage::Format_Indexed8);
    indexed.setColorTable(Palette);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x)
            indexed.setPixel(x, y, uint(nearestColour(picture.pixel(x, y))));
    return indexed;
}

QIcon icon()
{
    QIcon result;
    for (const int size : {16, 22, 24, 32, 48, 64, 128, 256})
        result.addPixmap(QPixmap::fromImage(draw(size)));
    return result;
}

} // namespace Befta::WindowIcon
