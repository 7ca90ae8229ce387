#pragma once

#include "platform/system/MessageSink.h"

#include <QList>
#include <QStringList>

// A sink for tests: records every box and answers from a script; once the script is used up
// it answers with the box's first button. Installs itself for its lifetime.
// Use it where code without windows shows boxes the test reads afterwards; in window tests use
// gui_testing::BoxResponder, which expects each box in turn and fails the test on any other.
class RecordingMessageSink : public MessageSink {
public:
    RecordingMessageSink();
    ~RecordingMessageSink() override;
    RecordingMessageSink(const RecordingMessageSink&) = delete;
    RecordingMessageSink& operator=(const RecordingMessageSink&) = delete;

    // Answers for the next boxes, in order.
    void script(const QList<MsgAnswer>& answers);
    MsgAnswer show(const MessageRequest& request) override;

    const QList<MessageRequest>& boxes() const { return m_boxes; }
    // The texts of the boxes shown so far.
    QStringList texts() const;
    void clear();

private:
    MessageSink* m_previous = nullptr;
    QList<MsgAnswer> m_answers;
    QList<MessageRequest> m_boxes;
};
