// SPDX-FileCopyrightText: 2026 The Befehlstafel authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "programinfo.h"

#include <cstdio>
#include <string_view>

namespace Befta::ProgramInfo {

namespace {

// The options of QGuiApplication and QApplication that take the next
// argument as their value; Qt accepts them with one dash or two.
constexpr std::string_view ValueOptions[] = {"platform",
                                             "platformpluginpath",
                                             "platformtheme",
                                             "plugin",
                                             "qwindowgeometry",
                                             "qwindowicon",
                                             "qwindowtitle",
                                             "display",
                                             "geometry",
                                             "title",
                                             "name",
                                             "style",
                                             "stylesheet",
                                             "session"};

bool takesValue(std::string_view argument)
{
    if (argument.starts_with("--"))
        argument.remove_prefix(2);
    else if (argument.starts_with('-'))
        argument.remove_prefix(1);
    else
        return false;
    for (const std::string_view option : ValueOptions) {
        if (argument == option)
            return true;
    }
    return false;
}

} // namespace

Request request(int argc, const char *const *argv)
{
    for (int i = 1; i < argc; ++i) {
        const std::string_view argument(argv[i]);
        if (argument == "--help")
            return Request::Help;
        if (argument == "--version")
            return Request::Version;
        if (takesValue(argument))
            ++i;
    }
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
    if (printed < 0 || std::fflush(stdout) != 0) {
        std::perror(program);
        return 1;
    }
    return 0;
}

} // namespace Befta::ProgramInfo
