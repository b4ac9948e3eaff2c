// SPDX-FileCopyrightText: 2026 The Befehlstafel authors
// SPDX-License-Identifier: GPL-3.0-or-later

// The three language flags: each fills a 29x22 field at column 1, row 5 of a
// 32x32 picture and casts a soft shadow, one pixel wide beside it and two
// above and below it. The
// field is as wide as the narrowest flag button, which shows the picture
// centred.

#include "pictures.h"

#include <QColor>
#include <QImage>
#include <QtMath>

#include <algorithm>
#include <cmath>
#include <functional>

namespace {

constexpr int Left = 1, Top = 5, Width = 29, Height = 22;

// Colour of the flag at a point of its own field (0..Width, 0..Height).
using Pattern = std::function<QRgb(double x, double y)>;

// Three horizontal bands of 7, 8 and 7 rows: the middle band takes the row
// that does not divide evenly, so both outer bands match.
Pattern stripes(QRgb top, QRgb middle, QRgb bottom)
{
    return [=](double, double y) { return y < 7 ? top : y < 15 ? middle : bottom; };
}

// Union Jack: St George's cross, fimbriated, over St Andrew's saltire with
// St Patrick's red saltire counterchanged, so that the broad white lies
// uppermost next to the hoist. Widths are a little wider than the official
// proportions, or the thin stripes would vanish at this size.
QRgb unionJack(double x, double y)
{
    const QRgb blue = qRgb(0x01, 0x21, 0x69), red = qRgb(0xc8, 0x10, 0x2e),
               white = qRgb(0xff, 0xff, 0xff);
    const double mx = Width / 2.0, my = Height / 2.0;
    if (std::abs(x - mx) < 2 || std::abs(y - my) < 2)
        return red;
    if (std::abs(x - mx) < 3.5 || std::abs(y - my) < 3.5)
        return white;

    // Signed distances to both diagonals, positive on the side facing the top.
    const double length = std::hypot(double(Width), double(Height));
    const double falling = (x * Height - y * Width) / length; // top left to bottom right
    const double rising =
        (Width * Height - x * Height - y * Width) / length; // bottom left to top right
    const bool hoistSide = x < mx, top = y < my;
    const double d = hoistSide == top ? falling : rising;
    const double redWidth = 1.6, whiteHalf = 2.6;
    // Next to the hoist the red lies below its diagonal, in the fly above it.
    const bool redSide = hoistSide ? (d < 0 && d > -redWidth) : (d > 0 && d < redWidth);
    if (redSide)
        return red;
    if (std::abs(d) < whiteHalf)
        return white;
    return blue;
}

// The shadow darkens with nearness to the flag, whose outline is shifted a
// quarter pixel towards the bottom right as if lit from the top left; X and
// Y are in the picture's own pixels.
double shadowAlpha(double x, double y)
{
    // One pixel beside the flag, two above and below it.
    if (x < Left - 1 || x >= Left + Width + 1 || y < Top - 2 || y >= Top + Height + 2)
        return 0;
    const double l = Left + 0.25, o = Top + 0.25, r = l + Width, u = o + Height;
    const double dx = std::max({l - x, 0.0, x - r});
    const double dy = std::max({o - y, 0.0, y - u});
    return std::clamp(165 - 80 * std::hypot(dx, dy), 40.0, 160.0);
}

// One device pixel of the picture at RATIO: 4x4 samples, each the flag's
// colour inside the field or the shadow's outside it, averaged with their
// opacity, so that edges come out smooth at every ratio.
QRgb sample(const Pattern &pattern, int column, int line, double ratio)
{
    constexpr int n = 4;
    double r = 0, g = 0, b = 0, a = 0;
    for (int i = 0; i < n; ++i) {
        for (int j = 0; j < n; ++j) {
            const double x = (column + (i + 0.5) / n) / ratio;
            const double y = (line + (j + 0.5) / n) / ratio;
            const bool inField = x >= Left && x < Left + Width && y >= Top && y < Top + Height;
            const QRgb c = inField ? pattern(x - Left, y - Top) : qRgb(0x1e, 0x1e, 0x28);
            const double alpha = inField ? 255 : shadowAlpha(x, y);
            r += qRed(c) * alpha;
            g += qGreen(c) * alpha;
            b += qBlue(c) * alpha;
            a += alpha;
        }
    }
    if (a == 0)
        return qRgba(0, 0, 0, 0);
    const auto channel = [a](double sum) { return int(std::lround(sum / a)); };
    return qRgba(channel(r), channel(g), channel(b), int(std::lround(a / (n * n))));
}

} // namespace

QPixmap Befehlstafel::Pictures::flag(Flag country, qreal ratio)
{
    Pattern pattern;
    switch (country) {
    case Flag::Germany:
        pattern = stripes(qRgb(0x00, 0x00, 0x00), qRgb(0xdd, 0x00, 0x00), qRgb(0xff, 0xce, 0x00));
        break;
    case Flag::England:
        pattern = unionJack;
        break;
    case Flag::Netherlands:
        pattern = stripes(qRgb(0xae, 0x1c, 0x28), qRgb(0xff, 0xff, 0xff), qRgb(0x21, 0x46, 0x8b));
        break;
    }

    const int side = qCeil(32 * ratio);
    QImage picture(side, side, QImage::Format_ARGB32);
    for (int line = 0; line < side; ++line)
        for (int column = 0; column < side; ++column)
            picture.setPixel(column, line, sample(pattern, column, line, ratio));
    picture.setDevicePixelRatio(ratio);
    return QPixmap::fromImage(picture);
}
