// SPDX-FileCopyrightText: 2026 The Befehlstafel authors
// SPDX-License-Identifier: GPL-3.0-or-later

// The wait for a terminal: the event loop runs on (timers fire, widgets
// repaint), input given meanwhile is dropped and never delivered afterwards,
// a close request is carried out once the wait is over, and the child is
// reaped; the cursor shows the wait.
#include "blockedinput.h"
#include "seccomp.h"
#include "terminalfront.h"
#include "uniquefd.h"

#include <QEventLoop>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QTimer>
#include <QWindow>
#include <QtTest>

#include <algorithm>
#include <cerrno>
#include <cstddef>
#include <optional>
#include <spawn.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

extern char **environ;

namespace {

// A child that runs until its standard input is closed: the test decides
// when the terminal ends, not a clock.
class Child
{
public:
    Child()
    {
        int fds[2];
        if (::pipe(fds) != 0)
            qFatal("no pipe");
        // The child's end closes with the constructor, once it is spawned.
        const Befta::UniqueFd childEnd(fds[0]);
        m_input = Befta::UniqueFd(fds[1]);
        posix_spawn_file_actions_t actions;
        ::posix_spawn_file_actions_init(&actions);
        ::posix_spawn_file_actions_adddup2(&actions, childEnd.get(), 0);
        ::posix_spawn_file_actions_addclose(&actions, m_input.get());
        char sh[] = "/bin/sh", dashC[] = "-c", script[] = "read line; exit 0";
        char *argv[] = {sh, dashC, script, nullptr};
        if (::posix_spawn(&pid, "/bin/sh", &actions, nullptr, argv, environ) != 0)
            qFatal("no child");
        ::posix_spawn_file_actions_destroy(&actions);
    }

    void end() { m_input.close(); }
    bool reaped() const { return ::waitpid(pid, nullptr, WNOHANG) == -1 && errno == ECHILD; }

    pid_t pid = 0;

private:
    Befta::UniqueFd m_input;
};

class CountingButton : public QPushButton
{
public:
    using QPushButton::QPushButton;
    int paints = 0;

protected:
    void paintEvent(QPaintEvent *event) override
    {
        ++paints;
        QPushButton::paintEvent(event);
    }
};

// Counts the quit events that reach the application, and drops them.
class QuitCounter : public QObject
{
public:
    QuitCounter() { qApp->installEventFilter(this); }
    ~QuitCounter() override { qApp->removeEventFilter(this); }
    int count = 0;

protected:
    bool eventFilter(QObject *receiver, QEvent *event) override
    {
        if (receiver != qApp || event->type() != QEvent::Quit)
            return false;
        ++count;
        return true;
    }
};

} // namespace

class TestBlockedInput : public QObject
{
    Q_OBJECT

private:
    CountingButton *button = nullptr;
    int clicks = 0;

    // Runs STEP inside the wait, then ends the child.
    void waitWhile(Child &child, const std::function<void()> &step)
    {
        bool ran = false;
        QTimer::singleShot(50, [&] {
            step();
            ran = true;
            child.end();
        });
        Befehlstafel::BlockedInput::waitFor(child.pid);
        QVERIFY2(ran, "the event loop did not run while waiting");
        QVERIFY(child.reaped());
    }

private Q_SLOTS:
    void init()
    {
        button = new CountingButton(QStringLiteral("Info"));
        button->resize(200, 40);
        clicks = 0;
        connect(button, &QPushButton::clicked, this, [this] { ++clicks; });
        button->show();
        QVERIFY(QTest::qWaitForWindowExposed(button));
    }
    void cleanup()
    {
        delete button;
        button = nullptr;
    }

