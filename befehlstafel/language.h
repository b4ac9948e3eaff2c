// SPDX-FileCopyrightText: 2026 The Befehlstafel authors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <string_view>

namespace Befehlstafel::Language {

// The column of the language tables that CODE selects: German for "ge" (not
// yet known) and "de", English for "en", Dutch for "nl"; -1 for any other
// code, which has no texts.
constexpr int column(std::string_view code)
{
    if (code == "ge" || code == "de")
        return 0;
    if (code == "en")
        return 1;
    if (code == "nl")
        return 2;
    return -1;
}

} // namespace Befehlstafel::Language
