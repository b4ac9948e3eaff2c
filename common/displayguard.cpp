// SPDX-FileCopyrightText: 2026 The Befehlstafel authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "displayguard.h"

#include <QByteArray>
#include <QString>
#include <QtGlobal>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include <cerrno>
#include <fcntl.h>
#include <sys/resource.h>
#include <unistd.h>

namespace Befta {

namespace {

struct Held
{
    QtMsgType type;
    std::string category;
    QString text;
};

// A message handler is a plain function, so its state lives here; there is
// one application object, hence one guard at a time.
const char *guardedProgram = nullptr;
QtMessageHandler previousHandler = nullptr;
std::vector<Held> held;

void handOn(QtMessageHandler to, const std::vector<Held> &messages)
{
    for (const Held &h : messages)
        to(h.type,
           QMessageLogContext(nullptr, 0, nullptr,
                              h.category.empty() ? nullptr : h.category.c_str()),
           h.text);
}

// Without a free descriptor Qt cannot open its plugin or the display's
// socket, and ends with the same words as without a display. True when
// fewer than a handful are free, so that the plugin failed for want of them.
bool descriptorsRunOut()
{
    int taken[8];
    int count = 0;
    bool runOut = false;
    for (; count < 8; ++count) {
        taken[count] = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
        if (taken[count] < 0) {
            runOut = errno == EMFILE || errno == ENFILE;
            break;
        }
    }
    for (int i = 0; i < count; ++i)
        ::close(taken[i]);
    return runOut;
}

void handler(QtMsgType type, const QMessageLogContext &context, const QString &text)
{
    if (type == QtFatalMsg && text.contains(QLatin1StringView("platform plugin"))) {
        const char *display = std::getenv("DISPLAY");
        struct rlimit limit = {};
        if (descriptorsRunOut() && ::getrlimit(RLIMIT_NOFILE, &limit) == 0)
            std::fprintf(stderr,
                         "%s: no display could be opened: too few file descriptors are free "
                         "(at most %llu may be open)\n",
                         guardedProgram, static_cast<unsigned long long>(limit.rlim_cur));
        else if (display && *display)
            std::fprintf(stderr, "%s: no display could be opened at DISPLAY=%s\n", guardedProgram,
                         display);
        else
            std::fprintf(stderr, "%s: no display could be opened: DISPLAY is not set\n",
                         guardedProgram);
        std::fflush(stderr);
        ::_exit(1);
    }
    if (type == QtFatalMsg) {
        // Some other end: as Qt would, with all that led up to it.
        const QtMessageHandler previous = previousHandler;
        guardedProgram = nullptr;
        qInstallMessageHandler(previous);
        handOn(previous, held);
        previous(type, context, text);
        return;
    }
    held.push_back({type, context.category ? context.category : "", text});
}

} // namespace

DisplayGuard::DisplayGuard(const char *program)
{
    guardedProgram = program;
    previousHandler = qInstallMessageHandler(handler);
}

void DisplayGuard::release()
{
    if (!m_active)
        return;
    m_active = false;
    if (!guardedProgram)
        return;
    guardedProgram = nullptr;
    qInstallMessageHandler(previousHandler);
    std::vector<Held> messages;
    messages.swap(held);
    handOn(previousHandler, messages);
}

} // namespace Befta
