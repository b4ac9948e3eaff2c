// SPDX-FileCopyrightText: 2026 The Befehlstafel authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "pictures.h"

#include <QImage>

QPixmap Befehlstafel::Pictures::pixmap(const Pixel &picture)
{
    // The image only borrows the built-in pixels; the pixmap copies them.
    const QImage image(reinterpret_cast<const uchar *>(picture.argb), picture.width, picture.height,
                       qsizetype{picture.width} * 4, QImage::Format_ARGB32_Premultiplied);
    return QPixmap::fromImage(image);
}
