#pragma once

class QObject;

// The private messages by which windows talk to the window that opened them: WM_USER+1 to
// WM_USER+19 with a code and a record pointer, a name or null.
constexpr int WM_USER = 0x0400;

class MessageReceiver {
public:
    virtual ~MessageReceiver() = default;
    // Answers the message synchronously; 0 when the receiver does not handle it.
    virtual int Perform(int message, int code, void* pointer) = 0;
};

// Delivers the message at once; 0 when the target is null or receives no messages.
int sendMessage(QObject* target, int message, int code = 0, void* pointer = nullptr);

// Queues the message through the event loop; it is dropped when the target is gone by then.
void postMessage(QObject* target, int message, int code = 0, void* pointer = nullptr);
