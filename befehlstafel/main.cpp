#include "Unit1.h"
#include "Unit2.h"
#include "bilder.h"
#include "bundledterminal.h"
#include "errorreport.h"

#include <QApplication>
#include <QIcon>

using namespace Qt::Literals::StringLiterals;

int main(int argc, char *argv[])
{
    Befta::useBundledTerminal();
    QApplication application(argc, argv);
    application.setApplicationName(u"Befehlstafel"_s);
    // The installed menu entry, so that a Wayland desktop ties the window to it.
    application.setDesktopFileName(u"befta.befehlstafel.Befehlstafel"_s);
    application.setWindowIcon(QIcon(Bilder::pixmap(Bilder::symbol)));

    TFormBefehlstafel formBefehlstafel;
    FormBefehlstafel = &formBefehlstafel;
    Befta::runHandler([&] { formBefehlstafel.FormCreate(&formBefehlstafel); });

    TFormInfo formInfo(&formBefehlstafel);
    FormInfo = &formInfo;
    Befta::runHandler([&] { formInfo.FormCreate(&formInfo); });

    formBefehlstafel.showCentred();
    return application.exec();
}
