// SPDX-FileCopyrightText: 2026 The Befehlstafel authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "randomname.h"

#include <cerrno>
#include <vector>

#include <sys/random.h>

namespace Befta {

// Gathers all the random bytes first, then appends each to the prefix as two hex digits, so 8
// bytes add 16 characters and 0 bytes leave the prefix alone.
std::string randomName(const std::string &prefix, std::size_t bytes)
{
    std::vector<unsigned char> random(bytes);
    std::size_t got = 0;
    while (got < bytes) {
        const ssize_t n = ::getrandom(random.data() + got, bytes - got, 0);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return {};
        // getrandom may give fewer bytes than asked for; the next call continues behind them.
        got += static_cast<std::size_t>(n);
    }
    std::string name = prefix;
    constexpr char hex[] = "0123456789abcdef";
    for (const unsigned char byte : random) {
        name += hex[byte >> 4];
        name += hex[byte & 0xf];
    }
    return name;
}

} // namespace Befta
