// SPDX-FileCopyrightText: 2026 The Befehlstafel authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "shellword.h"

namespace Befta {

bool isPlainShellWord(std::string_view text)
{
    constexpr std::string_view plain =
        "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789/._+-";
    return !text.empty() && text.find_first_not_of(plain) == std::string_view::npos;
}

std::string shellWord(std::string_view text)
{
    std::string word = "'";
    for (const char character : text) {
        if (character == '\'')
            word += "'\\''";
        else
            word += character;
    }
    word += '\'';
    return word;
}

} // namespace Befta
