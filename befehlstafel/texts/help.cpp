// SPDX-FileCopyrightText: 2026 The Befehlstafel authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "help.h"

#include "language.h"

#include <iterator>
#include <string_view>

// The invisible and look-alike characters are written as escapes so that
// they survive editing: \u00A0 no-break space, \u2013 en dash.
namespace Befehlstafel::Texts {
namespace {

constexpr std::u16string_view German[] = {
    u"Hilfetext für Programm Befehlstafel (Befta)",
    u"-----------------------------------------------------",
    u"Inhalt:",
    u"Programmbeschreibung",
    u"Voraussetzungen",
    u"Installation",
    u"Bedienung",
    u"Autor",
    u"Lizenz",
    u"",
    u"Programmbeschreibung:",
    u"Das Programm ermöglicht den schnellen Zugriff auf ausgewählte PiSi-Befehle,",
    u"die dann in der Konsole ausgeführt werden.",
    u"\"Rootschleuse\" ist die startbare Datei, um \"Befehlstafel\" mit root-Rechten zu starten.",
    u"\"Rootschleuse\" erstellt das erforderliche Skript mit den entsprechenden Rechten.",
    u"Wird \"Befehlstafel\" nicht über \"Rootschleuse\" gestartet,",
    u"muss bei den Funktionen, die root-Rechte verlangen,",
    u"das root-Passwort in der Konsole eingegeben werden.",
    u"\"Befehlstafel\" erstellt das erforderliche Skript mit den entsprechenden Rechten.",
    u"Das Programm arbeitet unter Linux Pardus\u00AE.",
    u"",
    u"Voraussetzung:",
    u"Entwickelt und getestet mit C++20 und Qt 6 unter Debian 12 (KDE-Desktop).",
    u"Auf das installierte Verzeichnis sollten Lese-Schreib-Rechte vergeben sein.",
    u"",
    u"Installation:",
    u"- ZIP-Datei in ein beliebiges Verzeichnis entpacken.",
    u"  (empfohlen: /home/BenutzerName/Befta;",
    u"   auf das Verzeichnis sollten Lese-Schreib-Rechte vergeben sein)",
    u"- \"Rootschleuse\" ist die startbare Datei, um \"Befehlstafel\" mit root-Rechten zu starten.",
    u"  Warnung: \"Aufruf Konsole\" ermöglicht die vollständige Manipulation des Systems!",
    u"  Wird \"Befehlstafel\" nicht über \"Rootschleuse\" gestartet,",
    u"  muss bei den Funktionen, die root-Rechte verlangen,",
    u"  das root-Passwort in der Konsole eingegeben werden.",
    u"- Alle Dateien muessen Recht \"Ausfuehren\" besitzen!",
    u"  (Eigenschaften/Berechtigungen - \"Ausfuehrbar\" einkreuzen oder",
    u"   auf Konsole: chmod 777 /Pfad/Datei)",
    u"- Alle Dateien sollten sich im gleichen Verzeichnis befinden!",
    u"",
    u"Bedienung:",
    u"Die Bedienung ist selbsterklärend, wobei die Felder über Maus oder Tabulatortaste erreicht werden.",
    u"",
    u"Autor:",
    u"Ein Projekt freier Software",
    u"Das Befehlstafel-Team",
    u"Kontakt: über die Projektseite",
    u"",
    u"Ort: die Arbeit geschieht offen im Netz",
    u"",
    u"Telefon: keines; Fragen bitte im Forum der Projektseite",
    u"E-Mail: über die Projektseite",
    u"Internet: die Projektseite von Befehlstafel",
    u"",
    u"Dank gilt dem Forum der Pardus-Anwender für Hinweise und Tests,",
    u"besonders dem Forumsmitglied, das das Skript zum Start mit root-Rechten geschrieben hat,",
    u"und allen, die mit Fehlerberichten geholfen haben.",
    u"",
    u"Lizenz:",
    u"Befehlstafel ermöglicht den schnellen Zugriff auf ausgewählte PISI-Befehle,",
    u"die dann in der Konsole ausgeführt werden.",
    u"",
    u"Copyright (C) 2010 Das Befehlstafel-Team",
};

constexpr std::u16string_view English[] = {
    u"Help text for program Befehlstafel (Befta)",
    u"---------------------------------------------------",
    u"Content:",
    u"Program Description",
    u"Conditions",
    u"Installation",
    u"Operation",
    u"Author",
    u"License",
    u"",
    u"Program Description:",
    u"The program provides quick access to selected PiSi commands",
    u"which are executed in a console.",
    u"\"Rootschleuse\" is the bootable files to boot \"Befehlstafel\" with root privileges.",
    u"\"Rootschleuse\" creates the necessary script with the appropriate rights.",
    u"In case \"Befehlstafel\" is not started through \"Rootschleuse\",",
    u"the user has to enter the root password",
    u"for the functions that require root privileges.",
    u"\"Befehlstafel\" creates the required script with the appropriate rights.",
    u"The program runs under Linux Pardus \u00AE.",
    u"",
    u"Conditions:",
    u"Developed and tested with C++20 and Qt 6 under Debian 12 (KDE desktop).",
    u"The installation directory should have read/write permission.",
    u"",
    u"Installation:",
    u"- Unpack ZIP file in any directory.",
    u"\u00A0\u00A0(Recommended: /home/username/Befta;",
    u"  \u00A0on the list should be read / write privileges awarded)",
    u"- \"Rootschleuse\" is the bootable files to boot \"Befehlstafel\" with root privileges.",
    u"\u00A0 Warning: Generated console allows complete manipulation of the system!",
    u"  In case \"Befehlstafel\" is not started through \"Rootschleuse\",",
    u"  the user has to enter the root password",
    u"  for the functions that require root privileges.",
    u"- All files must have legal \"Run\"!",
    u"  (Hybrids properties / permissions - \"executable\" or",
    u"   Console: chmod 777/path/file)",
    u"- All files should be in the same directory!",
    u"",
    u"Operation:",
    u"The operation is self-explanatory. You can achieve the fields via mouse or tab key.",
    u"",
    u"Author:",
    u"A free software project",
    u"The Befehlstafel team",
    u"Contact: via the project page",
    u"",
    u"Location: the work happens openly on the net",
    u"",
    u"Telephone: none; please ask in the forum of the project page",
    u"E-mail: via the project page",
    u"Web: the project page of Befehlstafel",
    u"",
    u"Thanks go to the forum of the Pardus users for hints and tests,",
    u"especially to the forum member who wrote the script that starts the program with root rights,",
    u"and to everyone who helped with bug reports.",
    u"",
    u"License:",
    u"Befehlstafel provides quick access to selected PiSi commands",
    u"which are then executed in the console.",
    u"",
    u"Copyright (C) 2010 The Befehlstafel team",
};

constexpr std::u16string_view Dutch[] = {
    u"Helptekst voor programma Befehlstafel (Befta)",
    u"-----------------------------------------------------------",
    u"Inhoud:",
    u"Programmabeschrijving",
    u"Condities",
    u"Installatie",
    u"Bediening",
    u"Auteur",
    u"Licentie",
    u"",
    u"Programmabeschrijving:",
    u"Het programma geeft snelle toegang tot geselecteerde PiSi-opdrachten,",
    u"die dan in een konsole uitgevoerd worden.",
    u"\"Rootschleuse\" is het opstartbare bestand om \"Befehlstafel\" met rootrechten te starten.",
    u"\"Rootschleuse\" maakt het noodzakelijke script met de bijbehorende rechten aan.",
    u"Indien \"Befehlstafel\" niet d.m.v. \"Rootschleuse\" aangeroepen wordt",
    u"dan dienen bij de functies, die rootrechten verlangen,",
    u"het root-wachtwoord in het konsole ingevoerd worden.",
    u"\"Befehlstafel\" maaktde noodzakelijke script met de bijbehoernde rootrechten aan.",
    u"Het programma werkt onder Linux Pardus\u00AE.",
    u"",
    u"Condities:",
    u"Ontwikkeld en getest met C++20 en Qt 6 onder Debian 12 (KDE-desktop).",
    u"De geinstalleerde map dient lees-/schrijfrechten te bezitten.",
    u"",
    u"Installatie:",
    u"- Zip-bestand in willekeurige map uitpakken.",
    u"  (aanbevolen: /home/gebruikernaam/Befta)",
    u"  \u00A0deze map dient lees-/schrijfrechten te bezitten)",
    u"-\"Rootschleuse\" is het opstartbare bestand om \"Befehlstafel\" met rootrechten te starten.",
    u"\u00A0 Let op: Het \"aangemaakt konsole\" staat het volledig manipuleren van het systeem toe.",
    u"  Indien \"Befehlstafel\" niet d.m.v. \"Rootschleuse\" aangeroepen wordt",
    u"  dan dienen bij de functies, die rootrechten verlangen,",
    u"  het root-wachtwoord in het konsole ingevoerd worden.",
    u"- Alle bestanden dienen \"uitvoerbaar\" te zijn!",
    u"  (Eigenschappen/Toegangsrechten \u2013 \"Is uitvoerbaar\" markeren of",
    u"   in konsole: chmod 777 /pad/bestand)",
    u"- Alle bestanden dienen zich in dezelfde map te bevinden!",
    u"",
    u"Bediening:",
    u"De bediening is zelverklarend waarbij de velden met de muis of tab-toets geaktiveerd worden.",
    u"",
    u"Auteur:",
    u"Een project van vrije software",
    u"Het Befehlstafel-team",
    u"Contact: via de projectpagina",
    u"",
    u"Plaats: het werk gebeurt openlijk op het net",
    u"",
    u"Telefoon: geen; vragen graag via het forum van de projectpagina",
    u"E-mail: via de projectpagina",
    u"Internet: de projectpagina van Befehlstafel",
    u"",
    u"Dank aan het forum van de Pardus-gebruikers voor tips en tests,",
    u"in het bijzonder aan het forumlid dat het script schreef dat het programma met rootrechten start,",
    u"en aan iedereen die met foutmeldingen heeft geholpen.",
    u"",
    u"Licentie:",
    u"Befehlstafel geeft snelle toegang tot geselecteerde PiSi-opdrachten",
    u"die vervolgen in een konsole uitgevoerd worden.",
    u"",
    u"Copyright (C) 2010 Het Befehlstafel-team",
};

// Lines 0 to 61 are the German text as first laid out in the window, with
// its own spacing; 62 to 73 are never replaced.
constexpr std::u16string_view Design[] = {
    u"Hilfetext für Programm Befehlstafel (Befta)",
    u"----------------------------------------------------------------",
    u"Inhalt:",
    u"Programmbeschreibung",
    u"Voraussetzungen",
    u"Installation",
    u"Bedienung",
    u"Autor",
    u"Lizenz",
    u"",
    u"Programmbeschreibung:",
    u"Das Programm ermöglicht den schnellen Zugriff auf ausgewählte PiSi-Befehle,",
    u"die dann in der Konsole ausgeführt werden. ",
    u" \"Rootschleuse\" ist die startbare Datei, um \"Befehlstafel\" mit root-Rechten zu starten.",
    u"\"Rootschleuse\" erstellt das erforderliche Skript mit den entsprechenden Rechten.",
    u"Wird \"Befehlstafel\" nicht über \"Rootschleuse\" gestartet, ",
    u"muss bei den Funktionen, die root-Rechte verlangen,",
    u"das root-Passwort in der Konsole eingegeben werden.",
    u"\"Befehlstafel\" erstellt das erforderliche Skript mit den entsprechenden Rechten.",
    u"Das Programm arbeitet unter Linux Pardus\u00AE.",
    u"",
    u"Voraussetzung:",
    u"Entwickelt und getestet mit C++20 und Qt 6 unter Debian 12 (KDE-Desktop).",
    u"Auf das installierte Verzeichnis sollten Lese-Schreib-Rechte vergeben sein.",
    u"",
    u"Installation:",
    u"- ZIP-Datei in ein beliebiges Verzeichnis entpacken.",
    u"  (empfohlen: /home/BenutzerName/Befta;",
    u"   auf das Verzeichnis sollten Lese-Schreib-Rechte vergeben sein)",
    u"- \"Rootschleuse\" ist die startbare Datei, um \"Befehlstafel\" mit root-Rechten zu starten.",
    u"  Warnung: \"Aufruf Konsole\" ermöglicht die vollständige Manipulation des Systems!",
    u"  Wird \"Befehlstafel\" nicht über \"Rootschleuse\" gestartet, ",
    u"  muss bei den Funktionen, die root-Rechte verlangen,",
    u"  das root-Passwort in der Konsole eingegeben werden.",
    u"- Alle Dateien muessen Recht \"Ausfuehren\" besitzen!",
    u"  (Eigenschaften/Berechtigungen - \"Ausfuehrbar\" einkreuzen oder ",
    u"   auf Konsole: chmod 777 /Pfad/Datei)",
    u"- Alle Dateien sollten sich im gleichen Verzeichnis befinden!",
    u"",
    u"Bedienung:",
    u"Die Bedienung ist selbsterklärend, wobei die Felder über Maus oder Tabulatortaste erreicht werden.",
    u"",
    u"Autor:",
    u"Ein Projekt freier Software",
    u"Das Befehlstafel-Team",
    u"Kontakt: über die Projektseite",
    u"",
    u"Ort: die Arbeit geschieht offen im Netz",
    u"",
    u"Telefon: keines; Fragen bitte im Forum der Projektseite",
    u"E-Mail:    über die Projektseite",
    u"Internet:  die Projektseite von Befehlstafel",
    u"",
    u"Dank gilt dem Forum der Pardus-Anwender für Hinweise und Tests,",
    u"besonders dem Forumsmitglied, das das Skript zum Start mit root-Rechten geschrieben hat,",
    u"und allen, die mit Fehlerberichten geholfen haben. ",
    u"",
    u"Lizenz: ",
    u"Befehlstafel ermöglicht den schnellen Zugriff auf ausgewählte PISI-Befehle,",
    u"die dann in der Konsole ausgeführt werden. ",
    u"",
    u"Copyright (C) 2010 Das Befehlstafel-Team",
    u"",
    // One line of the text, written in two pieces for its length.
    // NOLINTNEXTLINE(bugprone-suspicious-missing-comma)
    u"This program is free software: you can redistribute it and/or modify it under the terms of "
    u"the GNU General Public License as published by the Free Software Foundation, either version 3 "
    u"of the License, or (at your option) any later version.",
    u"",
    u"This program is distributed in the hope that it will be useful, but WITHOUT ANY WARRANTY; "
    u"without even the implied warranty of MERCHANTABILITY or FITNESS FOR A PARTICULAR PURPOSE. "
    u"See the GNU General Public License for more details.",
    u"",
    u"You should have received a copy of the GNU General Public License along with this program. "
    u"If not, see <https://www.gnu.org/licenses/>.",
    u"",
    u"Das Befehlstafel-Team, 13.01.2010   ><>",
    u"",
    u"",
    u"",
    u"",
};

static_assert(std::size(German) == std::size_t(HelpLines));
static_assert(std::size(English) == std::size_t(HelpLines));
static_assert(std::size(Dutch) == std::size_t(HelpLines));
static_assert(std::size(Design) == std::size_t(HelpDesignLines));

template <std::size_t N>
QStringList toList(const std::u16string_view (&lines)[N])
{
    QStringList result;
    result.reserve(qsizetype(N));
    for (std::u16string_view line : lines)
        result.append(QStringView(line).toString());
    return result;
}

} // namespace

QStringList help(std::string_view language)
{
    switch (Befehlstafel::Language::column(language)) {
    case 0:
        return toList(German);
    case 1:
        return toList(English);
    case 2:
        return toList(Dutch);
    default:
        return {};
    }
}

QStringList helpDesign() { return toList(Design); }

} // namespace Befehlstafel::Texts
