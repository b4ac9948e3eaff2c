// Writes every picture of the main program into the folder given as the only
// argument, e.g. `drawpictures befehlstafel/pictures`.

#include "drawings.h"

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
    const QDir ziel(QString::fromLocal8Bit(argv[1]));
    if (!ziel.exists()) {
        std::fprintf(stderr, "drawpictures: no folder %s\n", argv[1]);
        return 1;
    }

    const std::pair<QString, QImage> bilder[] = {
        {u"kitten.png"_s, kaetzchen()},
        {u"flag-de.png"_s, flagge(Flagge::Deutschland)},
        {u"flag-en.png"_s, flagge(Flagge::England)},
        {u"flag-nl.png"_s, flagge(Flagge::Niederlande)},
        {u"icon.png"_s, symbol(32)},
        {u"icon-128.png"_s, symbol(128)},
    };
    int fehler = 0;
    for (const auto &[name, bild] : bilder) {
        const QString pfad = ziel.filePath(name);
        if (!bild.save(pfad, "PNG")) {
            std::fprintf(stderr, "drawpictures: cannot write %s\n", qPrintable(pfad));
            fehler = 1;
        }
    }
    return fehler;
}
