// SPDX-FileCopyrightText: 2026 The Befehlstafel authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "errorreport.h"

#include "dialogs.h"
#include "programend.h"

#include <QString>
#include <exception>

using namespace Qt::Literals::StringLiterals;

namespace Befta {

void runHandler(const std::function<void()> &handler)
{
    QString text;
    try {
        handler();
        return;
    } catch (const std::exception &error) { // Error among them
        text = QString::fromUtf8(error.what());
    } catch (...) {
        text = u"Unknown error"_s;
    }
    if (!dialogs().reportError(text))
        endProgram();
}

} // namespace Befta
