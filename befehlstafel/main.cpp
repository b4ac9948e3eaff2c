// SPDX-FileCopyrightText: 2026 The Befehlstafel authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "errorreport.h"
#include "helpwindow.h"
#include "mainwindow.h"
#include "programinfo.h"
#include "startup.h"
#include "windowicon.h"

#include <QApplication>
#include <QIcon>

using namespace Qt::Literals::StringLiterals;

int main(int argc, char *argv[])
{
    // An answered call ends here with the given exit code, before Startup and the windows are
    // constructed.
    if (const auto answered = Befta::ProgramInfo::answer(
            argc, argv, "Befehlstafel",
            "Usage: Befehlstafel [Qt options]\n"
            "Runs the commands of the pisi package manager from buttons, each in a\n"
            "terminal window.\n"))
        return *answered;
    Befta::Startup startup(argc, argv, "Befehlstafel", Befta::Startup::WithAdapter);
    QApplication &application = startup.application();
    application.setApplicationName(u"Befehlstafel"_s);
    // The installed menu entry, so that a Wayland desktop ties the window to it.
    application.setDesktopFileName(u"befta.befehlstafel.Befehlstafel"_s);
    application.setWindowIcon(Befta::WindowIcon::icon());

    TFormBefehlstafel formBefehlstafel;
    FormBefehlstafel = &formBefehlstafel;
    // FormInfo is still null during this call, so the script handling skips passing a language to
    // the help window.
    Befta::runHandler([&] { formBefehlstafel.FormCreate(&formBefehlstafel); });

    // Declared after its parent and thus destroyed first: it leaves the parent's child list before
    // the parent would delete this stack object.
    TFormInfo formInfo(&formBefehlstafel);
    FormInfo = &formInfo;
    Befta::runHandler([&] { formInfo.FormCreate(&formInfo); });

    // Both global pointers are set by now; BitBtnLizenzClick uses FormInfo without a null test.
    formBefehlstafel.showCentred();
    return application.exec();
}
