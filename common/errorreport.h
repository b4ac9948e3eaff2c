// SPDX-FileCopyrightText: 2026 The Befehlstafel authors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <functional>

namespace Befta {

// Runs one event handler. An error that escapes it goes to the general error
// report: OK goes on, Cancel ends the program with exit code 0. Qt does not
// carry exceptions through its event loop, so every handler runs in here.
void runHandler(const std::function<void()> &handler);

} // namespace Befta
