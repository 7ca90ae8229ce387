/*
 * Takes the place of the installed message sink while it lives and puts the earlier one back at
 * the end, so overlapping recorders must be destroyed in reverse order of creation.
 */
#include "tests/support/RecordingMessageSink.h"

#include <QStringList>

RecordingMessageSink::RecordingMessageSink() : m_previous(installedMessageSink())
{
    installMessageSink(this);
}

RecordingMessageSink::~RecordingMessageSink()
{
    installMessageSink(m_previous);
}

// Replaces answers still waiting; the boxes recorded so far stay.
void RecordingMessageSink::script(const QList<MsgAnswer>& answers)
{
    m_answers = answers;
}

MsgAnswer RecordingMessageSink::show(const MessageRequest& request)
{
    m_boxes.append(request);
    if (!m_answers.isEmpty())
        return m_answers.takeFirst();
    return firstButton(request.buttons);
}

QStringList RecordingMessageSink::texts() const
{
    QStringList result;
    for (const MessageRequest& box : m_boxes)
        result.append(box.text);
    return result;
}

void RecordingMessageSink::clear()
{
    m_boxes.clear();
    m_answers.clear();
}
