// SPDX-FileCopyrightText: 2026 The Befehlstafel authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "framecentring.h"

#include <QEvent>
#include <QScreen>
#include <QWidget>

#include <algorithm>

namespace Befehlstafel::FrameCentring {

QPoint insideArea(const QRect &frame, const QRect &area)
{
    // Once the far edge is inside, the near one is pushed in: where the frame
    // is larger than the area, its near edge wins.
    const auto along = [](int start, int length, int areaStart, int areaLength) {
        return std::max(areaStart, std::min(start, areaStart + areaLength - length));
    };
    return {along(frame.x(), frame.width(), area.x(), area.width()),
            along(frame.y(), frame.height(), area.y(), area.height())};
}

namespace {

// The free area of the screen that WINDOW is (or will be) on.
QRect freeArea(const QWidget &window)
{
    const QScreen *screen = window.screen();
    return screen ? screen->availableGeometry() : QRect();
}

QPoint placed(const QRect &frame, const QRect &area)
{
    return area.isEmpty() ? frame.topLeft() : insideArea(frame, area);
}

// Over OWNER, or on the screen without one.
void centre(QWidget &window, const QWidget *owner)
{
    QPoint middle;
    if (owner)
        middle = owner->frameGeometry().center();
    else if (const QScreen *screen = window.screen())
        middle = screen->availableGeometry().center();
    else
        return;
    QRect frame(QPoint(), window.frameGeometry().size());
    frame.moveCenter(middle);
    window.move(placed(frame, freeArea(owner ? *owner : window)));
}

// The window manager frames an owned window as it framed its owner: so the
// frame is known before the window is shown, and the client area is placed
// inside it. Qt places an owned window that it has not framed yet by its
// client area.
void centreOver(QWidget &window, const QWidget &owner)
{
    const QRect ownerFrame = owner.frameGeometry();
    const QPoint clientOffset = owner.geometry().topLeft() - ownerFrame.topLeft();
    QRect frame(QPoint(), window.size() + ownerFrame.size() - owner.size());
    frame.moveCenter(ownerFrame.center());
    window.move(placed(frame, freeArea(owner)) + clientOffset);
}

// Waits for the frame: the window manager's framing moves the window.
class Framed : public QObject
{
public:
    Framed(QWidget &window, const QWidget *owner)
        : QObject(&window),
          m_window(window),
          m_owner(owner)
    {
        window.installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Move && m_window.frameGeometry().size() != m_window.size()) {
            m_window.removeEventFilter(this);
            centre(m_window, m_owner);
            deleteLater();
        }
        return false;
    }

private:
    QWidget &m_window;
    const QWidget *m_owner;
};

void place(QWidget &window, const QWidget *owner)
{
    centre(window, owner);
    // Once only: a frame known already (the window was shown before) moves
    // the window no more.
    if (window.frameGeometry().size() == window.size())
        new Framed(window, owner);
}

} // namespace

void onScreen(QWidget &window) { place(window, nullptr); }

void overWindow(QWidget &window, const QWidget &owner) { centreOver(window, owner); }

} // namespace Befehlstafel::FrameCentring
