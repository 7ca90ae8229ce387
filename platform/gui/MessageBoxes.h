#pragma once

#include "platform/system/MessageSink.h"

#include <QString>

class QUrl;
class QWidget;

// The answer a box gives when it is closed without a button: Cancel, else No, else OK.
MsgAnswer escapeAnswer(MsgButtons buttons);

// The message boxes of every window. Texts and captions are passed exactly as the windows
// give them; the buttons read "OK", "Tak", "Nie", "Anuluj".
MsgAnswer messageBox(const QString& text, const QString& caption, MsgButtons buttons = MsgButtons::Ok,
                     MsgIcon icon = MsgIcon::Information, QWidget* parent = nullptr);

// Shorthands for the boxes the windows show most.
void informationBox(const QString& text, const QString& caption = QStringLiteral("Informacja"),
                    QWidget* parent = nullptr);
void errorBox(const QString& text, const QString& caption = QStringLiteral("Błąd"), QWidget* parent = nullptr);
// "Błąd zapisu do bazy!": a table that did not open for writing or did not take the write.
void writeErrorBox(QWidget* parent = nullptr, const QString& caption = QStringLiteral("Błąd"));
// True when the user answered "Tak".
bool askYesNo(const QString& text, const QString& caption, MsgIcon icon = MsgIcon::Question, QWidget* parent = nullptr);
MsgAnswer askYesNoCancel(const QString& text, const QString& caption, MsgIcon icon = MsgIcon::Question,
                         QWidget* parent = nullptr);

// Opens a document or an address with the desktop; when the desktop cannot, a box says so.
// Both answer whether it opened.
bool openDocumentOrTell(const QString& path, QWidget* parent = nullptr);
bool openUrlOrTell(const QUrl& url, QWidget* parent = nullptr);

// Answers boxes in place of the user; tests install one. While one is installed no box is shown.
class MessageResponder {
public:
    virtual ~MessageResponder() = default;
    virtual MsgAnswer answer(const MessageRequest& request) = 0;
};

// Installs the responder (not owned); null brings the real boxes back.
void installMessageResponder(MessageResponder* responder);
MessageResponder* installedMessageResponder();

// The message sink of the windowed programs: boxes asked for by code without windows are shown
// through messageBox, so a test responder sees them too.
class GuiMessageSink : public MessageSink {
public:
    MsgAnswer show(const MessageRequest& request) override;
};
