// SPDX-FileCopyrightText: 2026 The Befehlstafel authors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <string>
#include <string_view>
#include <vector>

// One fuzz target: the properties that its code must keep for any input.
// Each target's source defines check() and replayCheck(); libFuzzer calls
// check() in its loop, the corpus replay calls both.
namespace Fuzz {

// What broke for INPUT, or an empty text when every property holds.
std::string check(std::string_view input);

// Checks for the replay that are too slow for the fuzz loop (a real shell,
// say); an empty text when they pass.
std::string replayCheck(std::string_view input);

// Bytes in C notation, so that a report shows blanks, controls and quotes.
std::string shown(std::string_view bytes);
std::string shown(const std::vector<std::string> &words);

} // namespace Fuzz
