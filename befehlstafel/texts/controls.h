// SPDX-FileCopyrightText: 2026 The Befehlstafel authors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <array>
#include <span>
#include <variant>

class QLineEdit;
class QPushButton;
class TFormBefehlstafel;
namespace Befehlstafel {
class Panel;
class SpeedButton;
} // namespace Befehlstafel

// The main window's texts: its caption, the captions and hints of its
// controls in German, English and Dutch, and the flags' texts.
namespace Befehlstafel::Texts {

// The same in every language.
inline constexpr char16_t WindowCaption[] = u"Befehlstafel (Befta V. 1.4)";
inline constexpr char16_t InformationTitle[] = u"< Information >";

enum class Property { Caption, Hint };

template <typename Control>
using Field = Control *TFormBefehlstafel::*;

// One property of one control.
struct ControlText
{
    std::variant<Field<QPushButton>, Field<Panel>, Field<QLineEdit>> control;
    Property property;
    std::array<const char16_t *, 3> texts; // German, English, Dutch
    // The design value where it is not the German text.
    const char16_t *design = nullptr;
    // The field that a caption names for a screen reader.
    Field<QLineEdit> labelled = nullptr;
};

// In the order in which the caption step puts them. The window caption,
// "< Information >" and the flags' texts never change and are not here.
std::span<const ControlText> controlTexts();

// A flag's hint, and its name for a screen reader: its language's own name,
// whatever the window speaks.
struct FlagText
{
    Field<SpeedButton> flag;
    const char16_t *hint;
    const char16_t *name;
};
std::span<const FlagText> flagTexts();

} // namespace Befehlstafel::Texts
