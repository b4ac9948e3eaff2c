// SPDX-FileCopyrightText: 2026 The Befehlstafel authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "accessibility.h"

#include "mainwindow.h"

#include <QAccessibleWidget>

namespace Befehlstafel::Accessibility {

namespace {

QAccessibleInterface *mainWindow(const QString &className, QObject *object)
{
    if (className != QLatin1StringView(TFormBefehlstafel::staticMetaObject.className()))
        return nullptr;
    return new QAccessibleWidget(static_cast<QWidget *>(object), QAccessible::Window);
}

} // namespace

// Qt installs a factory once, however often it is given.
void install() { QAccessible::installFactory(mainWindow); }

} // namespace Befehlstafel::Accessibility
