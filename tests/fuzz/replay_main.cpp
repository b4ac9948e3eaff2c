// SPDX-FileCopyrightText: 2026 The Befehlstafel authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "harness.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>

// Runs a target's checks on every file of a corpus folder, as a plain test
// without libFuzzer: replay CORPUS_FOLDER
int main(int argc, char **argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s CORPUS_FOLDER\n", argv[0]);
        return 2;
    }
    std::vector<std::filesystem::path> files;
    std::error_code error;
    for (const auto &entry : std::filesystem::directory_iterator(argv[1], error)) {
        if (entry.is_regular_file())
            files.push_back(entry.path());
    }
    if (error || files.empty()) {
        // A missing or empty corpus would pass without testing anything.
        std::fprintf(stderr, "no inputs in %s\n", argv[1]);
        return 1;
    }
    std::sort(files.begin(), files.end());

    int failed = 0;
    for (const auto &file : files) {
        std::ifstream in(file, std::ios::binary);
        if (!in) {
            std::fprintf(stderr, "%s: cannot open\n", file.c_str());
            ++failed;
            continue;
        }
        const std::string input{std::istreambuf_iterator<char>(in),
                                std::istreambuf_iterator<char>()};
        std::string broken = Fuzz::check(input);
        if (broken.empty())
            broken = Fuzz::replayCheck(input);
        if (!broken.empty()) {
            std::printf("%s: %s\n", file.filename().c_str(), broken.c_str());
            ++failed;
        }
    }
    std::printf("%zu inputs, %d failed\n", files.size(), failed);
    return failed == 0 ? 0 : 1;
}
