#include "rootstarter.h"

#include "dialogs.h"
#include "processlauncher.h"
#include "safefile.h"
#include "startscript.h"

#include <QScreen>

#include <unistd.h>

using namespace Qt::Literals::StringLiterals;

bool Vorhanden = true;

const char *KdesuCheckedPath = Startskript::KdesuPath;

TFormKDESU *FormKDESU = nullptr;

TFormKDESU::TFormKDESU(QWidget *parent) : QWidget(parent)
{
    setObjectName(u"FormKDESU"_s);
    setWindowTitle(u"   Rootschleuse"_s);
    resize(400, 29);
}

void TFormKDESU::showAtTop()
{
    if (const QScreen *current = screen()) {
        const QRect area = current->availableGeometry();
        move(area.left() + (area.width() - width()) / 2, area.top());
    }
    show();
}

void TFormKDESU::FormCreate(QObject *)
{
    const std::string ordner = Startskript::programmOrdner();

    int fd = Startskript::vorhandenesOeffnen(Startskript::Pfad);
    Vorhanden = fd >= 0;
    if (Vorhanden) {
        ::close(fd);
    } else {
        fd = Befta::createAnew(Startskript::Pfad);
        if (fd < 0) {
            Befta::dialogs().showMessage(
                u"KDESU-PiSi-Skript.sh kann nicht anlegen werden! Bitte Verzeichnisse und Rechte prüfen!"_s);
            Befta::dialogs().endProgram();
        }
        Befta::writeAndClose(fd, Startskript::text(ordner), Startskript::Pfad);
    }

    Befta::ProcessLauncher rechte;
    rechte.setCommandLine(Startskript::RechteAufruf);
    rechte.execute();

    // Without a kdesu to run, the script would end at once and nothing would
    // show why: the user learns what is missing instead.
    if (::geteuid() != 0 && ::access(KdesuCheckedPath, X_OK) != 0) {
        Befta::dialogs().showMessage(QString::fromStdString(Startskript::kdesuMissingMessage(ordner)));
        Befta::dialogs().endProgram();
    }

    Befta::ProcessLauncher skript;
    skript.setCommandLine(Startskript::Aufruf);
    skript.setOptions(Befta::ProcessLauncher::WaitOnExit);
    skript.execute();

    Befta::dialogs().endProgram();
}
