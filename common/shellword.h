// SPDX-FileCopyrightText: 2026 The Befehlstafel authors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <optional>
#include <string>
#include <string_view>

// Shell words, as the scripts and messages write them.
namespace Befta {

// True when a shell takes TEXT as one word, as it is: only letters, digits
// and "/._+-", and not empty.
bool isPlainShellWord(std::string_view text);

// TEXT as one shell word: in single quotes, each ' written as '\''.
std::string shellWord(std::string_view text);

// TEXT as one shell word that a reader can copy: as it is when plain, else
// as shellWord writes it.
std::string readableShellWord(std::string_view text);

// The text of WORD as shellWord writes it (quoted stretches, each quote
// inside written as \'), or nothing for a word in any other form.
std::optional<std::string> unquotedShellWord(std::string_view word);

} // namespace Befta
