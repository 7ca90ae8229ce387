/*
 * Checks the typed messages that windows exchange, both at compile time and at run time. The
 * concepts and static_asserts prove which pairs of message and code compile and that Perform()
 * cannot be called from outside. The tests then use NameOwner to show that sendMessage() returns
 * the receiver's answer at once, while postMessage() waits for the event loop.
 */
#include "platform/gui/WindowMessages.h"

#include "platform/gui/FormBase.h"
#include "tests/support/GuiTesting.h"

#include <QObject>

#include <gtest/gtest.h>

namespace {

// Records each message with its code and answers NameCheck as the owner of the name "Hałas" would.
class NameOwner : public QObject, public MessageReceiver {
public:
    QList<QPair<int, int>> received;

protected:
    int Perform(int message, int code, void* pointer) override
    {
        received.append({message, code});
        // Only NameCheck reads the pointer; the other messages pass by without touching it and are
        // answered with 0.
        if (message == WindowMessage::NameCheck)
            return *proposedName(pointer) == "Hałas" ? 1 : 0;
        return 0;
    }
};

// Whether a code of type Code may go with the message, sent or posted.
template <auto message, class Code>
concept Sendable = requires(QObject* target, Code code)
{
    // A call that does not compile makes the concept false instead of stopping the build, so
    // forbidden pairs can be asserted too.
    sendMessage(target, message, code);
};
template <auto message, class Code>
concept Postable = requires(QObject* target, Code code)
{
    postMessage(target, message, code);
};

// A code goes only with its own message; a bare number or another message's code does not compile.
static_assert(Sendable<WindowMessage::HazardChanged, WindowMessage::HazardChangedCode>);
static_assert(!Sendable<WindowMessage::HazardChanged, WindowMessage::RunConversionCode>);
static_assert(!Sendable<WindowMessage::HazardChanged, WindowMessage::LimitValuesCode>);
static_assert(!Sendable<WindowMessage::HazardChanged, int>);
// NameCheck carries a pointer to the proposed name, as the test below sends it, and so accepts
// neither a number nor a code.
static_assert(!Sendable<WindowMessage::NameCheck, int>);
static_assert(!Sendable<WindowMessage::NameCheck, WindowMessage::HazardChangedCode>);
static_assert(Postable<WindowMessage::RunConversion, WindowMessage::RunConversionCode>);
static_assert(!Postable<WindowMessage::RunConversion, WindowMessage::TaskSavedCode>);
static_assert(!Postable<WindowMessage::RunConversion, int>);
static_assert(!Sendable<WindowMessage::CompanyChanged, int>);

// Nothing but the typed senders reaches a receiver's untyped end.
template <class Receiver>
concept TakesRawMessages = requires(Receiver* receiver)
{
    // Access counts as well: a protected Perform() makes this expression invalid here, outside the
    // classes. An override made public would turn the concept true and break the build.
    receiver->Perform(0, 0, nullptr);
};
static_assert(!TakesRawMessages<MessageReceiver>);
static_assert(!TakesRawMessages<FormBase>);
static_assert(!TakesRawMessages<NameOwner>);

} // namespace

TEST(WindowMessages, SentMessageIsAnsweredAtOnce)
{
    NameOwner owner;
    QString taken = "Hałas";
    QString free = "Pył";
    EXPECT_GT(sendMessage(&owner, WindowMessage::NameCheck, &taken), 0);
    EXPECT_EQ(sendMessage(&owner, WindowMessage::NameCheck, &free), 0);
    EXPECT_EQ(owner.received.size(), 2);
}

TEST(WindowMessages, TargetsThatTakeNoMessagesAnswerZero)
{
    // A QObject that is not a MessageReceiver; like a null target, it gives 0 and no error.
    QObject plain;
    EXPECT_EQ(sendMessage(&plain, WindowMessage::HazardChanged, WindowMessage::HazardEdited), 0);
    EXPECT_EQ(sendMessage(nullptr, WindowMessage::HazardChanged, WindowMessage::HazardEdited), 0);
}

TEST(WindowMessages, PostedMessageArrivesThroughTheEventLoop)
{
    NameOwner owner;
    postMessage(&owner, WindowMessage::RunConversion, WindowMessage::ConvertNow);
    // Still empty, because posting only queues the message; it is delivered by processEvents()
    // below.
    EXPECT_TRUE(owner.received.isEmpty());
    gui_testing::processEvents();
    ASSERT_EQ(owner.received.size(), 1);
    EXPECT_EQ(owner.received[0], qMakePair(int(WindowMessage::RunConversion), int(WindowMessage::ConvertNow)));
}

TEST(WindowMessages, PostedMessageToAWindowGoneMeanwhileIsDropped)
{
    auto* owner = new NameOwner;
    postMessage(owner, WindowMessage::RunConversion, WindowMessage::ConvertNow);
    // The receiver goes while its message is still queued. Delivery to the dead object would crash
    // in processEvents(), so reaching the end is the whole check.
    delete owner;
    gui_testing::processEvents();
    SUCCEED();
}
