/*
 * Drives widgets by sending them events directly and answers the message boxes they raise,
 * reporting problems as GoogleTest failures that do not stop the running test. Typing is built
 * from single key events, and clicks can go through a lookup by object name. A modal window blocks
 * its caller, so its action is queued on a timer beforehand and runs inside the modal's own event
 * loop. BoxResponder replaces the installed responder and sink while it lives and checks boxes
 * against a script in order.
 */
#include "tests/support/GuiTesting.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPixmap>
#include <QPointer>
#include <QTest>
#include <QTimer>
#include <QWidget>

#include <gtest/gtest.h>

namespace gui_testing {

namespace {

std::string describe(const MessageRequest& request)
{
    return ("[" + request.caption + "] " + request.text).toStdString();
}

MsgAnswer failUnexpected(const MessageRequest& request, const std::string& expected = {})
{
    ADD_FAILURE() << "Unexpected message box " << describe(request) << expected;
    return escapeAnswer(request.buttons);
}

// Qt's key codes for ASCII letters, digits and the space equal the upper-case character, so 'a'
// gives 0x41, Qt::Key_A. For other characters the event's text alone says what was typed.
int keyFor(QChar ch)
{
    const QChar upper = ch.toUpper();
    if (upper.unicode() < 128 && (upper.isLetterOrNumber() || upper == QLatin1Char(' ')))
        return upper.unicode();
    return Qt::Key_unknown;
}

void sendKey(QWidget* target, int key, Qt::KeyboardModifiers modifiers, const QString& text)
{
    QKeyEvent press(QEvent::KeyPress, key, modifiers, text);
    QApplication::sendEvent(target, &press);
    QKeyEvent release(QEvent::KeyRelease, key, modifiers, text);
    QApplication::sendEvent(target, &release);
}

} // namespace

QObject* findChildNamed(QObject* root, const QString& name)
{
    if (!root) {
        ADD_FAILURE() << "No window to look for " << name.toStdString() << " in";
        return nullptr;
    }
    QObject* found = root->findChild<QObject*>(name);
    if (!found)
        ADD_FAILURE() << "No control named " << name.toStdString() << " in " << root->objectName().toStdString();
    return found;
}

void showWindow(QWidget* window)
{
    window->show();
    // Exposure belongs to top-level windows, so a child widget is waited for through its window().
    if (!QTest::qWaitForWindowExposed(window->window()))
        ADD_FAILURE() << "Window " << window->objectName().toStdString() << " was not shown";
    processEvents();
}

void processEvents()
{
    QApplication::sendPostedEvents();
    // Naming the event type lets objects given to deleteLater at this loop level go now; the plain
    // call above leaves them waiting.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QApplication::processEvents();
}

void click(QAbstractButton* button)
{
    if (!button) {
        ADD_FAILURE() << "No button to click";
        return;
    }
    // QAbstractButton::click() works on a hidden button and silently does nothing on a disabled
    // one, so both are checked first.
    if (!button->isVisible() || !button->isEnabled()) {
        ADD_FAILURE() << "Button " << button->objectName().toStdString() << " cannot be clicked (hidden or disabled)";
        return;
    }
    button->click();
}

void click(QObject* root, const QString& buttonName)
{
    QObject* found = findChildNamed(root, buttonName);
    // The lookup has already reported the failure.
    if (!found)
        return;
    auto* button = qobject_cast<QAbstractButton*>(found);
    if (!button) {
        ADD_FAILURE() << buttonName.toStdString() << " is not a button";
        return;
    }
    click(button);
}

void typeText(QWidget* target, const QString& text)
{
    for (const QChar ch : text)
        sendKey(target, keyFor(ch), Qt::NoModifier, QString(ch));
}

void pressKey(QWidget* target, int key, Qt::KeyboardModifiers modifiers)
{
    sendKey(target, key, modifiers, QString());
}

void typeWithKeypadPoint(QWidget* target, const QString& text)
{
    for (const QChar ch : text) {
        if (ch == u'.')
            sendKey(target, Qt::Key_Period, Qt::KeypadModifier, QStringLiteral("."));
        else
            sendKey(target, keyFor(ch), Qt::NoModifier, QString(ch));
    }
}

// The last case expects a second separator to be dropped: 7.2.5 shows as 7,25.
const TypedNumber typedNumbers[4] = {
    {"0.5", false, "0,5"}, {"62.5", true, "62,5"}, {"1,25", false, "1,25"}, {"7.2.5", false, "7,25"}};

void typeNumber(QWidget* edit, const TypedNumber& number)
{
    // Typed over the whole text, as an edit that never stays empty is retyped.
    if (auto* line = qobject_cast<QLineEdit*>(edit))
        line->selectAll();
    if (number.keypad)
        typeWithKeypadPoint(edit, number.typed);
    else
        typeText(edit, number.typed);
}

namespace {

// Closes the modal as its close box would, and forces it shut when its close query refuses.
void closeModal(QWidget* modal)
{
    // Closing may delete the window, so the guarded pointer is asked before each further step.
    QPointer<QWidget> open = modal;
    if (auto* dialog = qobject_cast<QDialog*>(modal)) {
        dialog->reject();
        // reject() is virtual and may refuse; the qualified call to QDialog::done passes over
        // overrides and ends exec().
        if (open && open->isVisible())
            dialog->QDialog::done(QDialog::Rejected);
    } else {
        modal->close();
    }
    // Last resort for a window whose close event was ignored: hiding it ends its modality.
    if (open && open->isVisible())
        open->hide();
}

void runOnModal(const std::function<void(QWidget*)>& action, QWidget* modal)
{
    QPointer<QWidget> open = modal;
    action(modal);
    // Queued steps of the action may close it; deletions wait for their own loop level.
    QApplication::sendPostedEvents();
    QApplication::processEvents();
    if (!open || !open->isVisible())
        return;
    ADD_FAILURE() << "Modal window " << open->objectName().toStdString() << " [" << open->windowTitle().toStdString()
                  << "] was still open after the test's action; closed";
    closeModal(open);
}

// Looks for a modal and, finding none, tries again in 10 ms. Starting from 200 attempts that is
// about two seconds before the test fails.
void tryModal(std::function<void(QWidget*)> action, int attemptsLeft)
{
    if (QWidget* modal = QApplication::activeModalWidget()) {
        runOnModal(action, modal);
        return;
    }
    if (attemptsLeft == 0) {
        ADD_FAILURE() << "No modal window was shown";
        return;
    }
    QTimer::singleShot(10, [action = std::move(action), attemptsLeft] { tryModal(action, attemptsLeft - 1); });
}

} // namespace

// Call it before the code that opens the modal, since that code may not return until the modal
// closes. The zero timer lets this call return first.
void whenModalShown(std::function<void(QWidget*)> action)
{
    QTimer::singleShot(0, [action = std::move(action)] { tryModal(action, 200); });
}

QString saveScreenshot(QWidget* widget, const QString& path)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    if (!widget->grab().save(path, "PNG"))
        ADD_FAILURE() << "Could not write " << path.toStdString();
    // The path comes back even when saving failed; the failure is only reported.
    return path;
}

