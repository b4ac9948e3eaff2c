#include "Unit1.h"
#include "errorreport.h"

#include <QApplication>
#include <QIcon>

using namespace Qt::Literals::StringLiterals;

int main(int argc, char *argv[])
{
    QApplication application(argc, argv);
    application.setApplicationName(u"Rootschleuse"_s);
    application.setWindowIcon(QIcon(u":/pictures/icon.png"_s));

    TFormKDESU formKDESU;
    FormKDESU = &formKDESU;
    // On its normal paths FormCreate ends the program; getting past it means
    // an error was reported and the user chose to go on.
    Befta::runHandler([&] { formKDESU.FormCreate(&formKDESU); });

    formKDESU.showAtTop();
    application.exec();
    return 0;
}
