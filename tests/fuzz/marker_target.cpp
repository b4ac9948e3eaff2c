// SPDX-FileCopyrightText: 2026 The Befehlstafel authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "commandscript.h"
#include "harness.h"
#include "whole_marker.h"

#include <algorithm>

// The streaming marker reader must find what the plain whole-buffer reader
// finds, however the script is cut into pieces, and a freshly written script
// must read back as its own code whatever came before it.
//
// Input layout: SCRIPT, then N chunk-size bytes, then one byte whose value
// modulo 16 is N. A size byte modulo 64 is the next piece's length (0 feeds
// an empty piece); the sizes repeat until the script is used up.
namespace Fuzz {

namespace {

struct Layout
{
    std::string_view script;
    std::string_view sizes;
};

Layout layout(std::string_view input)
{
    if (input.empty())
        return {};
    std::size_t n = static_cast<unsigned char>(input.back()) % 16u;
    n = std::min(n, input.size() - 1);
    return {input.substr(0, input.size() - 1 - n), input.substr(input.size() - 1 - n, n)};
}

std::optional<std::string> inPieces(std::string_view script, std::string_view sizes)
{
    Befehlstafel::Befehlsskript::MarkerReader reader;
    std::size_t at = 0;
    for (std::size_t k = 0; at < script.size(); ++k) {
        std::size_t size = sizes.empty()
                               ? script.size()
                               : static_cast<unsigned char>(sizes[k % sizes.size()]) % 64u;
        // A round of sizes that moved nothing would never end.
        if (k >= sizes.size() && at == 0)
            size = script.size();
        reader.feed(script.substr(at, size));
        at += std::min(size, script.size() - at);
    }
    return reader.code();
}

std::string describe(const std::optional<std::string> &code)
{
    return code ? shown(*code) : "no marker";
}

} // namespace

std::string check(std::string_view input)
{
    const Layout parts = layout(input);
    const std::string_view script = parts.script;
    const std::string_view sizes = parts.sizes;
    const std::optional<std::string> expected = wholeMarker(script);
    const auto wrong = [&](const char *how, const std::optional<std::string> &got) {
        return std::string(how) + ": " + describe(got) + " instead of " + describe(expected)
               + " for " + shown(script);
    };

    Befehlstafel::Befehlsskript::MarkerReader whole;
    whole.feed(script);
    if (whole.code() != expected)
        return wrong("fed at once", whole.code());

    Befehlstafel::Befehlsskript::MarkerReader bytes;
    for (std::size_t i = 0; i < script.size(); ++i)
        bytes.feed(script.substr(i, 1));
    if (bytes.code() != expected)
        return wrong("fed byte by byte", bytes.code());

    const std::optional<std::string> pieces = inPieces(script, sizes);
    if (pieces != expected)
        return wrong(("fed in pieces of " + shown(sizes) + " (modulo 64)").c_str(), pieces);

    // The code written is up to two printable bytes: the program only ever
    // writes back a code it read, or one of the environment.
    std::string code(script.substr(0, 2));
    std::erase_if(code, [](unsigned char c) { return c < 0x20 || c > 0x7e; });
    Befehlstafel::Befehlsskript::MarkerReader written;
    written.feed(script);
    written.feed(Befehlstafel::Befehlsskript::text(code));
    if (written.code() != code)
        return "script written with " + shown(code) + " after " + shown(script) + " reads back as "
               + describe(written.code());
    return {};
}

std::string replayCheck(std::string_view) { return {}; }

} // namespace Fuzz
