/*
 * Defines the form's global pointer, initially null, and an empty FormCreate.
 */
#include "Unit1.h"

TFormKDESU *FormKDESU = nullptr;

TFormKDESU::TFormKDESU(QWidget *parent) : QWidget(parent) {}

void TFormKDESU::FormCreate(QObject *) {}
