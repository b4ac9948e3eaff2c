// SPDX-FileCopyrightText: 2026 The Befehlstafel authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "commands.h"

#include "language.h"

#include "commandscript.h"

using namespace Qt::Literals::StringLiterals;

namespace Befehlstafel::Commands {

std::string scriptCall(const QString &mode, const QString &command, const QString &packageName,
                       const QString &extra)
{
    const QString line = u"konsole --noclose -e "_s
                         + QLatin1StringView(Befehlstafel::Befehlsskript::CallPath) + u' ' + mode
                         + u' ' + command + u' ' + packageName + u' ' + extra;
    return line.toStdString();
}

std::string permissionCommand(const char *path)
{
    return std::string("konsole --background-mode -e chmod 755 ") + path;
}

std::optional<QString> dialogText(Dialog dialog, std::string_view language)
{
    const int column = Befehlstafel::Language::column(language);
    if (column < 0)
        return std::nullopt;

    static const char16_t *const texts[3][3] = {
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
    return QString::fromUtf16(texts[static_cast<int>(dialog)][column]);
}

} // namespace Befehlstafel::Commands
