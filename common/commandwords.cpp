// SPDX-FileCopyrightText: 2026 The Befehlstafel authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "commandwords.h"

#include <sys/stat.h>

namespace Befta {

namespace {

bool isSeparator(char c) { return c == ' ' || c == '\b' || c == '\n'; }

bool isQuote(char c) { return c == '"' || c == '\''; }

void finishWord(std::string &word, std::vector<std::string> &words)
{
    if (word.size() >= 2 && isQuote(word.front()) && word.back() == word.front())
        word = word.substr(1, word.size() - 2);
    if (!word.empty())
        words.push_back(std::move(word));
    word.clear();
}

bool isNonDirectory(const std::string &path)
{
    struct stat status;
    return ::stat(path.c_str(), &status) == 0 && !S_ISDIR(status.st_mode);
}

} // namespace

std::vector<std::string> splitCommandLine(std::string_view commandLine)
{
    std::vector<std::string> words;
    std::string word;
    char openQuote = 0;
    for (const char c : commandLine) {
        if (openQuote) {
            word += c;
            if (c == openQuote)
                openQuote = 0;
        } else if (isSeparator(c)) {
            finishWord(word, words);
        } else {
            word += c;
            if (isQuote(c))
                openQuote = c;
        }
    }
    finishWord(word, words);
    return words;
}

std::optional<std::string> findProgram(const std::string &word, const char *path)
{
    if (word.empty())
        return {};
    if (word.find('/') != std::string::npos) {
        if (isNonDirectory(word))
            return word;
        return {};
    }
    if (!path || !*path)
        return {};
    const std::string_view entries(path);
    std::size_t start = 0;
    while (start <= entries.size()) {
        std::size_t end = entries.find(':', start);
        if (end == std::string_view::npos)
            end = entries.size();
        std::string_view folder = entries.substr(start, end - start);
        if (folder.empty())
            folder = ".";
        std::string candidate(folder);
        if (candidate.back() != '/')
            candidate += '/';
        candidate += word;
        if (isNonDirectory(candidate))
            return candidate;
        start = end + 1;
    }
    return {};
}

} // namespace Befta
