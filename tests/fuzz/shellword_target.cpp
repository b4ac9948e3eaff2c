// SPDX-FileCopyrightText: 2026 The Befehlstafel authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "harness.h"
#include "sh_words.h"
#include "shellword.h"
#include "startscript.h"
#include "uniquefd.h"

#include <cerrno>

#include <sys/wait.h>
#include <unistd.h>

// Line 10 of the start script names the program in the folder as one shell
// word: the shell must read back exactly the folder's bytes, whatever they
// are, and the rest of the script must not change with the folder.
// The input is the folder.
namespace Fuzz {

namespace {

constexpr std::string_view Program = "Befehlstafel";
constexpr std::string_view Tail = "\nexit 0\n";

// Line 10 of the script for FOLDER, or nothing when the lines around it are
// not those of the script for an empty folder.
std::optional<std::string> line10(std::string_view folder)
{
    static const std::string plain = Rootschleuse::Startskript::text("");
    static const std::string head = plain.substr(0, plain.rfind("\nexec ") + 1);
    const std::string text = Rootschleuse::Startskript::text(folder);
    if (text.size() < head.size() + Tail.size() || !text.starts_with(head) || !text.ends_with(Tail))
        return {};
    return text.substr(head.size(), text.size() - head.size() - Tail.size());
}

// The output of PROGRAM -c SCRIPT, or nothing when it could not be run or
// did not exit with 0.
std::optional<std::string> run(const char *program, const std::string &script)
{
    int pipeEnds[2];
    if (::pipe(pipeEnds) != 0)
        return {};
    Befta::UniqueFd readEnd(pipeEnds[0]), writeEnd(pipeEnds[1]);
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::dup2(writeEnd.get(), STDOUT_FILENO);
        readEnd.close();
        writeEnd.close();
        ::execlp(program, program, "-c", script.c_str(), static_cast<char *>(nullptr));
        ::_exit(127);
    }
    writeEnd.close();
    std::string out;
    char buffer[4096];
    for (;;) {
        const ssize_t n = ::read(readEnd.get(), buffer, sizeof buffer);
        if (n > 0)
            out.append(buffer, static_cast<std::size_t>(n));
        else if (n == 0 || errno != EINTR)
            break;
    }
    readEnd.close();
    int status = 0;
    if (pid < 0 || ::waitpid(pid, &status, 0) != pid || !WIFEXITED(status)
        || WEXITSTATUS(status) != 0)
        return {};
    return out;
}

} // namespace

std::string check(std::string_view input)
{
    const std::string word = Befta::shellWord(input);
    const auto alone = shWords(word);
    if (!alone || *alone != std::vector<std::string>{std::string(input)})
        return "shellWort(" + shown(input) + ") = " + shown(word) + " reads back as "
               + (alone ? shown(*alone) : "no plain words");

    const std::optional<std::string> line = line10(input);
    if (!line)
        return "script for " + shown(input) + " has other lines than line 10 changed";
    const auto words = shWords(*line);
    const std::vector<std::string> expected{"exec", std::string(input) + std::string(Program)};
    if (!words || *words != expected)
        return "line 10 " + shown(*line) + " reads back as "
               + (words ? shown(*words) : "no plain words");
    return {};
}

// The real shells, the script's own bash among them, print line 10's word in
// place of running it. A NUL byte cannot reach a shell through an argument,
// so such folders are left to check().
std::string replayCheck(std::string_view input)
{
    if (input.find('\0') != std::string_view::npos)
        return {};
    const std::optional<std::string> line = line10(input);
    if (!line)
        return {}; // check() has told
    const std::string printed = "printf %s " + line->substr(line->find(' ') + 1);
    const std::string expected = std::string(input) + std::string(Program);
    for (const char *shell : {"sh", "bash"}) {
        const std::optional<std::string> out = run(shell, printed);
        if (out != expected)
            return std::string(shell) + " -c " + shown(printed) + " prints "
                   + (out ? shown(*out) : "nothing (failed)") + " instead of " + shown(expected);
    }
    return {};
}

} // namespace Fuzz
