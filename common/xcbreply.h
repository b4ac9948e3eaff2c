// SPDX-FileCopyrightText: 2026 The Befehlstafel authors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <cstdlib>
#include <memory>

namespace Befta {

// xcb hands out each reply, event and error in memory of its own that the
// caller frees with free(3); an XcbReply does so when it goes out of scope.
struct XcbFree
{
    void operator()(void *pointer) const { std::free(pointer); }
};
template <typename T>
using XcbReply = std::unique_ptr<T, XcbFree>;

} // namespace Befta
