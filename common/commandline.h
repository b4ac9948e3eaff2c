#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Befta {

// Splits a launcher command line into words. Written by hand because the
// quoting rules differ from QProcess::splitCommand and from the shell:
// blanks, backspace and line feed separate words (tab, CR, VT and FF do not);
// a ' or " opens a stretch up to the next quote of the same kind that does not
// split; quotes stay in the word, except that a word of two or more characters
// that begins and ends with the same quote loses those two; empty words, also
// those left empty by that rule, are dropped.
std::vector<std::string> splitCommandLine(std::string_view commandLine);

// Looks a program word up as the launcher does: a word with a slash is a path
// of its own, any other word is searched in the directories of PATH (an empty
// entry means the working directory; unset or empty PATH finds nothing).
// Found means that a non-directory entry exists there; whether it can be
// executed is not looked at.
std::optional<std::string> findProgram(const std::string &word, const char *path);

} // namespace Befta
