// SPDX-FileCopyrightText: 2026 The Befehlstafel authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "commandbutton.h"

#include <QKeyEvent>
#include <QPainter>

namespace Befehlstafel {

QColor CommandButton::focusRing() { return {0x1D, 0x4F, 0x80}; }

void CommandButton::keyPressEvent(QKeyEvent *event)
{
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    if (enter && !event->isAutoRepeat()
        && (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
        click();
        return;
    }
    QPushButton::keyPressEvent(event);
}

void CommandButton::paintEvent(QPaintEvent *event)
{
    QPushButton::paintEvent(event);
    if (!hasFocus())
        return;
    QPainter painter(this);
    QPen pen(focusRing(), RingWidth);
    pen.setJoinStyle(Qt::MiterJoin);
    painter.setPen(pen);
    // Inside the face, clear of the style's frame and of the caption; the
    // pen straddles the path.
    const qreal middle = RingInset + RingWidth / 2.0;
    painter.drawRect(QRectF(rect()).adjusted(middle, middle, -middle, -middle));
}

} // namespace Befehlstafel
