// SPDX-FileCopyrightText: 2026 The Befehlstafel authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "commandscript.h"
#include "harness.h"

#include <algorithm>

// The marker of a script is that of its last line holding one: cut at any
// line end, the whole reads as its second part when that holds a marker and
// as its first part otherwise. A code is up to two printable bytes, and a
// freshly written script reads back as its own code whatever came before it.
// The input is the script.
namespace Fuzz {

namespace {

using Befehlstafel::Befehlsskript::marker;

std::string describe(const std::optional<std::string> &code)
{
    return code ? shown(*code) : "no marker";
}

bool printable(std::string_view code)
{
    return std::ranges::all_of(code, [](unsigned char c) { return c >= 0x20 && c <= 0x7e; });
}

} // namespace

std::string check(std::string_view script)
{
    const std::optional<std::string> whole = marker(script);
    if (whole && (whole->size() > 2 || !printable(*whole)))
        return "code " + shown(*whole) + " read from " + shown(script);

    for (std::size_t end = script.find_first_of("\r\n"); end != std::string_view::npos;
         end = script.find_first_of("\r\n", end + 1)) {
        const std::optional<std::string> after = marker(script.substr(end + 1));
        const std::optional<std::string> expected = after ? after : marker(script.substr(0, end));
        if (whole != expected)
            return describe(whole) + " instead of " + describe(expected) + " for " + shown(script)
                   + " cut at " + std::to_string(end);
    }

    // The code written is up to two printable bytes: the program only ever
    // writes back a code it read, or one of the environment.
    std::string code(script.substr(0, 2));
    std::erase_if(code, [](unsigned char c) { return c < 0x20 || c > 0x7e; });
    const std::string written = std::string(script) + Befehlstafel::Befehlsskript::text(code);
    if (marker(written) != code)
        return "script written with " + shown(code) + " after " + shown(script) + " reads back as "
               + describe(marker(written));
    return {};
}

std::string replayCheck(std::string_view) { return {}; }

} // namespace Fuzz
