// SPDX-FileCopyrightText: 2026 The Befehlstafel authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "shellword.h"

namespace Befta {

// Turns text into a single shell word and back. readableShellWord quotes only what
// isPlainShellWord refuses; unquotedShellWord undoes shellWord's quoting, so it refuses a plain
// word without quotes.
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
        // Nothing can be escaped inside single quotes, so the stretch is closed, an escaped quote
        // written and a new stretch opened: it's becomes 'it'\''s'.
        if (character == '\'')
            word += "'\\''";
        else
            word += character;
    }
    word += '\'';
    return word;
}

std::string readableShellWord(std::string_view text)
{
    return isPlainShellWord(text) ? std::string(text) : shellWord(text);
}

std::optional<std::string> unquotedShellWord(std::string_view word)
{
    // shellWord writes empty text as '', so a word of no characters is not one of its own.
    if (word.empty())
        return {};
    std::string text;
    while (!word.empty()) {
        if (word.front() == '\'') {
            const std::size_t close = word.find('\'', 1);
            if (close == std::string_view::npos)
                return {};
            text += word.substr(1, close - 1);
            word.remove_prefix(close + 1);
        } else if (word.starts_with("\\'")) {
            text += '\'';
            word.remove_prefix(2);
        } else {
            return {};
        }
    }
    return text;
}

} // namespace Befta
