// SPDX-FileCopyrightText: 2026 The Befehlstafel authors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QAbstractButton>
#include <QPixmap>

namespace Befehlstafel {

// A button that draws its picture unscaled and centred, clipped to the
// button, as the flag buttons need: the 32x32 flags are larger than the
// buttons and only their opaque middle is meant to show.
class SpeedButton : public QAbstractButton
{
    Q_OBJECT

public:
    explicit SpeedButton(QWidget *parent = nullptr);
    void setPicture(const QPixmap &picture);
    const QPixmap &picture() const { return m_picture; }

protected:
    void paintEvent(QPaintEvent *event) override;
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;

private:
    QPixmap m_picture;
    bool m_hovered = false;
};

} // namespace Befehlstafel
