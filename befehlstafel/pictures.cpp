#include "pictures.h"

#include <QImage>

QPixmap Bilder::pixmap(const Pixel &bild)
{
    // The image only borrows the built-in pixels; the pixmap copies them.
    const QImage image(reinterpret_cast<const uchar *>(bild.argb), bild.breite, bild.hoehe,
                       bild.breite * 4, QImage::Format_ARGB32_Premultiplied);
    return QPixmap::fromImage(image);
}
