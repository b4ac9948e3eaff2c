// SPDX-FileCopyrightText: 2026 The Befehlstafel authors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

namespace Befta {

// Puts the terminal adapter that is installed beside the running program
// (in its folder's subfolder BEFTA_ADAPTER_SUBDIR) first on PATH, when it is
// there and not already first. konsole is still looked up on PATH; this only
// makes sure the adapter is found when the program was started with a PATH
// that lacks it, as kdesu does for the root Befehlstafel. A folder whose name
// holds a ':' cannot be one PATH entry: the part after it would become a
// relative entry, looked up in the working folder. PATH then stays as it is,
// and a line on stderr says why. EXE names the link to the running program.
void useKonsoleAdapter(const char *exe = "/proc/self/exe");

} // namespace Befta
