// SPDX-FileCopyrightText: 2026 The Befehlstafel authors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <cstddef>
#include <string>

namespace Befta {

// PREFIX and BYTES random bytes from the kernel in hex: a name that another
// user cannot foresee. Empty when the kernel gives no random bytes.
std::string randomName(const std::string &prefix, std::size_t bytes);

} // namespace Befta
