// SPDX-FileCopyrightText: 2026 The Befehlstafel authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "childreaper.h"

#include "uniquefd.h"

#include <QSocketNotifier>
#include <QTimer>

#include <cerrno>
#include <sys/syscall.h>
#include <sys/wait.h>

namespace Befta {

namespace {

class Reaper : public QObject
{
public:
    Reaper(pid_t child, QObject *context, std::function<void()> then)
        : QObject(context),
          m_child(child),
          m_then(std::move(then)),
          m_pidfd(static_cast<int>(::syscall(SYS_pidfd_open, child, 0)))
    {
        if (m_pidfd.valid()) {
            auto *notifier = new QSocketNotifier(m_pidfd.get(), QSocketNotifier::Read, this);
            connect(notifier, &QSocketNotifier::activated, this, [this, notifier] {
                notifier->setEnabled(false);
                reap();
            });
            return;
        }
        auto *poll = new QTimer(this);
        connect(poll, &QTimer::timeout, this, [this, poll] {
            if (ended()) {
                poll->stop();
                reap();
            }
        });
        poll->start(50);
    }

private:
    bool ended() const
    {
        siginfo_t info{};
        return ::waitid(P_PID, static_cast<id_t>(m_child), &info, WEXITED | WNOHANG | WNOWAIT) != 0
               || info.si_pid != 0;
    }

    // Once only: after the reap the number may belong to another process.
    void reap()
    {
        Befta::reap(m_child);
        deleteLater();
        if (m_then)
            m_then();
    }

    pid_t m_child;
    std::function<void()> m_then;
    UniqueFd m_pidfd;
};

} // namespace

void reap(pid_t child)
{
    while (::waitpid(child, nullptr, 0) < 0 && errno == EINTR) {}
}

void reapWhenEnded(pid_t child, QObject *context, std::function<void()> ended)
{
    new Reaper(child, context, std::move(ended));
}

} // namespace Befta
