// SPDX-FileCopyrightText: 2026 The Befehlstafel authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "dialogs.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QInputDialog>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <QtTest>

using namespace Qt::Literals::StringLiterals;

namespace {

// What a test saw of the open dialog before answering it.
struct Seen
{
    // Stays false until the dialog has been caught. The tests check it first, so that a dialog
    // that never appeared is not mistaken for one with wrong contents.
    bool found = false;
    QString title;
    QString text;
    Qt::TextFormat textFormat = Qt::PlainText;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QMessageBox::StandardButtons buttons;
    QMessageBox::StandardButton defaultButton = QMessageBox::NoButton;
    QWidget *parent = nullptr;
};

// Once a visible DIALOG shows up among the top-level widgets, hands it to
// ANSWER. The modal loop of the dialog runs the timer.
template <typename Dialog>
void whenShown(const std::function<void(Dialog *)> &answer)
{
    // The call under test blocks while its dialog is open, so the answer has to be arranged
    // beforehand and given from a timer. It looks every 10 ms and goes on until a matching dialog
    // appears, so each call of whenShown() needs a dialog to follow.
    auto *timer = new QTimer(qApp);
    timer->setInterval(10);
    QObject::connect(timer, &QTimer::timeout, timer, [timer, answer] {
        const QWidgetList widgets = QApplication::topLevelWidgets();
        for (QWidget *widget : widgets) {
            // The cast gives null for other kinds of widgets, and the visibility check passes over
            // dialogs that exist but are not open.
            auto *dialog = qobject_cast<Dialog *>(widget);
            if (dialog && dialog->isVisible()) {
                // Deletion is deferred because this lambda belongs to the timer's connection and
                // is still running. The timer is stopped before the answer, so that it cannot fire
                // again for the same dialog if the answer lets events run.
                timer->deleteLater();
                timer->stop();
                answer(dialog);
                return;
            }
        }
    });
    timer->start();
}

// Call this before the function that opens the box. SEEN is kept by reference and must outlive the
// dialog; it is filled before the answer, while the box is still open. An ANSWER that is none of
// the words compared below clicks Cancel.
void answerMessageBox(Seen &seen, const QString &answer)
{
    whenShown<QMessageBox>([&seen, answer](QMessageBox *box) {
        seen = {true,
                box->windowTitle(),
                box->text(),
                box->textFormat(),
                box->icon(),
                box->standardButtons(),
                box->standardButton(box->defaultButton()),
                box->parentWidget()};
        // Escape, Enter and closing go through the box itself and so test its escape and default
        // buttons; the other answers click a button directly. button() returns null for a button
        // the box lacks, so a row may only name one that its box has.
        if (answer == u"escape"_s)
            QTest::keyClick(box, Qt::Key_Escape);
        else if (answer == u"enter"_s)
            QTest::keyClick(box, Qt::Key_Return);
        else if (answer == u"close"_s)
            box->close();
        else
            box->button(answer == u"yes"_s  ? QMessageBox::Yes
                        : answer == u"no"_s ? QMessageBox::No
                        : answer == u"ok"_s ? QMessageBox::Ok
                                            : QMessageBox::Cancel)
                ->click();
    });
}

} // namespace

// Runs the functions behind Befta::dialogs() with real widgets. Each test first arranges the
// answer with whenShown(), then makes the blocking call, and compares what was seen once it has
// returned.
class TestDialogs : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void messageBoxes_data();
    void messageBoxes();
    void inputQuery_data();
    void inputQuery();

private:
    QWidget m_window;
};

void TestDialogs::initTestCase()
{
    // This name is the title expected of plain messages and error reports, which are given none of
    // their own.
    QApplication::setApplicationName(u"Befehlstafel"_s);
    m_window.setWindowTitle(u"main"_s);
    m_window.show();
}

void TestDialogs::init()
{
    // The dialogs take the active window as their parent.
    m_window.activateWindow();
    // Activation only takes effect once the window system reports it. Without the wait a dialog
    // could open while no window is active, and the parent check would fail. It is repeated before
    // each row because the previous dialog took the activation away.
    QVERIFY(QTest::qWaitForWindowActive(&m_window));
}

void TestDialogs::messageBoxes_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("answer");
    QTest::addColumn<bool>("result");

    QTest::newRow("message") << u"message"_s << u"ok"_s << true;
    QTest::newRow("told: OK") << u"told"_s << u"ok"_s << true;
    QTest::newRow("told: Escape") << u"told"_s << u"escape"_s << true;
    QTest::newRow("information: Yes") << u"information"_s << u"yes"_s << true;
    QTest::newRow("information: Enter") << u"information"_s << u"enter"_s << true;
    QTest::newRow("information: No") << u"information"_s << u"no"_s << false;
    QTest::newRow("information: Cancel") << u"information"_s << u"cancel"_s << false;
    QTest::newRow("information: Escape") << u"information"_s << u"escape"_s << false;
    QTest::newRow("information: closed") << u"information"_s << u"close"_s << false;
    QTest::newRow("error: OK") << u"error"_s << u"ok"_s << true;
    QTest::newRow("error: Enter") << u"error"_s << u"enter"_s << true;
    QTest::newRow("error: Cancel") << u"error"_s << u"cancel"_s << false;
    QTest::newRow("error: Escape") << u"error"_s << u"escape"_s << false;
}

