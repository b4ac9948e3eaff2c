#pragma once

#include <QColor>
#include <QGuiApplication>
#include <QPalette>

// The system colours the windows are designed in.
namespace Farben {

inline const QColor clSkyBlue(0xA6, 0xCA, 0xF0);
inline const QColor clMoneyGreen(0xC0, 0xDC, 0xC0);

// The tooltip background of the system palette.
inline QColor clInfoBk() { return QGuiApplication::palette().color(QPalette::ToolTipBase); }
// The desktop background of the system palette.
inline QColor clBackground() { return QGuiApplication::palette().color(QPalette::Window); }

} // namespace Farben
