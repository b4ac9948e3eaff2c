// SPDX-FileCopyrightText: 2026 The Befehlstafel authors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// Colour schemes as palettes, written out as numbers so that the checks do not
// depend on what the machine has installed. KDE schemes are laid onto the
// palette the way KDE's platform theme does it: Window for the window, View
// for Base and Text, Button, Selection for Highlight, Tooltip for the
// tooltip roles. The shades (Light, Mid, Dark, Shadow) come from Qt's own
// derivation from the button colour, and disabled text is faded most of the
// way to its background, as KDE's default disabled effect does.

#include <QColor>
#include <QPalette>

namespace ColourSchemes {

struct Scheme
{
    const char *name;
    QColor window, windowText;
    QColor base, text;
    QColor button, buttonText;
    QColor highlight, highlightedText;
    QColor toolTipBase, toolTipText;
};

// KDE Plasma 6's Breeze Light.
inline const Scheme BreezeLight{"Breeze Light",  {239, 240, 241}, {35, 38, 41}, {255, 255, 255},
                                {35, 38, 41},    {252, 252, 252}, {35, 38, 41}, {61, 174, 233},
                                {255, 255, 255}, {247, 247, 247}, {35, 38, 41}};

// A light scheme with dark text fields and dark tooltips: the text colour of
// a window does not fit the tooltip or field background here.
inline const Scheme LightWithDarkViews{"light, dark views and tooltips",
                                       {236, 236, 236},
                                       {20, 20, 20},
                                       {38, 40, 44},
                                       {230, 230, 230},
                                       {225, 225, 225},
                                       {20, 20, 20},
                                       {53, 132, 228},
                                       {255, 255, 255},
                                       {40, 40, 40},
                                       {245, 245, 245}};

// KDE Plasma 6's Breeze Dark.
inline const Scheme BreezeDark{"Breeze Dark",   {32, 35, 38}, {252, 252, 252}, {20, 22, 24},
                               {252, 252, 252}, {41, 44, 48}, {252, 252, 252}, {61, 174, 233},
                               {252, 252, 252}, {41, 44, 48}, {252, 252, 252}};

inline QColor faded(const QColor &text, const QColor &background)
{
    const auto mix = [](int a, int b) { return (35 * a + 65 * b + 50) / 100; };
    return QColor(mix(text.red(), background.red()), mix(text.green(), background.green()),
                  mix(text.blue(), background.blue()));
}

inline QPalette palette(const Scheme &s)
{
    QPalette result(s.button, s.window);
    for (const auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        const bool disabled = group == QPalette::Disabled;
        const auto text = [&](const QColor &fg, const QColor &bg) {
            return disabled ? faded(fg, bg) : fg;
        };
        result.setColor(group, QPalette::Window, s.window);
        result.setColor(group, QPalette::WindowText, text(s.windowText, s.window));
        result.setColor(group, QPalette::Base, s.base);
        result.setColor(group, QPalette::AlternateBase, s.base);
        result.setColor(group, QPalette::Text, text(s.text, s.base));
        result.setColor(group, QPalette::PlaceholderText, faded(s.text, s.base));
        result.setColor(group, QPalette::Button, s.button);
        result.setColor(group, QPalette::ButtonText, text(s.buttonText, s.button));
        result.setColor(group, QPalette::Highlight, s.highlight);
        result.setColor(group, QPalette::HighlightedText, s.highlightedText);
        result.setColor(group, QPalette::ToolTipBase, s.toolTipBase);
        result.setColor(group, QPalette::ToolTipText, s.toolTipText);
        result.setColor(group, QPalette::BrightText, s.highlightedText);
    }
    return result;
}

} // namespace ColourSchemes
