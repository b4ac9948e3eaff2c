#include "Unit1.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    QApplication application(argc, argv);
    TFormKDESU formKDESU;
    FormKDESU = &formKDESU;
    return application.exec();
}
