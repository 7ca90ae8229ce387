/*
 * Turns a body, subject, address and optional attachment into one message, hands it to sendMail
 * and tells the user in a box which outcome came back.
 */
#include "data/RiskStore.h"

#include "platform/system/Mail.h"
#include "platform/system/MessageSink.h"

#include <QFileInfo>

void TRiskStore::SendMail(const QString& body, const QString& subject, const QString& address,
                          const QString& attachment)
{
    // An empty address, body or subject ends the call here, and no box is shown.
    if (address.isEmpty() || body.isEmpty() || subject.isEmpty())
        return;
    MailMessage message;
    message.recipients = {address};
    message.recipientName = AliasName;
    message.subject = subject;
    message.body = body;
    // A path that does not name an existing file is dropped silently, and the message goes out
    // with no attachment.
    if (!attachment.isEmpty() && QFileInfo(attachment).isFile())
        message.attachments = {attachment};
    const MailResult result = sendMail(message);
    QString text;
    switch (result.outcome) {
    case MailOutcome::HandedOver: text = "'" + subject + "' wysłano pomyślnie."; break;
    case MailOutcome::SavedAsFile:
        // Without a mail program the message waits as a file the user can send himself.
        text = "'" + subject + "' nie wysłano.\nWiadomość zapisano w pliku " + result.file;
        break;
    case MailOutcome::Failed: text = "'" + subject + "' nie wysłano."; break;
    }
    showMessage(text, "Informacja", MsgButtons::Ok, MsgIcon::Information);
}
