// SPDX-FileCopyrightText: 2026 The Befehlstafel authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "naive_split.h"

#include <utility>

namespace Fuzz {

namespace {

enum CharClass { Separator, DoubleQuote, SingleQuote, OtherChar };
enum State { Between, Word, InDoubleQuotes, InSingleQuotes };

CharClass classOf(char c)
{
    switch (c) {
    case ' ':
    case '\b':
    case '\n':
        return Separator;
    case '"':
        return DoubleQuote;
    case '\'':
        return SingleQuote;
    default:
        return OtherChar;
    }
}

// The state after a character of each class; a byte belongs to a word
// exactly when the state after it is not Between.
constexpr State transition[4][4] = {
    //             Separator    DoubleQuote    SingleQuote    OtherChar
    /* Between */ {Between, InDoubleQuotes, InSingleQuotes, Word},
    /* Word     */ {Between, InDoubleQuotes, InSingleQuotes, Word},
    /* InDoubleQuotes*/ {InDoubleQuotes, Word, InDoubleQuotes, InDoubleQuotes},
    /* InSingleQuotes*/ {InSingleQuotes, InSingleQuotes, Word, InSingleQuotes},
};

} // namespace

std::vector<std::string> naiveSplit(std::string_view line)
{
    std::vector<std::pair<std::size_t, std::size_t>> spans; // begin, end
    State z = Between;
    for (std::size_t i = 0; i < line.size(); ++i) {
        const State after = transition[z][classOf(line[i])];
        if (after != Between) {
            if (z == Between)
                spans.emplace_back(i, i + 1);
            else
                spans.back().second = i + 1;
        }
        z = after;
    }

    std::vector<std::string> words;
    for (const auto &[begin, end] : spans) {
        std::string_view w = line.substr(begin, end - begin);
        if (w.size() >= 2 && (w[0] == '"' || w[0] == '\'') && w.back() == w[0])
            w = w.substr(1, w.size() - 2);
        if (!w.empty())
            words.emplace_back(w);
    }
    return words;
}

} // namespace Fuzz
