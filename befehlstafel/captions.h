// SPDX-FileCopyrightText: 2026 The Befehlstafel authors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <string_view>

class TFormBefehlstafel;

// Puts the main window's texts (texts/controls.h) on its controls.
namespace Befehlstafel::Captions {

// The design texts: the German captions and hints (the LU hint with its
// trailing blank) and the flags' hints. Names for a screen reader what shows
// no text of its own: each flag by its language's own name, the package-name
// field by the panel beside it. Hints and captions serve until apply has run.
void putDesign(TFormBefehlstafel &form);

// Puts the texts of SPRACHE on the window, one property after the other in a
// fixed order: German for "ge" and "de", English for "en", Dutch for "nl".
// Any other code changes nothing. A hint is also the control's description
// for a screen reader, and the package-name panel's caption the field's name.
void apply(TFormBefehlstafel &form, std::string_view language);

} // namespace Befehlstafel::Captions
