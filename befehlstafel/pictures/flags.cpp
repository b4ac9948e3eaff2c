// SPDX-FileCopyrightText: 2026 The Befehlstafel authors
// SPDX-License-Identifier: GPL-3.0-or-later

// The three language flags: each fills a 30x22 field at column 1, row 5 of a
// 32x32 picture and casts a soft shadow that ends two pixels around it.

#include "drawings.h"

#include <QColor>

#include <algorithm>
#include <cmath>
#include <functional>

namespace {

constexpr int Left = 1, Top = 5, Width = 30, Height = 22;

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

// Averages 4x4 samples per pixel so that slanted edges come out smooth.
QRgb sample(const Pattern &pattern, int column, int line)
{
    constexpr int n = 4;
    int r = 0, g = 0, b = 0;
    for (int i = 0; i < n; ++i) {
        for (int j = 0; j < n; ++j) {
            const QRgb c = pattern(column + (i + 0.5) / n, line + (j + 0.5) / n);
            r += qRed(c);
            g += qGreen(c);
            b += qBlue(c);
        }
    }
    constexpr int parts = n * n;
    return qRgb((r + parts / 2) / parts, (g + parts / 2) / parts, (b + parts / 2) / parts);
}

// The shadow darkens with nearness to the flag, whose outline is shifted a
// quarter pixel towards the bottom right as if lit from the top left.
int shadowAlpha(int column, int line)
{
    const double l = Left + 0.25, o = Top + 0.25, r = l + Width, u = o + Height;
    const double px = column + 0.5, py = line + 0.5;
    const double dx = std::max({l - px, 0.0, px - r});
    const double dy = std::max({o - py, 0.0, py - u});
    const double alpha = 165 - 80 * std::hypot(dx, dy);
    return std::clamp(int(std::lround(alpha)), 40, 160);
}

} // namespace

QImage flag(Flag country)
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

    QImage picture(32, 32, QImage::Format_ARGB32);
    picture.fill(Qt::transparent);
    for (int line = Top - 2; line < Top + Height + 2; ++line) {
        for (int column = Left - 1; column < Left + Width + 1; ++column) {
            const bool inField =
                column >= Left && column < Left + Width && line >= Top && line < Top + Height;
            picture.setPixel(column, line,
                             inField ? sample(pattern, column - Left, line - Top)
                                     : qRgba(0x1e, 0x1e, 0x28, shadowAlpha(column, line)));
        }
    }
    return picture;
}
