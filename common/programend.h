// SPDX-FileCopyrightText: 2026 The Befehlstafel authors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

namespace Befta {

// Ends the program at once with exit code 0. What stdio still holds is
// written; no exit handler and no static destructor runs, since Qt's own
// threads may still be running.
[[noreturn]] void endProgram();

// For tests: END takes the place of the program's end and must not return
// (it throws, say); null puts the real end back.
using ProgramEnd = void (*)();
void setProgramEnd(ProgramEnd end);

} // namespace Befta
