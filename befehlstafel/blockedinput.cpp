// SPDX-FileCopyrightText: 2026 The Befehlstafel authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "blockedinput.h"

#include "uniquefd.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QGuiApplication>
#include <QPointer>
#include <QSocketNotifier>
#include <QTimer>
#include <QWindow>

#include <cerrno>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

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
    Dropper()
    {
        ++waits;
        qGuiApp->installEventFilter(this);
    }
    ~Dropper() override
    {
        --waits;
        qGuiApp->removeEventFilter(this);
        // Queued, so that the handler that waited ends first, as it would
        // have had the request come after the wait.
        for (const QPointer<QWindow> &window : m_closed)
            if (window)
                QMetaObject::invokeMethod(
                    window, [closed = window.data()] { closed->close(); }, Qt::QueuedConnection);
        // The event itself, as QCoreApplication::quit() sends it.
        if (m_quit)
            QMetaObject::invokeMethod(
                qApp,
                [] {
                    QEvent quit(QEvent::Quit);
                    QCoreApplication::sendEvent(qApp, &quit);
                },
                Qt::QueuedConnection);
    }
    Dropper(const Dropper &) = delete;
    Dropper &operator=(const Dropper &) = delete;

protected:
    bool eventFilter(QObject *receiver, QEvent *event) override
    {
        if (isInput(event->type()))
            return true;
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
    QList<QPointer<QWindow>> m_closed;
    bool m_quit = false;
};

Befta::UniqueFd openPidfd(pid_t child)
{
    return Befta::UniqueFd(static_cast<int>(::syscall(SYS_pidfd_open, child, 0)));
}

// Reaps CHILD if it has ended (or waits until it has, with BLOCK); true
// when nothing is left to wait for.
bool reap(pid_t child, bool block)
{
    int status = 0;
    pid_t result = 0;
    do
        result = ::waitpid(child, &status, block ? 0 : WNOHANG);
    while (result < 0 && errno == EINTR);
    return result != 0;
}

bool ended(pid_t child) { return reap(child, false); }

// Runs the event loop until CHILD has ended. A pidfd turns readable when it
// ends; a kernel without pidfds (before Linux 5.3) is asked every 50 ms.
// No QEventLoop: after QCoreApplication::exit() none can run until the
// program's own loop has ended, and the wait must go on answering.
void runUntilEnded(pid_t child)
{
    bool finished = false;
    const auto runLoop = [&finished] {
        while (!finished)
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    };
    const Befta::UniqueFd pidfd = openPidfd(child);
    if (pidfd.valid()) {
        QSocketNotifier notifier(pidfd.get(), QSocketNotifier::Read);
        QObject::connect(&notifier, &QSocketNotifier::activated, [&finished] { finished = true; });
        runLoop();
        return;
    }
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] { finished = ended(child); });
    poll.start(50);
    runLoop();
}

} // namespace

void waitFor(pid_t child)
{
    const Dropper dropper;
    if (!ended(child)) {
        runUntilEnded(child);
        reap(child, true);
    }
    // Input the display server made before the child ended may still be on
    // its way: sync() fetches it, and the filter drops it.
    QGuiApplication::sync();
}

bool waiting() { return waits > 0; }

} // namespace Befehlstafel::BlockedInput
