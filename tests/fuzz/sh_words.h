// SPDX-FileCopyrightText: 2026 The Befehlstafel authors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Fuzz {

// The words that a POSIX sh makes of LINE as one simple command, by the
// quoting rules alone: blanks and tabs separate, a backslash keeps the next
// byte (and drops a newline after it), single quotes keep everything up to
// the next single quote. Nothing when LINE holds anything that sh would not
// take literally outside quotes: an unclosed quote, a trailing backslash, a
// double quote, a newline or an operator (; & | < > ( )), an expansion
// ($ `), a pattern (* ? [), or a ~ or # at the start of a word.
std::optional<std::vector<std::string>> shWords(std::string_view line);

} // namespace Fuzz
