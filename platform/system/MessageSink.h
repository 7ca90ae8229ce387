#pragma once

#include <QString>

// Message boxes for code without windows. The GUI installs a sink that shows real boxes;
// tests install one that records every box and answers from a script.
enum class MsgButtons { Ok, OkCancel, YesNo, YesNoCancel };
enum class MsgIcon { None, Information, Warning, Error, Question };
enum class MsgAnswer { Ok, Cancel, Yes, No };

struct MessageRequest {
    QString text;
    QString caption;
    MsgButtons buttons = MsgButtons::Ok;
    MsgIcon icon = MsgIcon::Information;
};

class MessageSink {
public:
    virtual ~MessageSink() = default;
    virtual MsgAnswer show(const MessageRequest& request) = 0;
};

// Installs the sink (not owned); null restores the default, which writes the box to stderr
// and answers with the first button.
void installMessageSink(MessageSink* sink);
MessageSink* installedMessageSink();

// The answer of a box's first button (Yes or OK), given where nobody answers.
MsgAnswer firstButton(MsgButtons buttons);

// Shows a box through the installed sink; a call from another thread is carried out on the
// thread that installed the sink, and waits for the answer.
MsgAnswer showMessage(const QString& text, const QString& caption, MsgButtons buttons = MsgButtons::Ok,
                      MsgIcon icon = MsgIcon::Information);