void TestDialogs::messageBoxes()
{
    QFETCH(QString, kind);
    QFETCH(QString, answer);
    QFETCH(bool, result);

    // Angle brackets must come out as they are, not as rich text.
    const QString text = u"Paket <b>mc</b> entfernen?"_s;
    Seen seen;
    answerMessageBox(seen, answer);
    // showMessage() and showInformation() return nothing, so this stays true for them and their
    // rows expect true whichever way the box was closed.
    bool answered = true;
    // Starts from what a plain message looks like: no icon, and OK as the only and default button.
    // The branches below change just the fields in which their kind differs.
    Seen expected{true,
                  u"Befehlstafel"_s,
                  text,
                  Qt::PlainText,
                  QMessageBox::NoIcon,
                  QMessageBox::Ok,
                  QMessageBox::Ok,
                  &m_window};
    if (kind == u"message"_s) {
        Befta::dialogs().showMessage(text);
    } else if (kind == u"told"_s) {
        Befta::dialogs().showInformation(text);
        expected.title = u"Information"_s;
        expected.icon = QMessageBox::Information;
    } else if (kind == u"information"_s) {
        answered = Befta::dialogs().askInformation(text);
        expected.title = u"Information"_s;
        expected.icon = QMessageBox::Information;
        expected.buttons = QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel;
        // Makes Enter count as Yes, which the "information: Enter" row relies on.
        expected.defaultButton = QMessageBox::Yes;
    } else {
        answered = Befta::dialogs().reportError(text);
        expected.icon = QMessageBox::Critical;
        expected.buttons = QMessageBox::Ok | QMessageBox::Cancel;
    }

    QVERIFY(seen.found);
    QCOMPARE(seen.title, expected.title);
    QCOMPARE(seen.text, expected.text);
    QCOMPARE(seen.textFormat, expected.textFormat);
    QCOMPARE(seen.icon, expected.icon);
    QCOMPARE(seen.buttons, expected.buttons);
    QCOMPARE(seen.defaultButton, expected.defaultButton);
    QCOMPARE(seen.parent, expected.parent);
    QCOMPARE(answered, result);
}

void TestDialogs::inputQuery_data()
{
    QTest::addColumn<QString>("typed"); // empty: Cancel
    QTest::addColumn<QVariant>("result");
    QTest::newRow("OK with a new text") << u"vim"_s << QVariant(u"vim"_s);
    // "=" means accepting the dialog without typing, so the start value mc has to come back.
    QTest::newRow("OK with the start value") << u"="_s << QVariant(u"mc"_s);
    // An invalid QVariant stands for no answer at all, which is different from an empty text.
    QTest::newRow("Cancel") << QString() << QVariant();
}

void TestDialogs::inputQuery()
{
    QFETCH(QString, typed);
    QFETCH(QVariant, result);

    Seen seen;
    QString value;
    QDialogButtonBox::StandardButtons buttons;
    // Capturing the locals by reference works because inputQuery() returns only after the dialog
    // has been answered.
    whenShown<QInputDialog>([&](QInputDialog *dialog) {
        seen.found = true;
        seen.title = dialog->windowTitle();
        seen.text = dialog->labelText();
        seen.parent = dialog->parentWidget();
        value = dialog->textValue();
        if (auto *box = dialog->findChild<QDialogButtonBox *>())
            buttons = box->standardButtons();
        if (typed.isEmpty()) {
            dialog->reject();
            return;
        }
        if (typed != u"="_s)
            dialog->setTextValue(typed);
        dialog->accept();
    });
    // The carriage return in the prompt has to arrive as a line feed in the label, as compared
    // below.
    const std::optional<QString> answer =
        Befta::dialogs().inputQuery(u"Paket"_s, u"Paketname:\rz.B. mc"_s, u"mc"_s);

    QVERIFY(seen.found);
    QCOMPARE(seen.title, u"Paket"_s);
    QCOMPARE(seen.text, u"Paketname:\nz.B. mc"_s);
    QCOMPARE(value, u"mc"_s);
    QCOMPARE(buttons, QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    QCOMPARE(seen.parent, &m_window);
    QCOMPARE(answer.has_value(), result.isValid());
    if (answer)
        QCOMPARE(*answer, result.toString());
}

QTEST_MAIN(TestDialogs)
#include "test_dialogs.moc"
