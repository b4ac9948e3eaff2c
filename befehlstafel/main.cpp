#include "Unit1.h"
#include "Unit2.h"
#include "bundledterminal.h"
#include "errorreport.h"

#include <QApplication>
#include <QIcon>
#include <QPixmap>

using namespace Qt::Literals::StringLiterals;

int main(int argc, char *argv[])
{
    Befta::useBundledTerminal();
    QApplication application(argc, argv);
    application.setApplicationName(u"Befehlstafel"_s);
    // Naming the format spares the probe through every image plugin at start.
    application.setWindowIcon(QIcon(QPixmap(u":/pictures/icon.png"_s, "PNG")));

    TFormBefehlstafel formBefehlstafel;
    FormBefehlstafel = &formBefehlstafel;
    Befta::runHandler([&] { formBefehlstafel.FormCreate(&formBefehlstafel); });

    TFormInfo formInfo(&formBefehlstafel);
    FormInfo = &formInfo;
    Befta::runHandler([&] { formInfo.FormCreate(&formInfo); });

    formBefehlstafel.showCentred();
    return application.exec();
}
