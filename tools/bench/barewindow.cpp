// SPDX-FileCopyrightText: 2026 The Befehlstafel authors
// SPDX-License-Identifier: GPL-3.0-or-later

// The yardstick of the startup benchmark: a plain Qt window holding as many
// widgets of the same kinds, in the same places, as Befehlstafel's main
// window, and nothing else: no pictures, palettes, fonts, files or processes.
// What Befehlstafel needs beyond this at start is its own cost.

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QWidget>

using namespace Qt::Literals::StringLiterals;

namespace {

QLabel *label(QWidget *parent, QRect geometry, const QString &text = {})
{
    auto *result = new QLabel(text, parent);
    result->setGeometry(geometry);
    return result;
}

void button(QWidget *parent, int left, int top, int number)
{
    auto *result = new QPushButton(u"Befehl Nummer %1"_s.arg(number), parent);
    result->setGeometry(left, top, 254, 30);
}

} // namespace

int main(int argc, char *argv[])
{
    QApplication application(argc, argv);
    QWidget window;
    window.setWindowTitle(u"Bare window"_s);
    window.setFixedSize(838, 467);

    // Five panels as labels, two of them titles; two empty image labels.
    QLabel *top = label(&window, {16, 16, 808, 120});
    label(top, {272, 8, 58, 66});
    label(top, {480, 8, 58, 66});
    label(top, {336, 8, 144, 66}, u"< Information >"_s);
    QLabel *commands = label(&window, {16, 192, 808, 264});
    label(commands, {336, 8, 144, 50}, u"< Befehle >"_s);
    label(&window, {16, 152, 160, 25}, u"PaketName:"_s);

    // Three small flag buttons without pictures.
    for (const int left : {688, 728, 769}) {
        auto *flag = new QToolButton(top);
        flag->setGeometry(left, 8, 30, 22);
    }

    // Sixteen push buttons: a row of three on the top panel and the grid of
    // thirteen on the commands panel, whose middle column leaves two empty.
    int number = 0;
    for (const int left : {16, 280, 544})
        button(top, left, 80, ++number);
    for (const int row : {64, 104, 144, 184, 224}) {
        for (const int left : {16, 280, 544}) {
            if (left == 280 && row < 144)
                continue;
            button(commands, left, row, ++number);
        }
    }

    auto *edit = new QLineEdit(&window);
    edit->setGeometry(184, 152, 640, 23);

    window.show();
    return application.exec();
}
