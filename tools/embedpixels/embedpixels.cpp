// SPDX-FileCopyrightText: 2026 The Befehlstafel authors
// SPDX-License-Identifier: GPL-3.0-or-later

// embedpixels OUTPUT NAME=PICTURE.png...
//
// Run by the build: writes a C++ source that defines, for each NAME, the
// Befehlstafel::Pictures::Pixel object of that name (pictures.h) holding the picture's pixels
// as premultiplied ARGB32, row by row.

#include <QImage>
#include <QSaveFile>
#include <QString>

#include <cstdio>

// Walks the arguments once and builds two texts: the pixel arrays, and the objects that point at
// them, which are appended last. The output is opened only after every picture has been read, so a
// bad argument or unreadable picture leaves it untouched.
int main(int argc, char **argv)
{
    if (argc < 3) {
        std::fputs("usage: embedpixels OUTPUT NAME=PICTURE.png...\n", stderr);
        return 2;
    }
    QByteArray text = "// Written by embedpixels from the pictures in befehlstafel/pictures.\n"
                      "#include \"pictures.h\"\n\n";
    QByteArray objects = "namespace Befehlstafel::Pictures {\n";
    for (int i = 2; i < argc; ++i) {
        const QByteArray argument(argv[i]);
        const qsizetype equals = argument.indexOf('=');
        // Catches a missing '=' (-1) and an empty name (0). Only the first '=' splits, so the path
        // may contain others.
        if (equals <= 0) {
            std::fprintf(stderr, "embedpixels: expected NAME=PICTURE, not %s\n", argv[i]);
            return 2;
        }
        const QByteArray name = argument.left(equals);
        const QString file = QString::fromLocal8Bit(argument.mid(equals + 1));
        const QImage image =
            QImage(file, "PNG").convertToFormat(QImage::Format_ARGB32_Premultiplied);
        // A failed load stays null through the conversion, so one check covers both.
        if (image.isNull()) {
            std::fprintf(stderr, "embedpixels: cannot read %s\n", qPrintable(file));
            return 1;
        }
        // The name is pasted in unchecked, so it must be a valid C++ identifier and not repeat.
        text += "static const std::uint32_t " + name + "_argb[] = {";
        for (int y = 0; y < image.height(); ++y) {
            const auto *row = reinterpret_cast<const quint32 *>(image.constScanLine(y));
            // Eight values per line, zero-padded: a pixel of value 0xff000 becomes 0x000ff000.
            for (int x = 0; x < image.width(); ++x)
                text += (x % 8 ? " 0x" : "\n    0x")
                        + QByteArray::number(row[x], 16).rightJustified(8, '0') + ',';
        }
        text += "\n};\n";
        objects += "const Pixel " + name + "{" + QByteArray::number(image.width()) + ", "
                   + QByteArray::number(image.height()) + ", " + name + "_argb};\n";
    }
    text += '\n' + objects + "} // namespace Befehlstafel::Pictures\n";

    QSaveFile output(QString::fromLocal8Bit(argv[1]));
    // QSaveFile replaces the target only on commit, so a failed write keeps the previous file.
    if (!output.open(QIODevice::WriteOnly) || output.write(text) != text.size()
        || !output.commit()) {
        std::fprintf(stderr, "embedpixels: cannot write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
