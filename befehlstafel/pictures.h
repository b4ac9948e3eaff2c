#pragma once

#include <QPixmap>

#include <cstdint>

// The pictures of befehlstafel/pictures, built into the program as raw
// pixels (the build converts the PNGs with tools/embedpixels). Decoding a PNG at
// start would go through Qt's image reader, which first scans and loads the
// image format plugins: that took longer than building the window.
namespace Bilder {

struct Pixel
{
    int breite;
    int hoehe;
    const std::uint32_t *argb; // premultiplied ARGB32, row by row
};

extern const Pixel kaetzchen;
extern const Pixel flaggeDeutsch;
extern const Pixel flaggeEnglisch;
extern const Pixel flaggeNiederlaendisch;
extern const Pixel symbol; // the 32x32 window icon

QPixmap pixmap(const Pixel &bild);

} // namespace Bilder
