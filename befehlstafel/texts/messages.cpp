// SPDX-FileCopyrightText: 2026 The Befehlstafel authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "messages.h"

#include "language.h"

#include <iterator>

namespace Befehlstafel::Texts {

namespace {

// German, English, Dutch; one row per enumerator, in its order.
const char16_t *const Dialogs[][3] = {
    {u"Bei dieser Funktion muss ein PaketName eingegeben sein!\rPaketName:",
     u"This function must be a package name must be entered!\rpackage-name:",
     u"Bij deze functie dient een pakketnaam ingevoerd te worden!\rpackage-name:"},
    {u"Bei dieser Funktion muss ein Datum in Form jjjj-mm-tt eingegeben sein!\r"
     u"Bitte EingabeFormat beachten, es erfolgt keine Prüfung!\rDatum in Form jjjj-mm-tt:",
     u"Input must be a date in the form yyyy-mm-dd entered!\r"
     u"Please verify input format, because there is no check!\r"
     u"Date with the following syntax: jjjj-mm-tt:",
     u"Invoer dient een datum te zijn in het formaat  jjjj-mm-dd!\r"
     u"Controleer het invoerformaat omdat er geen controle volgt!\r"
     u"Datum in het volgende formaat: jjjj-mm-tt:"},
    {u"Soll Programm wirklich geloescht werden?", u"Should the program be deleted really?",
     u"Moet het programma nu echt verwijderd?"},
};
static_assert(std::size(Dialogs) == std::size_t(Dialog::DeleteConfirmation) + 1);

const char16_t *const Messages[][3] = {
    {u"Die Sprache kann nicht in \"%1\" gespeichert werden: Die Datei gehört root, und nur "
     u"root kann sie ersetzen (sudo rm %1). Bis es geschlossen wird, bleibt das Fenster bei "
     u"der neuen Sprache.",
     u"Cannot store the language in \"%1\": the file belongs to root, and only root can "
     u"replace it (sudo rm %1). Until it is closed, the window keeps the new language.",
     u"De taal kan niet in \"%1\" worden opgeslagen: het bestand is van root en alleen root "
     u"kan het vervangen (sudo rm %1). Tot het wordt gesloten, houdt het venster de nieuwe "
     u"taal."},
    {u"\"%1\" ist nicht mehr das Skript dieses Programms, daher wird nichts ausgeführt. Es "
     u"wird neu geschrieben; bitte den Befehl danach noch einmal wählen.",
     u"\"%1\" is no longer this program's script, so nothing is run. It is written anew; "
     u"please choose the command again afterwards.",
     u"\"%1\" is niet langer het script van dit programma, dus wordt er niets uitgevoerd. Het "
     u"wordt opnieuw geschreven; kies de opdracht daarna nog een keer."},
};
static_assert(std::size(Messages) == std::size_t(Message::ScriptChanged) + 1);

} // namespace

std::optional<QString> dialogText(Dialog dialog, std::string_view language)
{
    const int column = Befehlstafel::Language::column(language);
    if (column < 0)
        return std::nullopt;
    return QString::fromUtf16(Dialogs[static_cast<int>(dialog)][column]);
}

QString message(Message message, std::string_view language)
{
    const int column = Befehlstafel::Language::column(language);
    return QString::fromUtf16(Messages[static_cast<int>(message)][column < 0 ? 1 : column]);
}

} // namespace Befehlstafel::Texts
