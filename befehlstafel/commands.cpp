// SPDX-FileCopyrightText: 2026 The Befehlstafel authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "commands.h"

#include "commandscript.h"

using namespace Qt::Literals::StringLiterals;

namespace Befehlstafel::Commands {

std::string scriptCall(const QString &mode, const QString &command, const QString &packageName,
                       const QString &extra)
{
    // The order gives the script its $1 to $4. Each separating blank stays even where a part is
    // empty: "1", "it", "nano" and no extra end the line in "1 it nano ", with a trailing blank.
    const QString line = u"konsole --noclose -e "_s
                         + QLatin1StringView(Befehlstafel::Befehlsskript::CallPath) + u' ' + mode
                         + u' ' + command + u' ' + packageName + u' ' + extra;
    return line.toStdString();
}

std::string permissionCommand(const char *path)
{
    return std::string("konsole --background-mode -e chmod 755 ") + path;
}

} // namespace Befehlstafel::Commands
