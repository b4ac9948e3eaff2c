// SPDX-FileCopyrightText: 2026 The Befehlstafel authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "harness.h"

#include <cstdio>

namespace Fuzz {

std::string shown(std::string_view bytes)
{
    std::string s = "\"";
    for (const char c : bytes) {
        // Where char is signed, byte 0xe9 would be negative and %02x would print ffffffe9.
        const auto u = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\') {
            s += '\\';
            s += c;
        } else if (u >= 0x20 && u < 0x7f) {
            s += c;
        } else {
            char hex[8];
            std::snprintf(hex, sizeof hex, "\\x%02x", u);
            s += hex;
        }
    }
    return s + '"';
}

std::string shown(const std::vector<std::string> &words)
{
    std::string s = "[";
    for (const std::string &word : words) {
        // Anything past the bracket means a word came before; even an empty one adds two quotes,
        // so an empty word and a give ["", "a"].
        if (s.size() > 1)
            s += ", ";
        s += shown(word);
    }
    return s + ']';
}

} // namespace Fuzz
