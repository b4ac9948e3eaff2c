// The window icon: a command board with sky-blue buttons and a package in
// front of it. The design is laid out on a 32-unit grid of whole pixels, so
// the 32-pixel icon comes out crisp in a handful of colours and larger sizes
// are the same shapes scaled up.

#include "drawings.h"

#include <QList>
#include <QPainter>
#include <QPolygonF>

#include <limits>

namespace {

const QRgb Umriss = qRgb(0x28, 0x30, 0x3c);
const QRgb Tafel = qRgb(0xff, 0xff, 0xdc);
const QRgb TafelSchatten = qRgb(0xe2, 0xdc, 0xae);
const QRgb Himmelblau = qRgb(0xa6, 0xca, 0xf0);
const QRgb HimmelblauHell = qRgb(0xdc, 0xec, 0xfc);
const QRgb HimmelblauRand = qRgb(0x4a, 0x78, 0xa8);
const QRgb PaketVorn = qRgb(0xd0, 0x8a, 0x40);
const QRgb PaketOben = qRgb(0xea, 0xb2, 0x70);
const QRgb PaketSeite = qRgb(0xa8, 0x66, 0x28);
const QRgb PaketRand = qRgb(0x5a, 0x36, 0x12);
const QRgb Klebeband = qRgb(0xf6, 0xe4, 0xb4);

const QList<QRgb> Palette = {
    qRgba(0, 0, 0, 0), Umriss, Tafel, TafelSchatten, Himmelblau, HimmelblauHell,
    HimmelblauRand, PaketVorn, PaketOben, PaketSeite, PaketRand, Klebeband,
};

void rechteck(QPainter &p, double x, double y, double b, double h, QRgb farbe)
{
    p.fillRect(QRectF(x, y, b, h), QColor(farbe));
}

void vieleck(QPainter &p, std::initializer_list<QPointF> ecken, QRgb farbe)
{
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(farbe));
    p.drawPolygon(QPolygonF(QList<QPointF>(ecken)));
}

void knopf(QPainter &p, double x, double y)
{
    rechteck(p, x, y, 9, 4, HimmelblauRand);
    rechteck(p, x + 1, y + 1, 7, 2, Himmelblau);
    rechteck(p, x + 1, y + 1, 7, 1, HimmelblauHell);
}

void tafel(QPainter &p)
{
    rechteck(p, 1, 2, 27, 24, Umriss);
    rechteck(p, 2, 3, 25, 22, TafelSchatten);
    rechteck(p, 2, 3, 24, 21, Tafel);
    // The title plate at the top, as on the program's own panels.
    rechteck(p, 9, 4, 11, 4, Umriss);
    rechteck(p, 10, 5, 9, 2, Himmelblau);
    for (const double y : {10.0, 15.0, 20.0}) {
        knopf(p, 4, y);
        knopf(p, 16, y);
    }
}

// A box seen from the front left: front face, lid and right side, with a
// strip of tape over the lid. Slanted edges run along x+y = n+0.5, so that
// no pixel centre lies on them and the 32-pixel steps come out even.
void paket(QPainter &p)
{
    vieleck(p, {{16, 21.5}, {19.5, 18}, {31, 18}, {31, 28.5}, {28.5, 31}, {16, 31}}, PaketRand);
    rechteck(p, 17, 22, 10, 8, PaketVorn);
    vieleck(p, {{17.5, 21}, {19.5, 19}, {29.5, 19}, {27.5, 21}}, PaketOben);
    vieleck(p, {{28, 21.5}, {30, 19.5}, {30, 28.5}, {28, 30.5}}, PaketSeite);
    vieleck(p, {{22.5, 21}, {24.5, 19}, {26.5, 19}, {24.5, 21}}, Klebeband);
    rechteck(p, 22, 22, 2, 3, Klebeband);
}

int naechsteFarbe(QRgb farbe)
{
    if (qAlpha(farbe) < 128)
        return 0;
    int beste = 1, abstand = std::numeric_limits<int>::max();
    for (int i = 1; i < Palette.size(); ++i) {
        const int dr = qRed(farbe) - qRed(Palette[i]), dg = qGreen(farbe) - qGreen(Palette[i]),
                  db = qBlue(farbe) - qBlue(Palette[i]);
        const int d = dr * dr + dg * dg + db * db;
        if (d < abstand) {
            abstand = d;
            beste = i;
        }
    }
    return beste;
}

} // namespace

QImage symbol(int groesse)
{
    QImage bild(groesse, groesse, QImage::Format_ARGB32);
    bild.fill(Qt::transparent);
    {
        QPainter p(&bild);
        // At 32 pixels every edge lies on the pixel grid and smoothing would
        // only add colours; larger sizes get smooth slanted edges.
        p.setRenderHint(QPainter::Antialiasing, groesse != 32);
        p.scale(groesse / 32.0, groesse / 32.0);
        tafel(p);
        paket(p);
    }
    if (groesse != 32)
        return bild;

    QImage indiziert(groesse, groesse, QImage::Format_Indexed8);
    indiziert.setColorTable(Palette);
    for (int y = 0; y < groesse; ++y)
        for (int x = 0; x < groesse; ++x)
            indiziert.setPixel(x, y, uint(naechsteFarbe(bild.pixel(x, y))));
    return indiziert;
}
