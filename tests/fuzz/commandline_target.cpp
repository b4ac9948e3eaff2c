// SPDX-FileCopyrightText: 2026 The Befehlstafel authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "commandwords.h"
#include "harness.h"
#include "naive_split.h"

// The launcher's word splitter: no empty word, separators survive only inside
// quotes, every other byte survives in order, more or other separators
// between words change nothing, and a second splitter agrees.
namespace Fuzz {

namespace {

bool isSeparator(char c) { return c == ' ' || c == '\b' || c == '\n'; }

bool isQuote(char c) { return c == '"' || c == '\''; }

// True when every separator in TEXT lies in a quoted stretch, reading TEXT
// from an unquoted start, or from inside the stretch that the outer quote
// QUOTE opened (a quote that the splitter stripped).
bool separatorsQuoted(std::string_view text, char quote)
{
    char open = quote;
    for (const char c : text) {
        if (open) {
            if (c == open)
                open = 0;
        } else if (isSeparator(c)) {
            return false;
        } else if (isQuote(c)) {
            open = c;
        }
    }
    return true;
}

// True when WORD can have been cut from LINE: the word itself, or the word
// inside a pair of quotes that the splitter stripped, is a stretch of LINE,
// with separators only inside quoted stretches. (Order and count are left to
// the other checks.)
bool cutFrom(std::string_view line, const std::string &word)
{
    for (const char quote : {'\0', '"', '\''}) {
        const std::string raw = quote ? quote + word + quote : word;
        if (separatorsQuoted(word, quote) && line.find(raw) != std::string_view::npos)
            return true;
    }
    return false;
}

// The bytes that are neither separators nor quotes, in order.
std::string ordinary(std::string_view text)
{
    std::string s;
    for (const char c : text) {
        if (!isSeparator(c) && !isQuote(c))
            s += c;
    }
    return s;
}

// LINE with an extra separator before the first word, after every unquoted
// separator and after the last word (when no quote is left open), and every
// unquoted separator swapped for another kind.
std::string padded(std::string_view line)
{
    std::string s = "\n";
    char open = 0;
    for (const char c : line) {
        if (open) {
            s += c;
            if (c == open)
                open = 0;
        } else if (isSeparator(c)) {
            s += c == ' ' ? '\b' : c == '\b' ? '\n' : ' ';
            s += ' ';
        } else {
            s += c;
            if (isQuote(c))
                open = c;
        }
    }
    if (!open)
        s += '\b';
    return s;
}

} // namespace

std::string check(std::string_view input)
{
    const std::vector<std::string> words = Befta::splitCommandLine(input);
    const std::string got = " gives " + shown(words);

    std::string joined;
    for (const std::string &word : words) {
        if (word.empty())
            return "empty word:" + got;
        if (!cutFrom(input, word))
            return "not a stretch of the line, or a separator outside quotes: " + shown(word) + got;
        joined += word;
    }
    // Covers tab, CR, VT and FF: none of them may split or vanish.
    if (ordinary(joined) != ordinary(input))
        return "ordinary bytes (tab among them) lost, added or moved:" + got;

    const std::vector<std::string> naive = naiveSplit(input);
    if (words != naive)
        return "differs from the second splitter, which gives " + shown(naive) + got;

    const std::string more = padded(input);
    const std::vector<std::string> moreWords = Befta::splitCommandLine(more);
    if (moreWords != words)
        return "extra separators matter: " + shown(more) + " gives " + shown(moreWords) + ", "
               + shown(input) + got;
    return {};
}

std::string replayCheck(std::string_view) { return {}; }

} // namespace Fuzz
