// SPDX-FileCopyrightText: 2026 The Befehlstafel authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "controls.h"

#include "mainwindow.h"

namespace Befehlstafel::Texts {

namespace {

using E = Property;
using F = TFormBefehlstafel;

// In the order in which the properties are put. "–" is the en dash U+2013.
const ControlText Table[] = {
    {&F::BitBtnKonsole, E::Caption, {u"Aufruf Konsole", u"Start Konsole", u"Konsole starten"}},
    {&F::BitBtnHilfe, E::Caption, {u"Anzeige PiSi-Hilfe", u"List PiSi-Help", u"PiSi-help tonen"}},
    {&F::BitBtnHilfe,
     E::Hint,
     {u"Anzeige PiSi-Hilfe (pisi ?)", u"List PiSi-Help (pisi ?)",
      u"Toon de help van PiSi (pisi ?)"}},
    {&F::BitBtnLizenz,
     E::Caption,
     {u"Anzeige Hilfe / Lizenz", u"Show Help / Licence", u"Help / licentie tonen"}},
    {&F::PanelProgrammName,
     E::Caption,
     {u"PaketName:", u"Package-Name:", u"Pakketnaam:"},
     nullptr,
     &F::EditPaketName},
    {&F::EditPaketName,
     E::Hint,
     {u"Eingabe PaketName", u"Insert Package-Name", u"Voer de pakketnaam in"}},
    {&F::PanelTitelBefehle, E::Caption, {u"< Befehle >", u"< Command >", u"< Opdracht >"}},
    {&F::BitBtnLR, E::Caption, {u"List Repos", u"List Repo", u"Softwarebronnen tonen"}},
    {&F::BitBtnLR,
     E::Hint,
     {u"Anzeige Repositories (pisi lr)", u"List Repositories (pisi lr)",
      u"Toon de softwarebronnen (pisi lr)"}},
    {&F::BitBtnUR, E::Caption, {u"Update Repos", u"Update Repo", u"Softwarebron bijwerken"}},
    {&F::BitBtnUR,
     E::Hint,
     {u"Update Repositories (pisi ur)", u"Update Repositories (pisi ur)",
      u"Werk de softwarebronnen bij (pisi ur)"}},
    {&F::BitBtnSR, E::Caption, {u"Suchen Paket", u"Search Package", u"Pakket zoeken"}},
    {&F::BitBtnSR,
     E::Hint,
     {u"Suchen Paket - PaketName eingeben! (pisi sr <PaketName>)",
      u"Search Package - Insert Package-Name! (pisi sr <package-name>)",
      u"Pakket zoeken – pakketnaam invoeren! (pisi sr <package-name>)"}},
    {&F::BitBtnInfo, E::Caption, {u"Info Paket", u"Package Info", u"Pakketinformatie"}},
    {&F::BitBtnInfo,
     E::Hint,
     {u"Information Paket - PaketName eingeben! (pisi info <PaketName>)",
      u"Package Info - Insert Package-Name! (pisi info <package-name>)",
      u"Pakketinformatie – pakketnaam invoeren! (pisi info <package-name>)"}},
    {&F::BitBtnIT, E::Caption, {u"Installation Paket", u"Install Package", u"Pakket installeren"}},
    {&F::BitBtnIT,
     E::Hint,
     {u"Installation Paket - PaketName eingeben! (pisi it <PaketName>)",
      u"Install Package - Insert Package-Name! (pisi it <package-name>)",
      u"Pakket installeren – pakketnaam invoeren! (pisi it <package-name>)"}},
    {&F::BitBtnREINSTALL,
     E::Caption,
     {u"Neuinstallation Paket", u"Reinstall Package", u"Pakket reinstalleren"}},
    {&F::BitBtnREINSTALL,
     E::Hint,
     {u"Neuinstallation Paket - PaketName eingeben! (pisi it <PaketName> --reinstall)",
      u"Reinstall Package - Insert Package-Name! (pisi it <PaketName> --reinstall)",
      u"Pakket reinstalleren - pakketnaam invoeren! (pisi it <PaketName> --reinstall)"}},
    {&F::BitBtnRM, E::Caption, {u"Loeschen Paket", u"Remove Package", u"Pakket verwijderen"}},
    {&F::BitBtnRM,
     E::Hint,
     {u"Loeschen Paket - PaketName eingeben! (pisi rm <PaketName>)",
      u"Remove Package - Insert Package-Name! (pisi rm <package-name>)",
      u"Pakket verwijderen – pakketnaam invoeren! (pisi rm <package-name>)"}},
    {&F::BitBtnClean,
     E::Caption,
     {u"Aufheben Sperren", u"Clean Repo", u"Vergrendelingen verwijderen"}},
    {&F::BitBtnClean,
     E::Hint,
     {u"Aufheben Sperren (pisi clean)", u"Clean Repositories (pisi clean)",
      u"Vergrendeling van softwarebronnen  verwijderen (pisi clean)"}},
    {&F::BitBtnLU,
     E::Caption,
     {u"Upgradebare Pakete", u"List Upgrades", u"Opwaardeerbare pakketten"}},
    {&F::BitBtnLU,
     E::Hint,
     {u"Upgradebare Pakete (pisi lu) - vorher pisi ur!",
      u"List Upgrades Packages (pisi lu) - previously pisi ur!",
      u"Opwaardeerbare pakketten tonen (pisi lu) - eerder pisi ur!"},
     u"Upgradebare Pakete (pisi lu) - vorher pisi ur! "},
    {&F::BitBtnUP, E::Caption, {u"Upgrade System", u"Upgrade System", u"Systeem bijwerken"}},
    {&F::BitBtnUP,
     E::Hint,
     {u"Upgrade System (pisi up)", u"Upgrade System (pisi up)", u"Systeem bijwerken (pisi up)"}},
    {&F::BitBtnLN, E::Caption, {u"Neueste Pakete", u"List Newest", u"Nieuwste pakketten"}},
    {&F::BitBtnLN,
     E::Hint,
     {u"Neueste Pakete - Datum eingeben! (pisi ln -s jjjj-mm-tt)",
      u"List Newest Packages - Insert Date! (pisi ln -s jjjj-mm-tt)",
      u"Nieuwste pakketten tonen – datum invoeren! (pisi ln -s jjjj-mm-tt)"}},
    {&F::BitBtnLI,
     E::Caption,
     {u"Installierte Pakete", u"List Installed", u"Geïnstalleerde pakketten"}},
    {&F::BitBtnLI,
     E::Hint,
     {u"Installierte Pakete (pisi li)", u"List Installed Packages (pisi li)",
      u"Geïnstalleerde pakketten tonen (pisi li)"}},
    {&F::BitBtnCHECK,
     E::Caption,
     {u"Pruefung Pakete", u"Check Packages", u"Pakketten controleren"}},
    {&F::BitBtnCHECK,
     E::Hint,
     {u"Pruefung Pakete - Achtung! kann lange dauern. (pisi check)",
      u"Check Packages - Oops! may be long. (pisi check)",
      u"Pakketten controleren – (dit kan lang duren). (pisi check)"}},
};

// The rows hold pointers to members, not widgets, so the table needs no window to exist; a reader
// joins the two with window->*flag. That also means the buttons must stay public members of
// TFormBefehlstafel, or &F:: no longer compiles here. Hint and name are separate on purpose and
// may differ: the third row shows "Netherland" as its hint but gives "Nederlands" as its name. A
// row that leaves out its last text still compiles and holds a null pointer there, so give both.
const FlagText Flags[] = {
    {&F::SpeedButtonDeutsch, u"Deutsch", u"Deutsch"},
    {&F::SpeedButtonEnglisch, u"English", u"English"},
    {&F::SpeedButtonNiederlaendisch, u"Netherland", u"Nederlands"},
};

} // namespace

// The span takes its length from the array, so a new row is counted without further changes, and
// it stays valid for the program's life because the table is static. A control has one row per
// property: BitBtnHilfe has a Caption row and a Hint row, BitBtnKonsole a Caption row alone. In
// each row texts[0] is German, texts[1] English and texts[2] Dutch; a row given only two would
// compile and leave the third null. The BitBtnLU hint sets a design value, the German text with a
// space at its end, and the PanelProgrammName caption names EditPaketName as the field it labels.
std::span<const ControlText> controlTexts() { return Table; }

// Apart from controlTexts() because a flag has one hint and one name whatever the language, so
// there is no language index to choose: flagTexts()[2] gives SpeedButtonNiederlaendisch with both
// its texts. As above, the length follows the array and the span refers to static data, so a
// caller may keep it but cannot change the rows through it.
std::span<const FlagText> flagTexts() { return Flags; }

} // namespace Befehlstafel::Texts
