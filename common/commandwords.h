// SPDX-FileCopyrightText: 2026 The Befehlstafel authors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Befta {

// Splits a launcher command line into words. Written by hand because the
// quoting rules differ from QProcess::splitCommand and from the shell:
// - blanks, backspace (0x08) and line feed separate words; tab, CR, VT and FF
//   are ordinary characters;
// - a ' or " opens a stretch up to the next quote of the same kind, inside
//   which nothing splits; a quote left open runs to the end of the line;
// - quotes stay in the word, except that a word of two or more characters
//   that begins and ends with the same quote loses those two, so 'a b' gives
//   a b, x"a b"y stays as it is, "a"b" gives a"b and "abc (open) keeps its
//   quote; a lone " or ' is a word of its own;
// - empty words are dropped, also those left empty by that rule ("" or '').
std::vector<std::string> splitCommandLine(std::string_view commandLine);

// Looks a program word up as the launcher does: a word with a slash is a path
// of its own, any other word is searched in the directories of PATH (an empty
// entry means the working directory; unset or empty PATH finds nothing).
// Found means that a non-directory entry exists there; whether it can be
// executed is not looked at. Returns the path to execute, for a PATH entry
// that entry joined with the word ("./word" for the empty entry).
std::optional<std::string> findProgram(const std::string &word, const char *path);

} // namespace Befta
