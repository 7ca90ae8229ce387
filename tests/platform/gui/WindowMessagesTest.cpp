#include "platform/gui/WindowMessages.h"
#include "tests/support/GuiTesting.h"

#include <QObject>

#include <gtest/gtest.h>

namespace {

class NameOwner : public QObject, public MessageReceiver {
public:
    int Perform(int message, int code, void* pointer) override
    {
        received.append({message, code});
        if (message == WM_USER + 7)
            return *static_cast<QString*>(pointer) == "Hałas" ? 1 : 0;
        return 0;
    }
    QList<QPair<int, int>> received;
};

} // namespace

TEST(WindowMessages, SentMessageIsAnsweredAtOnce)
{
    NameOwner owner;
    QString taken = "Hałas";
    QString free = "Pył";
    EXPECT_GT(sendMessage(&owner, WM_USER + 7, 0, &taken), 0);
    EXPECT_EQ(sendMessage(&owner, WM_USER + 7, 0, &free), 0);
    EXPECT_EQ(owner.received.size(), 2);
}

TEST(WindowMessages, TargetsThatTakeNoMessagesAnswerZero)
{
    QObject plain;
    EXPECT_EQ(sendMessage(&plain, WM_USER + 2, 1), 0);
    EXPECT_EQ(sendMessage(nullptr, WM_USER + 2, 1), 0);
}

TEST(WindowMessages, PostedMessageArrivesThroughTheEventLoop)
{
    NameOwner owner;
    postMessage(&owner, WM_USER + 10, 1);
    EXPECT_TRUE(owner.received.isEmpty());
    gui_testing::processEvents();
    ASSERT_EQ(owner.received.size(), 1);
    EXPECT_EQ(owner.received[0], qMakePair(WM_USER + 10, 1));
}

TEST(WindowMessages, PostedMessageToAWindowGoneMeanwhileIsDropped)
{
    auto* owner = new NameOwner;
    postMessage(owner, WM_USER + 10, 1);
    delete owner;
    gui_testing::processEvents();
    SUCCEED();
}
