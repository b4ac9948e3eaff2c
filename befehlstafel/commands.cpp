#include "commands.h"

#include "language.h"

#include "commandscript.h"

using namespace Qt::Literals::StringLiterals;

namespace Befehle {

std::string skriptAufruf(const QString &modus, const QString &befehl, const QString &paketName,
                         const QString &zusatz)
{
    const QString zeile = u"konsole --noclose -e "_s + QLatin1StringView(Befehlsskript::Aufrufpfad) + u' '
                          + modus + u' ' + befehl + u' ' + paketName + u' ' + zusatz;
    return zeile.toStdString();
}

std::string rechteAufruf(const char *path)
{
    return std::string("konsole --background-mode -e chmod 755 ") + path;
}

std::optional<QString> dialogText(Dialog dialog, std::string_view sprache)
{
    const int spalte = Language::column(sprache);
    if (spalte < 0)
        return std::nullopt;

    static const char16_t *const texte[3][3] = {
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
    return QString::fromUtf16(texte[static_cast<int>(dialog)][spalte]);
}

} // namespace Befehle
