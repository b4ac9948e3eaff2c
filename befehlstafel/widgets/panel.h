#pragma once

#include <QLabel>

// A raised panel with an optional centred caption; other controls may sit on it.
class Panel : public QLabel
{
    Q_OBJECT

public:
    explicit Panel(QWidget *parent = nullptr);
};
