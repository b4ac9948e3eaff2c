// SPDX-FileCopyrightText: 2026 The Befehlstafel authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "texts.h"

#include "kde4link.h"
#include "shellword.h"
#include "startscript.h"

#include <algorithm>

namespace Rootschleuse::Texts {

namespace {

// The install note's commands that link KDE 4's kdesu path to the adapter in
// FOLDER, each indented and run through sudo.
std::string linkCommands(std::string_view folder)
{
    // The adapter's path as one shell word, quoted only when it needs it.
    const std::string adapter = Befta::readableShellWord(std::string(folder) + "kdesu/kdesu");
    std::string commands;
    // Goes through the commands line by line, so that each gets its own indent and sudo; sudo
    // before the first alone would leave the others without root rights.
    for (std::string_view rest = Kde4Link::Commands; !rest.empty();) {
        // The length of the next line with its newline. For "ab\ncd" the newline is at 2, giving
        // 3; for the remaining "cd" find returns npos, the smaller value is 1 and the length 2, so
        // a last line without a newline is taken whole. The length is at least 1, so the loop
        // ends.
        const std::size_t next = std::min(rest.find('\n'), rest.size() - 1) + 1;
        commands += "    sudo ";
        commands += rest.substr(0, next);
        rest.remove_prefix(next);
    }
    const std::string_view placeholder = Kde4Link::AdapterPlaceholder;
    // Filled in only after the split into lines, so that a newline in the folder's name cannot put
    // a sudo into the middle of the quoted path. Only the first placeholder is replaced, and
    // Kde4Link::Commands has to contain it: on npos, replace throws std::out_of_range.
    commands.replace(commands.find(placeholder), placeholder.size(), adapter);
    return commands;
}

} // namespace

// Serves two cases of FormCreate: with UNTRUSTED empty no kdesu can be run at the path, otherwise
// UNTRUSTED names the entry that someone other than root can change. One message carries the
// German, English and Dutch text in turn, with the same commands in each.
std::string kdesuMissing(std::string_view folder, const std::optional<std::string> &untrusted,
                         Befta::InstallHint::System system)
{
    const std::string kdesu = Startskript::KdesuPath;
    const std::string commands = linkCommands(folder);
    // Expected to end in a newline: the "\n" that follows it below then makes a blank line between
    // two languages, and after the Dutch text the last character is cut off so that the message
    // does not end in an empty line.
    std::string install = Befta::InstallHint::commands(system, "kde-cli-tools", "kde-cli-tools");
    // Each of these three sentences brings its own leading space, so that an empty one leaves no
    // gap between its neighbours in the message.
    const std::string untrustedDe =
        untrusted ? " Was dort liegt, wird nicht gestartet: nicht nur root kann " + *untrusted
                        + " ändern."
                  : "";
    const std::string untrustedEn =
        untrusted ? " What lies there is not started: someone other than root can change "
                        + *untrusted + "."
                  : "";
    const std::string untrustedNl =
        untrusted ? " Wat daar staat, wordt niet gestart: niet alleen root kan " + *untrusted
                        + " wijzigen."
                  : "";
    return "Unter " + kdesu
           + " ist kein kdesu, das Rootschleuse starten kann, daher kann "
             "Befehlstafel nicht mit root-Rechten starten."
           + untrustedDe
           + " Ein Administrator verweist dort auf den "
             "kdesu-Adapter von Befehlstafel:\n\n"
           + commands
           + "\nDer Adapter braucht kdesu (Paket kde-cli-tools) oder pkexec (Paket pkexec); "
             "kdesu kommt mit\n\n"
           + install + "\nThere is no kdesu at " + kdesu
           + " that Rootschleuse can start, so Befehlstafel "
             "cannot start with root rights."
           + untrustedEn
           + " An administrator links Befehlstafel's kdesu adapter "
             "there:\n\n"
           + commands
           + "\nThe adapter needs kdesu (package kde-cli-tools) or pkexec (package pkexec); "
             "kdesu comes with\n\n"
           + install + "\nOp " + kdesu
           + " staat geen kdesu dat Rootschleuse kan starten, dus Befehlstafel kan niet met "
             "root-rechten starten."
           + untrustedNl
           + " Een beheerder legt daar een koppeling naar de kdesu-adapter van Befehlstafel:\n\n"
           + commands
           + "\nDe adapter heeft kdesu (pakket kde-cli-tools) of pkexec (pakket pkexec) nodig; "
             "kdesu komt met\n\n"
           + install.substr(0, install.size() - 1);
}

// For a kdesu that exists and can be run but resolves into a kf5 or kf6 folder. TARGET is that
// resolved path, shown beside the KDE 4 path so that the reader sees where the link leads.
std::string kdesuOfFrameworks(std::string_view folder, std::string_view target)
{
    const std::string kdesu = Startskript::KdesuPath;
    // A copy, because operator+ does not join a std::string and a std::string_view in C++20.
    const std::string to(target);
    // As above, the layout counts on a closing newline: one more makes the blank line before the
    // next language, and the last use drops it.
    const std::string commands = linkCommands(folder);
    return "Unter " + kdesu + " liegt ein Verweis auf das kdesu von heute (" + to
           + "), nicht auf den kdesu-Adapter von Befehlstafel. Dieses kdesu nimmt den Aufruf "
             "des Startskripts nicht an: Nach dem Passwort meldet es nur, dass der Befehl nicht "
             "ausgeführt werden kann. Ein Administrator verweist dort auf den Adapter:\n\n"
           + commands + "\n" + kdesu + " leads straight to today's kdesu (" + to
           + "), not to Befehlstafel's kdesu adapter. That kdesu does not take the start "
             "script's call: after the password it only says that the command cannot be "
             "executed. An administrator links the adapter there:\n\n"
           + commands + "\n" + kdesu + " verwijst rechtstreeks naar de kdesu van nu (" + to
           + "), niet naar de kdesu-adapter van Befehlstafel. Die kdesu neemt de aanroep van het "
             "startscript niet aan: na het wachtwoord meldt hij alleen dat de opdracht niet "
             "uitgevoerd kan worden. Een beheerder legt daar een koppeling naar de adapter:\n\n"
           + commands.substr(0, commands.size() - 1);
}

// STATUS is the exit code already taken out with WEXITSTATUS, not the raw value from waitpid,
// which would read 32512 for an exit with 127. FormCreate calls this for 126 and 127 only; the
// wording is the same for both, and just the number tells them apart.
std::string chainFailed(int status)
{
    const std::string kdesu = Startskript::KdesuPath;
    const std::string script = Startskript::Path;
    const std::string code = std::to_string(status);
    return "Befehlstafel wurde nicht mit root-Rechten gestartet: kdesu oder das Startskript "
           "endete mit dem Status "
           + code
           + ", ein Programm auf dem Weg fehlt oder kann nicht ausgeführt werden. Ein "
             "Administrator prüft, was unter "
           + kdesu + " liegt und ob Befehlstafel noch in dem Ordner liegt, den " + script
           + " nennt.\n\nBefehlstafel was not started with root rights: kdesu or the start "
             "script ended with status "
           + code
           + ", so a program on the way is missing or cannot be run. An administrator checks "
             "what lies at "
           + kdesu + " and that Befehlstafel still lies in the folder that " + script
           + " names.\n\nBefehlstafel is niet met root-rechten gestart: kdesu of het startscript "
             "eindigde met status "
           + code
           + ", dus een programma onderweg ontbreekt of kan niet worden uitgevoerd. Een beheerder "
             "controleert wat er op "
           + kdesu + " staat en of Befehlstafel nog in de map staat die " + script + " noemt.";
}

} // namespace Rootschleuse::Texts
