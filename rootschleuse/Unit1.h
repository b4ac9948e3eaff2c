#pragma once

#include <QWidget>

// Rootschleuse's only window; it is shown only after an error.
class TFormKDESU : public QWidget
{
    Q_OBJECT

public:
    explicit TFormKDESU(QWidget *parent = nullptr);

    void FormCreate(QObject *sender);
};

extern TFormKDESU *FormKDESU;
