// SPDX-FileCopyrightText: 2026 The Befehlstafel authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "programinfo.h"

#include <cstdio>
#include <string_view>

namespace Befta::ProgramInfo {

// Sorts the command line into a request and prints the reply to it. answer() acts on what
// request() finds: no request gives an empty optional and prints nothing, while a printed reply
// gives an exit code.
Request request(int argc, const char *const *argv)
{
    // This also keeps argv[1] from being read when argc is 0 or 1.
    if (argc != 2)
        return Request::None;
    const std::string_view argument(argv[1]);
    if (argument == "--help")
        return Request::Help;
    if (argument == "--version")
        return Request::Version;
    return Request::None;
}

std::optional<int> answer(int argc, const char *const *argv, const char *program, const char *usage)
{
    int printed = 0;
    switch (request(argc, argv)) {
    case Request::None:
        return std::nullopt;
    case Request::Version:
        printed = std::printf("%s %s\n", program, BEFTA_VERSION);
        break;
    case Request::Help:
        printed = std::printf("%s\n"
                              "  --help     show this help and end\n"
                              "  --version  show the version and end\n"
                              "\n"
                              "Qt's standard options, such as -platform, are read by Qt.\n",
                              usage);
        break;
    }
    // printf may only fill stdio's buffer, so a full disk can show first at the flush; without it
    // a lost answer would still end with 0.
    if (printed < 0 || std::fflush(stdout) != 0) {
        std::perror(program);
        return 1;
    }
    return 0;
}

} // namespace Befta::ProgramInfo
