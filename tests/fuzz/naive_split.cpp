#include "naive_split.h"

#include <utility>

namespace Fuzz {

namespace {

enum Klasse { Trenner, Doppelt, Einfach, Sonst };
enum Zustand { Zwischen, Wort, InDoppelt, InEinfach };

Klasse klasse(char c)
{
    switch (c) {
    case ' ':
    case '\b':
    case '\n':
        return Trenner;
    case '"':
        return Doppelt;
    case '\'':
        return Einfach;
    default:
        return Sonst;
    }
}

// The state after a character of each class; a byte belongs to a word
// exactly when the state after it is not Zwischen.
constexpr Zustand folge[4][4] = {
    //             Trenner    Doppelt    Einfach    Sonst
    /* Zwischen */ {Zwischen, InDoppelt, InEinfach, Wort},
    /* Wort     */ {Zwischen, InDoppelt, InEinfach, Wort},
    /* InDoppelt*/ {InDoppelt, Wort, InDoppelt, InDoppelt},
    /* InEinfach*/ {InEinfach, InEinfach, Wort, InEinfach},
};

} // namespace

std::vector<std::string> naiveSplit(std::string_view line)
{
    std::vector<std::pair<std::size_t, std::size_t>> spans; // begin, end
    Zustand z = Zwischen;
    for (std::size_t i = 0; i < line.size(); ++i) {
        const Zustand danach = folge[z][klasse(line[i])];
        if (danach != Zwischen) {
            if (z == Zwischen)
                spans.emplace_back(i, i + 1);
            else
                spans.back().second = i + 1;
        }
        z = danach;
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
