// SPDX-FileCopyrightText: 2026 The Befehlstafel authors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <string_view>

class TFormBefehlstafel;

// The captions and hints of the main window in German, English and Dutch.
namespace Captions {

// Puts the texts of SPRACHE on the window, one property after the other in a
// fixed order: German for "ge" and "de", English for "en", Dutch for "nl".
// Any other code changes nothing.
void apply(TFormBefehlstafel &form, std::string_view language);

} // namespace Captions
