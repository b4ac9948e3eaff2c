// SPDX-FileCopyrightText: 2026 The Befehlstafel authors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace Fuzz {

// A second launcher word splitter, written apart from the real one for the
// differential check: a table of states by character class cuts the line
// into spans first, and a separate pass strips the outer quotes.
std::vector<std::string> naiveSplit(std::string_view line);

} // namespace Fuzz
