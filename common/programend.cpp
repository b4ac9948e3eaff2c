// SPDX-FileCopyrightText: 2026 The Befehlstafel authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "programend.h"

#include <cstdio>
#include <unistd.h>

namespace Befta {

namespace {

ProgramEnd replacement = nullptr;

} // namespace

void endProgram()
{
    if (replacement)
        replacement();
    std::fflush(nullptr);
    ::_exit(0);
}

void setProgramEnd(ProgramEnd end) { replacement = end; }

} // namespace Befta
