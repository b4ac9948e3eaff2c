// SPDX-FileCopyrightText: 2026 The Befehlstafel authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "whole_marker.h"

#include <algorithm>

namespace Fuzz {

// Walks the text once by offset and overwrites the result at each line with an acceptable marker,
// so a rejected code leaves the earlier one standing.
std::optional<std::string> wholeMarker(std::string_view script)
{
    constexpr std::string_view marker = "Sprache=";
    std::optional<std::string> code;
    std::size_t begin = 0;
    // At begin == size, substr still gives a valid empty line; end + 1 then passes size and ends
    // the loop.
    while (begin <= script.size()) {
        std::size_t end = script.find_first_of("\r\n", begin);
        if (end == std::string_view::npos)
            end = script.size();
        const std::string_view line = script.substr(begin, end - begin);
        const std::size_t at = line.find(marker);
        if (at != std::string_view::npos) {
            const std::string_view found = line.substr(at + marker.size(), 2);
            // True for an empty range too: "Sprache=" at a line's end gives an empty string, not
            // nullopt.
            if (std::ranges::all_of(found, [](unsigned char c) { return c >= 0x20 && c <= 0x7e; }))
                code = std::string(found);
        }
        // In "a\r\nb" end moves from 1 to 2, so the next line starts at 3.
        if (end + 1 < script.size() && script[end] == '\r' && script[end + 1] == '\n')
            ++end;
        begin = end + 1;
    }
    return code;
}

} // namespace Fuzz
