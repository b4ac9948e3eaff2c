// SPDX-FileCopyrightText: 2026 The Befehlstafel authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "errorreport.h"
#include "programinfo.h"
#include "rootstarter.h"
#include "startup.h"
#include "windowicon.h"

#include <QApplication>
#include <QIcon>

using namespace Qt::Literals::StringLiterals;

int main(int argc, char *argv[])
{
    if (const auto answered =
            Befta::ProgramInfo::answer(argc, argv, "Rootschleuse",
                                       "Usage: Rootschleuse [Qt options]\n"
                                       "Starts Befehlstafel with root rights, through kdesu.\n"))
        return *answered;
    Befta::Startup startup(argc, argv, "Rootschleuse", Befta::Startup::WithAdapter);
    QApplication &application = startup.application();
    application.setApplicationName(u"Rootschleuse"_s);
    // The installed menu entry, so that a Wayland desktop ties the window to it.
    application.setDesktopFileName(u"befta.befehlstafel.Rootschleuse"_s);
    application.setWindowIcon(Befta::WindowIcon::icon());

    TFormKDESU formKDESU;
    FormKDESU = &formKDESU;
    // On its normal paths FormCreate ends the program; getting past it means
    // an error was reported and the user chose to go on.
    Befta::runHandler([&] { formKDESU.FormCreate(&formKDESU); });

    formKDESU.showAtTop();
    application.exec();
    return 0;
}
