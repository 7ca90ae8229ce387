#pragma once

#include "platform/gui/MessageBoxes.h"

#include <QList>
#include <QObject>
#include <QString>

#include <functional>
#include <memory>

class QAbstractButton;
class QWidget;

// Helpers for driving windows offscreen in tests.
namespace gui_testing {

// The descendant of root with that object name (every control carries its member name);
// the test fails when there is none.
QObject* findChildNamed(QObject* root, const QString& name);

template <class T>
T* child(QObject* root, const QString& name)
{
    return qobject_cast<T*>(findChildNamed(root, name));
}

// Shows the window and lets it be laid out and exposed.
void showWindow(QWidget* window);
// Runs pending events, posted messages and deferred deletions included.
void processEvents();

// Clicks the button as a user would: the test fails when it is hidden or disabled.
void click(QAbstractButton* button);
void click(QObject* root, const QString& buttonName);

// Types the text into the widget with one key press and release per character, each carrying its
// text, so Polish letters arrive as typed (QTest::keyClicks cannot send them).
void typeText(QWidget* target, const QString& text);
void pressKey(QWidget* target, int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier);
// As typeText, each "." typed with the keypad's decimal key, which gives "." on a Polish layout too.
void typeWithKeypadPoint(QWidget* target, const QString& text);

// How a number is typed into an edit and what the edit then shows on a Polish desktop: "." and
// the keypad's key are the decimal separator as "," is.
struct TypedNumber {
    QString typed;
    bool keypad; // its "." by the keypad's decimal key
    QString shown;
};
extern const TypedNumber typedNumbers[4];
// Types the case over the whole text of the edit.
void typeNumber(QWidget* edit, const TypedNumber& number);

// Runs the action on the next modal window once it is shown (a dialog started with ShowModal or
// exec); the test fails when none comes up, and when the modal is still open after the action,
// which then closes it, so a failed step never leaves the test waiting.
void whenModalShown(std::function<void(QWidget* modal)> action);

// Saves a picture of the widget as a PNG file; answers the path written.
QString saveScreenshot(QWidget* widget, const QString& path);

// Fails the test on every box with its caption and text and answers as the box's close button
// would. The test program installs one, so no box opens unanswered and no test waits on one.
class UnscriptedBoxesFail : public MessageResponder {
public:
    MsgAnswer answer(const MessageRequest& request) override;
};

// Answers message boxes from a script and records every box, from windows and from code without
// windows alike. A box the script does not expect next fails the test with its caption and text;
// an expected box that never came fails it when the responder is destroyed. (RecordingMessageSink
// is for code without windows whose boxes a test reads afterwards.)
class BoxResponder : public MessageResponder {
public:
    BoxResponder();
    ~BoxResponder() override;
    BoxResponder(const BoxResponder&) = delete;
    BoxResponder& operator=(const BoxResponder&) = delete;

    // The next box must show this text (and caption, when one is given); it is answered so.
    void expect(const QString& text, MsgAnswer answer = MsgAnswer::Ok, const QString& caption = QString());

    MsgAnswer answer(const MessageRequest& request) override;

    const QList<MessageRequest>& boxes() const { return m_boxes; }
    QStringList texts() const;
    // True when every expected box has come.
    bool satisfied() const { return m_script.isEmpty(); }

private:
    struct Expected {
        QString text;
        QString caption;
        MsgAnswer answer;
    };

    QList<Expected> m_script;
    QList<MessageRequest> m_boxes;
    MessageResponder* m_previousResponder = nullptr;
    MessageSink* m_previousSink = nullptr;
    std::unique_ptr<GuiMessageSink> m_sink;
};

} // namespace gui_testing
