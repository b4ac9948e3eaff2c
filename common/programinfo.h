// SPDX-FileCopyrightText: 2026 The Befehlstafel authors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <optional>

namespace Befta::ProgramInfo {

// --help and --version, answered before the application object exists, so
// that they work without a display. Everything else stays for Qt to read.
enum class Request { None, Help, Version };

// --help or --version when it stands alone after the program's name in ARGV.
// Beside other arguments it may be the value of one of Qt's options
// (-title --help), so then everything is left for Qt.
Request request(int argc, const char *const *argv);

// Prints the answer to the request in ARGV on stdout: the program's name and
// version, or USAGE (which names the program's own arguments and ends with a
// line feed) and the two options. When there was a request, the exit code to
// end with: 0, or 1 when stdout could not take the answer (said on stderr).
std::optional<int> answer(int argc, const char *const *argv, const char *program,
                          const char *usage);

} // namespace Befta::ProgramInfo
