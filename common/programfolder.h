// SPDX-FileCopyrightText: 2026 The Befehlstafel authors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <string>

namespace Befta {

// The folder of the program that LINK names, as the kernel reports it
// (links resolved), with its trailing "/"; empty when it cannot be read.
// Any length is read whole.
std::string programFolder(const char *link = "/proc/self/exe");

} // namespace Befta