    void inputDroppedAndNeverDeliveredLater()
    {
        Child child;
        waitWhile(child, [this] {
            QTest::mouseClick(button, Qt::LeftButton);
            QTest::mouseDClick(button, Qt::LeftButton);
            button->setFocus();
            QTest::keyClick(button, Qt::Key_Space);
            QWheelEvent wheel({10, 10}, button->mapToGlobal(QPointF(10, 10)), {}, {0, 120},
                              Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
            QCoreApplication::sendEvent(button, &wheel);
        });
        QCoreApplication::processEvents();
        QCOMPARE(clicks, 0);
        // After the wait, input is taken again.
        QTest::mouseClick(button, Qt::LeftButton);
        QCOMPARE(clicks, 1);
    }

    // Each kind on its own: a press without its release, a key typed into
    // a field, and input-method text.
    void pressesKeysAndInputMethodDropped()
    {
        QLineEdit field;
        field.show();
        QVERIFY(QTest::qWaitForWindowExposed(&field));
        int presses = 0;
        connect(button, &QPushButton::pressed, this, [&presses] { ++presses; });
        const auto typeInto = [&field] {
            QTest::keyClick(&field, Qt::Key_A);
            QInputMethodEvent text;
            text.setCommitString(QStringLiteral("x"));
            QCoreApplication::sendEvent(&field, &text);
        };
        Child child;
        waitWhile(child, [&] {
            QTest::mousePress(button, Qt::LeftButton);
            typeInto();
        });
        QCoreApplication::processEvents();
        QCOMPARE(presses, 0);
        QCOMPARE(field.text(), QString());
        // Without a wait all of it arrives.
        QTest::mousePress(button, Qt::LeftButton);
        QTest::mouseRelease(button, Qt::LeftButton);
        typeInto();
        QCOMPARE(presses, 1);
        QCOMPARE(field.text(), QStringLiteral("ax"));
    }

    void repaintsWhileWaiting()
    {
        Child child;
        int paintsBefore = 0;
        waitWhile(child, [&] {
            paintsBefore = button->paints;
            button->repaint();
        });
        QVERIFY(button->paints > paintsBefore);
    }

    void closeRequestCarriedOutAfterTheWait()
    {
        Child child;
        bool accepted = true;
        waitWhile(child, [&] { accepted = button->windowHandle()->close(); });
        QVERIFY2(!accepted, "the close request counted as carried out");
        QVERIFY2(button->isVisible(), "closed while the terminal was open");
        QTRY_VERIFY(!button->isVisible());
    }

    // The busy cursor while the terminal runs, the arrow again after it.
    void cursorShowsTheWait()
    {
        Child child;
        std::optional<Qt::CursorShape> during;
        waitWhile(child, [&] {
            if (const QCursor *cursor = QGuiApplication::overrideCursor())
                during = cursor->shape();
        });
        QCOMPARE(during, std::optional(Qt::WaitCursor));
        QCOMPARE(QGuiApplication::overrideCursor(), nullptr);
    }

    // The terminal's window may belong to a process below the one started.
    void terminalsFamily()
    {
        Child child;
        const std::vector<pid_t> ours = Befehlstafel::TerminalFront::family(::getpid());
        QCOMPARE(ours.front(), ::getpid());
        QVERIFY(std::find(ours.begin(), ours.end(), child.pid) != ours.end());
        QCOMPARE(Befehlstafel::TerminalFront::family(child.pid), std::vector<pid_t>{child.pid});
        child.end();
        Befehlstafel::BlockedInput::waitFor(child.pid);
    }

    void childEndedBeforeTheWait()
    {
        Child child;
        child.end();
        // Ended, not reaped: the wait must still return and reap it.
        QTRY_VERIFY(
            ::waitid(P_PID, static_cast<id_t>(child.pid), nullptr, WEXITED | WNOHANG | WNOWAIT)
            == 0);
        Befehlstafel::BlockedInput::waitFor(child.pid);
        QVERIFY(child.reaped());
    }

    // Told to quit during the wait, the application goes on answering
    // until the terminal has ended (the child ends only from a later
    // timer), then quits. Near the end: after QCoreApplication::exit() no
    // QEventLoop runs again in this process.
    void quitCarriedOutAfterTheWait_data()
    {
        QTest::addColumn<bool>("byEvent");
        QTest::newRow("quit event") << true;
        QTest::newRow("QCoreApplication::exit") << false;
    }
    void quitCarriedOutAfterTheWait()
    {
        QFETCH(bool, byEvent);
        Child child;
        // Installed first, so it sees only what the wait lets through; it
        // keeps the quit from ending this test.
        QuitCounter quits;
        QEventLoop program;
        bool answered = false;
        int quitsDuring = -1;
        QTimer::singleShot(0, [&] {
            QTimer::singleShot(20, [&] {
                if (byEvent) {
                    QEvent quit(QEvent::Quit);
                    QCoreApplication::sendEvent(qApp, &quit);
                } else {
                    QCoreApplication::exit(0);
                }
                QTimer::singleShot(20, [&] {
                    answered = true;
                    child.end();
                });
            });
            Befehlstafel::BlockedInput::waitFor(child.pid);
            quitsDuring = quits.count;
            if (byEvent)
                QTimer::singleShot(0, &program, [&] { program.exit(quits.count); });
        });
        const int ended = program.exec();
        QVERIFY2(answered, "the event loop stopped at the quit");
        QCOMPARE(quitsDuring, 0);
        QCOMPARE(ended, byEvent ? 1 : 0);
        QVERIFY(child.reaped());
    }

    // Last: the filter stays for the rest of the run.
    void withoutPidfdsTheSameWait()
    {
        if (!Seccomp::refusePidfds())
            QSKIP("cannot set a seccomp filter here");
        QCOMPARE(::syscall(SYS_pidfd_open, ::getpid(), 0), -1L);
        Child child;
        waitWhile(child, [this] { QTest::mouseClick(button, Qt::LeftButton); });
        QCoreApplication::processEvents();
        QCOMPARE(clicks, 0);
    }
};

QTEST_MAIN(TestBlockedInput)
#include "test_blockedinput.moc"