MsgAnswer UnscriptedBoxesFail::answer(const MessageRequest& request)
{
    return failUnexpected(request);
}

// The previous pair is read before this object installs itself, so the destructor can put it back.
BoxResponder::BoxResponder()
    : m_previousResponder(installedMessageResponder()),
      m_previousSink(installedMessageSink()),
      m_sink(std::make_unique<GuiMessageSink>())
{
    installMessageResponder(this);
    installMessageSink(m_sink.get());
}

// The old sink is restored before the member m_sink is destroyed, so no dangling pointer stays
// installed. Nested responders must end in reverse order of creation.
BoxResponder::~BoxResponder()
{
    installMessageSink(m_previousSink);
    installMessageResponder(m_previousResponder);
    for (const Expected& missing : m_script)
        ADD_FAILURE() << "Expected message box never shown: [" << missing.caption.toStdString() << "] "
                      << missing.text.toStdString();
}

// A null caption, the default, accepts any caption; an empty but non-null one requires the box's
// caption to be empty.
void BoxResponder::expect(const QString& text, MsgAnswer answer, const QString& caption)
{
    m_script.append({text, caption, answer});
}

MsgAnswer BoxResponder::answer(const MessageRequest& request)
{
    m_boxes.append(request);
    if (m_script.isEmpty())
        return failUnexpected(request);
    // The entry is used up even when it does not match, so the next box is compared with the
    // following entry.
    const Expected next = m_script.takeFirst();
    if (next.text != request.text || (!next.caption.isNull() && next.caption != request.caption))
        return failUnexpected(request, "; expected [" + next.caption.toStdString() + "] " + next.text.toStdString());
    return next.answer;
}

QStringList BoxResponder::texts() const
{
    QStringList result;
    for (const MessageRequest& box : m_boxes)
        result.append(box.text);
    return result;
}

} // namespace gui_testing
