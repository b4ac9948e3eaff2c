// SPDX-FileCopyrightText: 2026 The Befehlstafel authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "displayguard.h"

#include "uniquefd.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QtGlobal>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <utility>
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
std::function<void()> guardedBeforeExit;
std::vector<Held> held;

void handOn(QtMessageHandler to, const std::vector<Held> &messages)
{
    for (const Held &h : messages)
        to(h.type,
           QMessageLogContext(nullptr, 0, nullptr,
                              h.category.empty() ? nullptr : h.category.c_str()),
           h.text);
}

// NAME=VALUE, or that NAME is not set.
std::string variable(const char *name)
{
    const char *value = std::getenv(name);
    return value && *value ? std::string(name) + '=' + value : std::string(name) + " is not set";
}

// Without a free descriptor Qt cannot open its plugin or the display's
// socket, and ends with the same words as without a display. True when
// fewer than a handful are free, so that the plugin failed for want of them.
bool descriptorsRunOut()
{
    UniqueFd taken[8];
    for (UniqueFd &fd : taken) {
        fd = UniqueFd(::open("/dev/null", O_RDONLY | O_CLOEXEC));
        if (!fd.valid())
            return errno == EMFILE || errno == ENFILE;
    }
    return false;
}

void handler(QtMsgType type, const QMessageLogContext &context, const QString &text)
{
    if (type == QtFatalMsg && text.contains(QLatin1StringView("platform plugin"))) {
        // Qt's own reason is in what it said before: the display that could
        // not be reached, a plugin that is missing. For want of descriptors
        // it says the same as without a display, so that is looked at here.
        QStringList reasons;
        struct rlimit limit = {};
        if (descriptorsRunOut() && ::getrlimit(RLIMIT_NOFILE, &limit) == 0)
            reasons << QStringLiteral("too few file descriptors are free (at most %1 may be open)")
                           .arg(static_cast<unsigned long long>(limit.rlim_cur));
        for (const Held &h : held) {
            if (h.category.starts_with("qt.qpa"))
                reasons << h.text.trimmed();
        }
        if (reasons.isEmpty())
            reasons << text.trimmed();
        std::fprintf(stderr, "%s: no window could be opened (%s, %s): %s\n", guardedProgram,
                     variable("DISPLAY").c_str(), variable("WAYLAND_DISPLAY").c_str(),
                     reasons.join(QLatin1StringView("; ")).toLocal8Bit().constData());
        std::fflush(stderr);
        if (guardedBeforeExit)
            guardedBeforeExit();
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

DisplayGuard::DisplayGuard(const char *program, std::function<void()> beforeExit)
{
    guardedProgram = program;
    guardedBeforeExit = std::move(beforeExit);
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
    guardedBeforeExit = nullptr;
    qInstallMessageHandler(previousHandler);
    std::vector<Held> messages;
    messages.swap(held);
    handOn(previousHandler, messages);
}

} // namespace Befta
