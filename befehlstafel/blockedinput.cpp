// SPDX-FileCopyrightText: 2026 The Befehlstafel authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "blockedinput.h"

#include "childreaper.h"
#include "terminalfront.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QGuiApplication>
#include <QPointer>
#include <QWindow>

// The filter sits on the application, so it sees every event before any
// window or widget does, and it does so on X11 and Wayland alike: the
// platform plugins turn the display server's input into these events.

namespace Befehlstafel::BlockedInput {

namespace {

bool isInput(QEvent::Type type)
{
    switch (type) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
    case QEvent::NonClientAreaMouseButtonPress:
    case QEvent::NonClientAreaMouseButtonRelease:
    case QEvent::NonClientAreaMouseButtonDblClick:
    case QEvent::NonClientAreaMouseMove:
    case QEvent::Wheel:
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::ShortcutOverride:
    case QEvent::Shortcut:
    case QEvent::InputMethod:
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
    case QEvent::TouchCancel:
    case QEvent::TabletPress:
    case QEvent::TabletMove:
    case QEvent::TabletRelease:
    case QEvent::NativeGesture:
    case QEvent::ContextMenu:
    case QEvent::DragEnter:
    case QEvent::DragMove:
    case QEvent::Drop:
        return true;
    default:
        return false;
    }
}

int waits = 0;

class Dropper : public QObject
{
public:
    explicit Dropper(pid_t child) : m_child(child)
    {
        ++waits;
        qGuiApp->installEventFilter(this);
        // The wait shows.
        QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    }
    ~Dropper() override
    {
        QGuiApplication::restoreOverrideCursor();
        --waits;
        qGuiApp->removeEventFilter(this);
        // Queued, so that the handler that waited ends first, as it would
        // have had the request come after the wait.
        for (const QPointer<QWindow> &window : m_closed)
            if (window)
                QMetaObject::invokeMethod(
                    window, [closed = window.data()] { closed->close(); }, Qt::QueuedConnection);
        if (m_quit)
            QCoreApplication::postEvent(qApp, new QEvent(QEvent::Quit));
    }
    Dropper(const Dropper &) = delete;
    Dropper &operator=(const Dropper &) = delete;

protected:
    bool eventFilter(QObject *receiver, QEvent *event) override
    {
        if (isInput(event->type())) {
            // A click or key meant for a window the user sees: the terminal
            // may lie under it, so it comes to the front.
            if (event->spontaneous()
                && (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::KeyPress))
                TerminalFront::bring(m_child);
            return true;
        }
        // The window system's close request reaches the window before its
        // widget.
        // Refused for now, so that the window system and the session learn
        // that the window is still open.
        if (event->type() == QEvent::Close && event->spontaneous()) {
            if (auto *window = qobject_cast<QWindow *>(receiver);
                window && !m_closed.contains(window))
                m_closed.append(window);
            event->ignore();
            return true;
        }
        // The application told to quit, as when the session ends: kept
        // until the terminal has ended, the window answering meanwhile.
        if (event->type() == QEvent::Quit && receiver == qApp) {
            m_quit = true;
            return true;
        }
        return false;
    }

private:
    pid_t m_child;
    QList<QPointer<QWindow>> m_closed;
    bool m_quit = false;
};

} // namespace

void waitFor(pid_t child)
{
    const Dropper dropper(child);
    {
        // No QEventLoop: after QCoreApplication::exit() none can run until
        // the program's own loop has ended, and the wait must go on answering.
        QObject watch;
        bool reaped = false;
        Befta::reapWhenEnded(child, &watch, [&reaped] { reaped = true; });
        while (!reaped)
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    }
    // Input the display server made before the child ended may still be on
    // its way: sync() fetches it, and the filter drops it.
    QGuiApplication::sync();
}

bool waiting() { return waits > 0; }

} // namespace Befehlstafel::BlockedInput
