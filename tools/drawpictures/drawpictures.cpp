// SPDX-FileCopyrightText: 2026 The Befehlstafel authors
// SPDX-License-Identifier: GPL-3.0-or-later

// Writes the window icon for the desktop's icon theme into the folder given
// as the only argument, e.g. `drawpictures befehlstafel/pictures`.

#include "windowicon.h"

#include <QDir>
#include <QString>

#include <cstdio>
#include <utility>

using namespace Qt::Literals::StringLiterals;

int main(int argc, char **argv)
{
    if (argc != 2) {
        std::fputs("usage: drawpictures OUTPUT-FOLDER\n", stderr);
        return 2;
    }
    const QDir target(QString::fromLocal8Bit(argv[1]));
    if (!target.exists()) {
        std::fprintf(stderr, "drawpictures: no folder %s\n", argv[1]);
        return 1;
    }

    const std::pair<QString, QImage> pictures[] = {
        {u"icon.png"_s, Befta::WindowIcon::draw(32)},
        {u"icon-128.png"_s, Befta::WindowIcon::draw(128)},
    };
    int error = 0;
    for (const auto &[name, picture] : pictures) {
        const QString path = target.filePath(name);
        if (!picture.save(path, "PNG")) {
            std::fprintf(stderr, "drawpictures: cannot write %s\n", qPrintable(path));
            error = 1;
        }
    }
    return error;
}
