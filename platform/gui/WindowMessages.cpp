#include "platform/gui/WindowMessages.h"

#include <QMetaObject>
#include <QObject>

int MessageWire::send(QObject* target, int message, int code, void* pointer)
{
    auto* receiver = dynamic_cast<MessageReceiver*>(target);
    return receiver ? receiver->Perform(message, code, pointer) : 0;
}

void MessageWire::post(QObject* target, int message, int code, void* pointer)
{
    if (!target)
        return;
    // The target is the context of the queued call, so a target destroyed meanwhile gets nothing.
    QMetaObject::invokeMethod(
        target, [target, message, code, pointer] { send(target, message, code, pointer); }, Qt::QueuedConnection);
}
