// SPDX-FileCopyrightText: 2026 The Befehlstafel authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "sh_words.h"

namespace Fuzz {

std::optional<std::vector<std::string>> shWords(std::string_view line)
{
    constexpr std::string_view notLiteral = "\"\n;&|<>()$`*?[";
    std::vector<std::string> words;
    std::string word;
    bool inWord = false;
    for (std::size_t i = 0; i < line.size(); ++i) {
        const char c = line[i];
        if (c == ' ' || c == '\t') {
            if (inWord)
                words.push_back(std::move(word));
            // A moved-from string has no specified content, so it is emptied before the next word.
            word.clear();
            inWord = false;
            continue;
        }
        // Inside a word both are literal: a#b stays one word.
        if (!inWord && (c == '~' || c == '#'))
            return {};
        if (c == '\\') {
            if (++i == line.size())
                return {};
            // A dropped newline does not start a word either, so a backslash and newline between
            // blanks yield none.
            if (line[i] != '\n') {
                word += line[i];
                inWord = true;
            }
        } else if (c == '\'') {
            const std::size_t close = line.find('\'', i + 1);
            if (close == std::string_view::npos)
                return {};
            word += line.substr(i + 1, close - i - 1);
            // Set even for '', which thus gives an empty word. Quoted pieces join their
            // neighbours: 'it'\''s' collects it, then ', then s, and becomes it's.
            inWord = true;
            i = close;
        } else if (notLiteral.find(c) != std::string_view::npos) {
            return {};
        } else {
            word += c;
            inWord = true;
        }
    }
    if (inWord)
        words.push_back(std::move(word));
    return words;
}

} // namespace Fuzz
