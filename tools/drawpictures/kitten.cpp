// A white kitten sitting in an open cardboard box, seen from the front. It is
// shown on a pale yellow panel, so the white fur needs a dark outline.

#include "drawings.h"

#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>

namespace {

const QColor Umriss(0x3a, 0x34, 0x30);
const QColor Fell(0xff, 0xff, 0xff);
const QColor FellSchatten(0xe4, 0xe2, 0xe6);
const QColor Rosa(0xf4, 0x9a, 0xac);
const QColor Auge(0x2a, 0x2a, 0x30);
const QColor Schnurrhaar(0x6a, 0x66, 0x66);
const QColor Karton(0xf0, 0x8c, 0x28);
const QColor KartonHell(0xf8, 0xac, 0x50);
const QColor KartonDunkel(0xb8, 0x62, 0x14);
const QColor KartonInnen(0x8a, 0x4a, 0x12);
const QColor KartonKante(0x6a, 0x36, 0x0c);

QPolygonF vieleck(std::initializer_list<QPointF> punkte)
{
    return QPolygonF(QList<QPointF>(punkte));
}

void flaeche(QPainter &p, const QPainterPath &pfad, const QBrush &fuellung, const QColor &rand, double dicke = 1.0)
{
    p.setPen(QPen(rand, dicke, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(fuellung);
    p.drawPath(pfad);
}

QPainterPath pfad(const QPolygonF &ecken)
{
    QPainterPath w;
    w.addPolygon(ecken);
    w.closeSubpath();
    return w;
}

QPainterPath ellipse(QPointF mitte, double rx, double ry)
{
    QPainterPath w;
    w.addEllipse(mitte, rx, ry);
    return w;
}

// Back of the box: the rear flap standing up and the dark inside.
void kartonHinten(QPainter &p)
{
    flaeche(p, pfad(vieleck({{20.5, 36.5}, {21.5, 27.5}, {42.5, 27.5}, {43.5, 36.5}})), KartonDunkel, KartonKante);
    flaeche(p, pfad(vieleck({{18.5, 40.5}, {21.0, 35.5}, {43.0, 35.5}, {45.5, 40.5}})), KartonInnen, KartonKante);
}

void koerper(QPainter &p)
{
    flaeche(p, ellipse({32, 37}, 10.5, 8), Fell, Umriss);
}

void kopf(QPainter &p)
{
    // Ears first, so the head covers their lower edge.
    const QPolygonF ohrL = vieleck({{20.0, 17.0}, {21.5, 3.5}, {30.0, 10.5}});
    const QPolygonF ohrR = vieleck({{44.0, 17.0}, {42.5, 3.5}, {34.0, 10.5}});
    flaeche(p, pfad(ohrL), Fell, Umriss);
    flaeche(p, pfad(ohrR), Fell, Umriss);
    p.setPen(Qt::NoPen);
    p.setBrush(Rosa);
    p.drawPolygon(vieleck({{22.3, 12.5}, {22.8, 6.5}, {27.5, 10.8}}));
    p.drawPolygon(vieleck({{41.7, 12.5}, {41.2, 6.5}, {36.5, 10.8}}));

    // Round head, a little wider at the cheeks.
    QPainterPath kopfform;
    kopfform.moveTo(32, 8.5);
    kopfform.cubicTo(40.5, 8.5, 45.5, 13.5, 45.5, 20.0);
    kopfform.cubicTo(45.5, 26.5, 39.5, 30.0, 32, 30.0);
    kopfform.cubicTo(24.5, 30.0, 18.5, 26.5, 18.5, 20.0);
    kopfform.cubicTo(18.5, 13.5, 23.5, 8.5, 32, 8.5);
    flaeche(p, kopfform, Fell, Umriss);

    // Blush on the cheeks.
    QColor wange = Rosa;
    wange.setAlpha(110);
    p.setPen(Qt::NoPen);
    p.setBrush(wange);
    p.drawEllipse(QPointF(23.8, 23.8), 2.2, 1.4);
    p.drawEllipse(QPointF(40.2, 23.8), 2.2, 1.4);

    // Big round eyes with a highlight each.
    for (const double x : {26.5, 37.5}) {
        p.setBrush(Auge);
        p.drawEllipse(QPointF(x, 19.5), 2.4, 3.0);
        p.setBrush(Fell);
        p.drawEllipse(QPointF(x - 0.8, 18.3), 0.9, 0.9);
    }

    // Nose and a small smiling mouth.
    p.setBrush(Rosa);
    p.setPen(QPen(QColor(0xc8, 0x60, 0x78), 0.6));
    p.drawPolygon(vieleck({{30.4, 23.0}, {33.6, 23.0}, {32.0, 24.8}}));
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(Umriss, 0.8, Qt::SolidLine, Qt::RoundCap));
    QPainterPath mund;
    mund.moveTo(32, 24.8);
    mund.quadTo(31.6, 26.4, 30.0, 25.8);
    mund.moveTo(32, 24.8);
    mund.quadTo(32.4, 26.4, 34.0, 25.8);
    p.drawPath(mund);

    // Whiskers reach out past the cheeks.
    p.setPen(QPen(Schnurrhaar, 0.7, Qt::SolidLine, Qt::RoundCap));
    for (const double seite : {-1.0, 1.0}) {
        const double innen = 32 + seite * 7.5, aussen = 32 + seite * 16.5;
        p.drawLine(QPointF(innen, 24.0), QPointF(aussen, 22.2));
        p.drawLine(QPointF(innen, 25.3), QPointF(aussen, 26.3));
    }
}

// Front of the box with the side flaps folded outwards.
void kartonVorn(QPainter &p)
{
    flaeche(p, pfad(vieleck({{18.5, 40.5}, {15.0, 31.5}, {19.5, 30.0}, {21.0, 35.5}})), KartonHell, KartonKante);
    flaeche(p, pfad(vieleck({{45.5, 40.5}, {49.0, 31.5}, {44.5, 30.0}, {43.0, 35.5}})), KartonHell, KartonKante);

    const QRectF front(18.5, 40.5, 27.0, 20.0);
    QLinearGradient verlauf(front.topLeft(), front.bottomLeft());
    verlauf.setColorAt(0, Karton);
    verlauf.setColorAt(1, KartonDunkel);
    QPainterPath vorn;
    vorn.addRect(front);
    flaeche(p, vorn, verlauf, KartonKante);

    // A strip of tape and a fold line give the cardboard its look.
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0xf6, 0xd8, 0x9a));
    p.drawRect(QRectF(29.5, 41.0, 5.0, 7.0));
    p.setPen(QPen(KartonKante, 0.6));
    p.drawLine(QPointF(19.0, 43.0), QPointF(45.0, 43.0));
}

// Front paws resting on the edge of the box.
void pfoten(QPainter &p)
{
    for (const double x : {26.5, 37.5}) {
        flaeche(p, ellipse({x, 41.0}, 3.6, 2.6), Fell, Umriss);
        p.setPen(QPen(FellSchatten.darker(130), 0.6, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(x - 1.1, 42.0), QPointF(x - 1.1, 43.2));
        p.drawLine(QPointF(x + 1.1, 42.0), QPointF(x + 1.1, 43.2));
    }
}

} // namespace

QImage kaetzchen()
{
    QImage bild(64, 64, QImage::Format_ARGB32_Premultiplied);
    bild.fill(Qt::transparent);
    {
        QPainter p(&bild);
        p.setRenderHint(QPainter::Antialiasing);
        // Whatever the strokes do, nothing may reach outside the figure's box.
        p.setClipRect(14, 2, 36, 60);
        kartonHinten(p);
        koerper(p);
        kartonVorn(p);
        kopf(p);
        pfoten(p);
    }
    return bild.convertToFormat(QImage::Format_ARGB32);
}
