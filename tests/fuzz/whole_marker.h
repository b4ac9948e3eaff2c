// SPDX-FileCopyrightText: 2026 The Befehlstafel authors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace Fuzz {

// The language marker of a whole script in memory, read the plain way: cut
// into lines at LF, CR and CRLF, take the first "Sprache=" of each line and
// the up to two bytes after it; the last line with a marker decides. A line
// whose code holds a byte that is not printable ASCII counts as one without.
std::optional<std::string> wholeMarker(std::string_view script);

} // namespace Fuzz
