// SPDX-FileCopyrightText: 2026 The Befehlstafel authors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QObject>

#include <functional>
#include <sys/types.h>

namespace Befta {

// Reaps CHILD from the event loop once it has ended, then calls ENDED once.
// It never blocks: a child that has already ended is reaped on the loop's
// next round. Destroying CONTEXT first (when one is given) gives up the
// watch and leaves CHILD unreaped. A pidfd tells when CHILD ends; a kernel without pidfds (before
// Linux 5.3) is asked every 50 ms.
void reapWhenEnded(pid_t child, QObject *context, std::function<void()> ended = {});

// Waits, in this thread, until CHILD has ended, and reaps it.
void reap(pid_t child);

} // namespace Befta
