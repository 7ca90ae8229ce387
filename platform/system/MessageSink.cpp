#include "platform/system/MessageSink.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <QObject>
#include <QPointer>
#include <QThread>

#include <cstdio>
#include <mutex>

namespace {

// The installed sink and an object living in the thread that installed it, through which
// calls from other threads are delivered.
struct SinkSlot {
    std::mutex mutex;
    MessageSink* sink = nullptr;
    QPointer<QObject> context;
};

SinkSlot& sinkSlot()
{
    static SinkSlot slot;
    return slot;
}

const char* buttonsText(MsgButtons buttons)
{
    switch (buttons) {
    case MsgButtons::Ok: return "OK";
    case MsgButtons::OkCancel: return "OK/Anuluj";
    case MsgButtons::YesNo: return "Tak/Nie";
    case MsgButtons::YesNoCancel: return "Tak/Nie/Anuluj";
    }
    return "";
}

// Without a sink there is nobody to ask: the box goes to stderr so it is not lost.
MsgAnswer showOnStderr(const MessageRequest& request)
{
    static std::mutex stderrMutex;
    const std::lock_guard lock(stderrMutex);
    std::fprintf(stderr, "[%s] %s (%s)\n", request.caption.toUtf8().constData(), request.text.toUtf8().constData(),
                 buttonsText(request.buttons));
    return firstButton(request.buttons);
}

} // namespace

MsgAnswer firstButton(MsgButtons buttons)
{
    return buttons == MsgButtons::YesNo || buttons == MsgButtons::YesNoCancel ? MsgAnswer::Yes : MsgAnswer::Ok;
}

void installMessageSink(MessageSink* sink)
{
    SinkSlot& slot = sinkSlot();
    const std::lock_guard lock(slot.mutex);
    if (slot.context)
        slot.context->deleteLater();
    slot.sink = sink;
    slot.context = sink ? new QObject : nullptr;
}

MessageSink* installedMessageSink()
{
    SinkSlot& slot = sinkSlot();
    const std::lock_guard lock(slot.mutex);
    return slot.sink;
}

MsgAnswer showMessage(const QString& text, const QString& caption, MsgButtons buttons, MsgIcon icon)
{
    const MessageRequest request{text, caption, buttons, icon};
    MessageSink* sink = nullptr;
    QPointer<QObject> context;
    {
        SinkSlot& slot = sinkSlot();
        const std::lock_guard lock(slot.mutex);
        sink = slot.sink;
        context = slot.context;
    }
    if (!sink || !context)
        return showOnStderr(request);
    if (context->thread() == QThread::currentThread())
        return sink->show(request);
    // The owner thread answers through its event loop; this thread waits for the answer.
    MsgAnswer answer = firstButton(buttons);
    // The sink is looked up again there, in case it was replaced while the call waited.
    const bool delivered = QMetaObject::invokeMethod(
        context.data(),
        [&request] {
            MessageSink* current = installedMessageSink();
            return current ? current->show(request) : showOnStderr(request);
        },
        Qt::BlockingQueuedConnection, &answer);
    return delivered ? answer : showOnStderr(request);
}
