// SPDX-FileCopyrightText: 2026 The Befehlstafel authors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QPixmap>

#include <cstdint>

// The pictures of befehlstafel/pictures, built into the program as raw
// pixels (the build converts the PNGs with tools/embedpixels). Decoding a PNG at
// start would go through Qt's image reader, which first scans and loads the
// image format plugins: that took longer than building the window.
namespace Befehlstafel::Pictures {

struct Pixel
{
    int width;
    int height;
    const std::uint32_t *argb; // premultiplied ARGB32, row by row
};

extern const Pixel kitten;
extern const Pixel flagGerman;
extern const Pixel flagEnglish;
extern const Pixel flagDutch;
extern const Pixel icon; // the 32x32 window icon

QPixmap pixmap(const Pixel &picture);

} // namespace Befehlstafel::Pictures
