// SPDX-FileCopyrightText: 2026 The Befehlstafel authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "speedbutton.h"

#include <QPainter>
#include <QStyleOptionToolButton>

namespace Befehlstafel {

SpeedButton::SpeedButton(QWidget *parent) : QAbstractButton(parent) { setFocusPolicy(Qt::NoFocus); }

void SpeedButton::setPicture(const QPixmap &picture)
{
    m_picture = picture;
    update();
}

void SpeedButton::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    if (isDown() || m_hovered) {
        QStyleOptionToolButton option;
        option.initFrom(this);
        option.state |= isDown() ? QStyle::State_Sunken : QStyle::State_Raised;
        option.state |= QStyle::State_AutoRaise | QStyle::State_MouseOver;
        style()->drawPrimitive(QStyle::PE_PanelButtonTool, &option, &painter, this);
    }
    if (m_picture.isNull())
        return;
    const QSize size = m_picture.deviceIndependentSize().toSize();
    QPoint topLeft((width() - size.width()) / 2, (height() - size.height()) / 2);
    if (isDown())
        topLeft += QPoint(1, 1);
    painter.drawPixmap(topLeft, m_picture);
}

void SpeedButton::enterEvent(QEnterEvent *event)
{
    m_hovered = true;
    update();
    QAbstractButton::enterEvent(event);
}

void SpeedButton::leaveEvent(QEvent *event)
{
    m_hovered = false;
    update();
    QAbstractButton::leaveEvent(event);
}

} // namespace Befehlstafel
