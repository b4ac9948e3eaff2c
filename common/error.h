// SPDX-FileCopyrightText: 2026 The Befehlstafel authors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <stdexcept>
#include <string>

namespace Befta {

// An error that ends the running handler and reaches the general error
// report. The text is UTF-8 and is shown as it is.
class Error : public std::runtime_error
{
public:
    explicit Error(const std::string &text) : std::runtime_error(text) {}
};

} // namespace Befta
