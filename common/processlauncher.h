// SPDX-FileCopyrightText: 2026 The Befehlstafel authors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <string>
#include <sys/types.h>

namespace Befta {

// Starts one program from a command line (see splitCommandLine and
// findProgram). The child inherits environment, working directory and the
// three standard descriptors, and no other descriptor. It starts as a fresh
// process would: every signal at its default and none blocked, whatever the
// caller has set.
//
// execute() throws Error "Executable not found: "WORD"" when the program is
// found nowhere, and "Failed to Fork process" when no process can be made.
// A program that is found but cannot be run ends the child with status 127.
// With WaitOnExit, execute() returns once the child has ended; without it,
// execute() returns at once and the event loop reaps the child once it has
// ended (see reapWhenEnded), so no zombie stays behind.
//
// With a working folder (an open descriptor of a folder), the child starts in
// that folder instead of the caller's; a relative program path still means
// what it means in the caller's folder.
class ProcessLauncher
{
public:
    enum Option { NoOptions = 0, WaitOnExit = 1 };
    // How a start with WaitOnExit waits: it returns once the child has ended,
    // and reaps it. Without one this thread sleeps in waitpid; a program with
    // windows passes one that keeps its event loop running meanwhile.
    using Waiter = void (*)(pid_t child);

    void setCommandLine(std::string commandLine) { m_commandLine = std::move(commandLine); }
    void setOptions(int options) { m_options = options; }
    void setWorkingFolder(int fd) { m_workingFolder = fd; }
    void setWaiter(Waiter waiter) { m_waiter = waiter; }

    void execute();

private:
    std::string m_commandLine;
    int m_options = NoOptions;
    int m_workingFolder = -1;
    Waiter m_waiter = nullptr;
};

} // namespace Befta
