#pragma once

#include <string>
#include <string_view>

// The start script /tmp/KDESU-PiSi-Skript.sh: its text, the test whether a
// script found there may be run as it is, and the konsole calls that run it.
// No window here.
namespace Startskript {

inline constexpr char Pfad[] = "/tmp/KDESU-PiSi-Skript.sh";
// Makes the script executable; started without waiting.
inline constexpr char RechteAufruf[] = "konsole --background-mode -e chmod 755 /tmp/KDESU-PiSi-Skript.sh";
// Runs the script by path in a hidden terminal; waited for.
inline constexpr char Aufruf[] = "konsole --background-mode -e /tmp/./KDESU-PiSi-Skript.sh";

// The folder of the running program with its trailing "/", taken from the
// target of LINK as raw bytes; empty when the link cannot be read.
std::string programmOrdner(const char *link = "/proc/self/exe");

// TEXT as one shell word: in single quotes, each ' written as '\''.
std::string shellWort(std::string_view text);

// The eleven lines; line 10 replaces the script with the Befehlstafel in
// ORDNER (a folder with its trailing "/", or empty for a PATH look-up).
std::string text(std::string_view ordner);

// Opens the script at PATH for reading when it may be run as it is: a
// regular file with one link, owned by the effective user or by root, that
// neither group nor others may write. No link is followed, a FIFO does not
// block, and the descriptor is checked again, so an entry swapped in between
// does not pass. A file of the user's own that lacks execute bits is
// replaced by a copy of its text made anew 0755, so it is executable before
// it runs; the descriptor is then the copy's (-1 when the copy cannot be
// made; a failed write throws, see Befta::writeAndClose).
// Returns the descriptor, or -1 when the script has to be written anew.
int vorhandenesOeffnen(const char *path);

} // namespace Startskript
