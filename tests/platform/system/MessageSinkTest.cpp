/*
 * Checks that showMessage passes its box to the installed sink and returns the sink's answer, or
 * the first button's answer when there is no sink. RecordingMessageSink keeps the boxes and
 * replies from a script. The last test calls from a worker thread and expects the sink to be asked
 * on the thread that owns it.
 */
#include "platform/system/MessageSink.h"
#include "tests/support/QtPrinters.h"
#include "tests/support/RecordingMessageSink.h"

#include <QEventLoop>
#include <QThread>
#include <gtest/gtest.h>

#include <atomic>

TEST(MessageSink, RecordsBoxesAndAnswersFromTheScript)
{
    RecordingMessageSink sink;
    sink.script({MsgAnswer::No, MsgAnswer::Cancel});

    EXPECT_EQ(showMessage("Czy usunąć?", "Uwaga", MsgButtons::YesNo, MsgIcon::Question), MsgAnswer::No);
    EXPECT_EQ(showMessage("Zapisać?", "Uwaga", MsgButtons::YesNoCancel, MsgIcon::Warning), MsgAnswer::Cancel);
    // The script is used up: the first button answers.
    EXPECT_EQ(showMessage("Jeszcze raz?", "Uwaga", MsgButtons::YesNo), MsgAnswer::Yes);

    ASSERT_EQ(sink.boxes().size(), 3);
    EXPECT_EQ(sink.boxes()[0].caption, "Uwaga");
    EXPECT_EQ(sink.boxes()[0].icon, MsgIcon::Question);
    EXPECT_EQ(sink.boxes()[1].buttons, MsgButtons::YesNoCancel);
    EXPECT_EQ(sink.texts(), QStringList({"Czy usunąć?", "Zapisać?", "Jeszcze raz?"}));
}

TEST(MessageSink, WithoutASinkTheFirstButtonAnswers)
{
    // A sink left installed by another test would answer instead, so its absence is asserted
    // first.
    ASSERT_EQ(installedMessageSink(), nullptr);
    EXPECT_EQ(showMessage("Tekst", "Informacja"), MsgAnswer::Ok);
    EXPECT_EQ(showMessage("Tekst", "Pytanie", MsgButtons::YesNoCancel), MsgAnswer::Yes);
}

TEST(MessageSink, RecordingSinkRestoresThePreviousOne)
{
    RecordingMessageSink outer;
    {
        // The inner sink must hand back to the outer one when its block ends, which is what lets
        // sinks be nested.
        RecordingMessageSink inner;
        EXPECT_EQ(installedMessageSink(), &inner);
    }
    EXPECT_EQ(installedMessageSink(), &outer);
}

// A sink that notes on which thread it was asked.
class ThreadNotingSink : public RecordingMessageSink {
public:
    MsgAnswer show(const MessageRequest& request) override
    {
        askedOn = QThread::currentThread();
        return RecordingMessageSink::show(request);
    }
    // Atomic, because a call that was not passed on would write it from the worker thread.
    std::atomic<QThread*> askedOn = nullptr;
};

TEST(MessageSink, CallFromAnotherThreadIsAnsweredOnTheOwnerThread)
{
    ThreadNotingSink sink;
    sink.script({MsgAnswer::No});
    std::atomic<MsgAnswer> answer = MsgAnswer::Ok;

    QEventLoop loop;
    QThread* worker = QThread::create([&] { answer = showMessage("Z wątku", "Informacja", MsgButtons::YesNo); });
    QObject::connect(worker, &QThread::finished, &loop, &QEventLoop::quit);
    worker->start();
    // The owner thread must run its event loop to answer the worker. Calling wait() straight away
    // would block the very thread the worker is waiting for.
    loop.exec();
    worker->wait();
    delete worker;

    EXPECT_EQ(answer.load(), MsgAnswer::No);
    EXPECT_EQ(sink.askedOn.load(), QThread::currentThread());
    EXPECT_EQ(sink.texts(), QStringList({"Z wątku"}));
}
