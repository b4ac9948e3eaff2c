// SPDX-FileCopyrightText: 2026 The Befehlstafel authors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QColor>
#include <QGuiApplication>
#include <QPalette>
#include <QWidget>

// The system colours the windows are designed in.
namespace Befehlstafel::Colours {

inline const QColor clSkyBlue(0xA6, 0xCA, 0xF0);
inline const QColor clMoneyGreen(0xC0, 0xDC, 0xC0);

// The tooltip background of the system palette.
inline QColor clInfoBk() { return QGuiApplication::palette().color(QPalette::ToolTipBase); }
// The desktop background of the system palette.
inline QColor clBackground() { return QGuiApplication::palette().color(QPalette::Window); }

// A scheme's text colours are made for the scheme's own backgrounds, so each
// background here gets the text colours that go with it.

// Text on the fixed light colours: a dark scheme's light text would vanish
// there, so these take the text roles of Qt's default light palette, the
// ones the default look shows anyway.
inline void setDarkText(QPalette &palette)
{
    for (const auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        const bool disabled = group == QPalette::Disabled;
        const QColor text = disabled ? QColor(0xBE, 0xBE, 0xBE) : QColor(Qt::black);
        for (const auto role : {QPalette::WindowText, QPalette::ButtonText, QPalette::Text})
            palette.setColor(group, role, text);
        palette.setColor(group, QPalette::Highlight,
                         disabled ? QColor(0x91, 0x91, 0x91) : QColor(0x30, 0x8C, 0xC6));
        palette.setColor(group, QPalette::HighlightedText, Qt::white);
    }
}

// Text on clInfoBk: the scheme's tooltip text. Disabled text keeps the
// scheme's dimmed window text.
inline void setInfoBkText(QPalette &palette)
{
    for (const auto group : {QPalette::Active, QPalette::Inactive})
        palette.setColor(group, QPalette::WindowText, palette.color(group, QPalette::ToolTipText));
}

// Text in an edit field on clBackground: the scheme's window text.
inline void setBackgroundText(QPalette &palette)
{
    const QPalette system = QGuiApplication::palette();
    for (const auto group : {QPalette::Active, QPalette::Inactive})
        palette.setColor(group, QPalette::Text, system.color(group, QPalette::WindowText));
}

// A window drawn on clInfoBk, whose panels take their text from it.
inline void useInfoBkWindow(QWidget &window)
{
    QPalette palette = window.palette();
    palette.setColor(QPalette::Window, clInfoBk());
    setInfoBkText(palette);
    window.setPalette(palette);
    window.setAutoFillBackground(true);
}

} // namespace Befehlstafel::Colours
