// The three language flags: each fills a 30x22 field at column 1, row 5 of a
// 32x32 picture and casts a soft shadow that ends two pixels around it.

#include "drawings.h"

#include <QColor>

#include <algorithm>
#include <cmath>
#include <functional>

namespace {

constexpr int Links = 1, Oben = 5, Breite = 30, Hoehe = 22;

// Colour of the flag at a point of its own field (0..Breite, 0..Hoehe).
using Muster = std::function<QRgb(double x, double y)>;

// Three horizontal bands of 7, 8 and 7 rows: the middle band takes the row
// that does not divide evenly, so both outer bands match.
Muster baender(QRgb oben, QRgb mitte, QRgb unten)
{
    return [=](double, double y) { return y < 7 ? oben : y < 15 ? mitte : unten; };
}

// Union Jack: St George's cross, fimbriated, over St Andrew's saltire with
// St Patrick's red saltire counterchanged, so that the broad white lies
// uppermost next to the hoist. Widths are a little wider than the official
// proportions, or the thin stripes would vanish at this size.
QRgb unionJack(double x, double y)
{
    const QRgb blau = qRgb(0x01, 0x21, 0x69), rot = qRgb(0xc8, 0x10, 0x2e), weiss = qRgb(0xff, 0xff, 0xff);
    const double mx = Breite / 2.0, my = Hoehe / 2.0;
    if (std::abs(x - mx) < 2 || std::abs(y - my) < 2)
        return rot;
    if (std::abs(x - mx) < 3.5 || std::abs(y - my) < 3.5)
        return weiss;

    // Signed distances to both diagonals, positive on the side facing the top.
    const double laenge = std::hypot(double(Breite), double(Hoehe));
    const double fallend = (x * Hoehe - y * Breite) / laenge;                 // top left to bottom right
    const double steigend = (Breite * Hoehe - x * Hoehe - y * Breite) / laenge; // bottom left to top right
    const bool stange = x < mx, oben = y < my;
    const double d = stange == oben ? fallend : steigend;
    const double rotBreite = 1.6, weissHalb = 2.6;
    // Next to the hoist the red lies below its diagonal, in the fly above it.
    const bool rotSeite = stange ? (d < 0 && d > -rotBreite) : (d > 0 && d < rotBreite);
    if (rotSeite)
        return rot;
    if (std::abs(d) < weissHalb)
        return weiss;
    return blau;
}

// Averages 4x4 samples per pixel so that slanted edges come out smooth.
QRgb abtasten(const Muster &muster, int spalte, int zeile)
{
    constexpr int n = 4;
    int r = 0, g = 0, b = 0;
    for (int i = 0; i < n; ++i) {
        for (int j = 0; j < n; ++j) {
            const QRgb c = muster(spalte + (i + 0.5) / n, zeile + (j + 0.5) / n);
            r += qRed(c);
            g += qGreen(c);
            b += qBlue(c);
        }
    }
    constexpr int teile = n * n;
    return qRgb((r + teile / 2) / teile, (g + teile / 2) / teile, (b + teile / 2) / teile);
}

// The shadow darkens with nearness to the flag, whose outline is shifted a
// quarter pixel towards the bottom right as if lit from the top left.
int schattenAlpha(int spalte, int zeile)
{
    const double l = Links + 0.25, o = Oben + 0.25, r = l + Breite, u = o + Hoehe;
    const double px = spalte + 0.5, py = zeile + 0.5;
    const double dx = std::max({l - px, 0.0, px - r});
    const double dy = std::max({o - py, 0.0, py - u});
    const double alpha = 165 - 80 * std::hypot(dx, dy);
    return std::clamp(int(std::lround(alpha)), 40, 160);
}

} // namespace

QImage flagge(Flagge land)
{
    Muster muster;
    switch (land) {
    case Flagge::Deutschland:
        muster = baender(qRgb(0x00, 0x00, 0x00), qRgb(0xdd, 0x00, 0x00), qRgb(0xff, 0xce, 0x00));
        break;
    case Flagge::England:
        muster = unionJack;
        break;
    case Flagge::Niederlande:
        muster = baender(qRgb(0xae, 0x1c, 0x28), qRgb(0xff, 0xff, 0xff), qRgb(0x21, 0x46, 0x8b));
        break;
    }

    QImage bild(32, 32, QImage::Format_ARGB32);
    bild.fill(Qt::transparent);
    for (int zeile = Oben - 2; zeile < Oben + Hoehe + 2; ++zeile) {
        for (int spalte = Links - 1; spalte < Links + Breite + 1; ++spalte) {
            const bool imFeld = spalte >= Links && spalte < Links + Breite
                && zeile >= Oben && zeile < Oben + Hoehe;
            bild.setPixel(spalte, zeile,
                          imFeld ? abtasten(muster, spalte - Links, zeile - Oben)
                                 : qRgba(0x1e, 0x1e, 0x28, schattenAlpha(spalte, zeile)));
        }
    }
    return bild;
}
