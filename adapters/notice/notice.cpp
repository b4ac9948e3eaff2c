// SPDX-FileCopyrightText: 2026 The Befehlstafel authors
// SPDX-License-Identifier: GPL-3.0-or-later

// notice TITLE TEXT: shows TEXT in a message box titled TITLE, with one OK
// button, and ends with 0 once it is closed. The adapters in the terminal
// folder run it from the desktop session, where their stderr goes unseen, to
// tell the user why nothing happened. Without a display it prints one line
// on stderr and ends with 1; with other arguments, usage and 2.
#include "programinfo.h"
#include "startup.h"

#include <QApplication>
#include <QMessageBox>

#include <cstdio>

int main(int argc, char *argv[])
{
    if (const auto answered = Befta::ProgramInfo::answer(
            argc, argv, "notice",
            "Usage: notice TITLE TEXT\n"
            "Shows TEXT in a message box titled TITLE, with one OK button.\n"))
        return *answered;
    const Befta::Startup startup(argc, argv, "notice", Befta::Startup::WithoutAdapter);

    // Qt has taken its own options out of argv by now.
    const QStringList arguments = QApplication::arguments();
    if (arguments.size() != 3) {
        std::fputs("usage: notice TITLE TEXT\n", stderr);
        return 2;
    }
    QMessageBox box(QMessageBox::Warning, arguments.at(1), arguments.at(2), QMessageBox::Ok);
    // The text is shown as it is, never read as markup.
    box.setTextFormat(Qt::PlainText);
    box.exec();
    return 0;
}
