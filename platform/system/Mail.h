#pragma once

#include <QString>
#include <QStringList>

// Mail hand-off in place of the system's simple mail interface: the message goes to the
// desktop's mail composer; where there is none it is written as an .eml file into the program
// folder, which any mail program opens as a draft. Nothing here sends mail by itself.

struct MailMessage {
    QStringList recipients; // addresses, with or without the "SMTP:" prefix
    QString subject;
    QString body;
    QStringList attachments; // full paths; missing files are left out
    QString recipientName;   // display name shown with the addresses in a saved draft
};

// Something that hands a message over to a mail program.
class MailTransport {
public:
    virtual ~MailTransport() = default;
    virtual bool isAvailable() const = 0;
    // True only when the mail program took the message; else false with the reason.
    virtual bool handOver(const MailMessage& message, QString& error) = 0;
};

enum class MailOutcome {
    HandedOver,  // the mail composer has it
    SavedAsFile, // written as an .eml file, see MailResult::file
    Failed,      // neither: see MailResult::error
};

struct MailResult {
    MailOutcome outcome = MailOutcome::Failed;
    QString file;  // the .eml file when saved
    QString error; // why the composer or the file did not take it
};

// Hands the message over, or saves it as a file when that is not possible.
MailResult sendMail(const MailMessage& message);

// The address without its "SMTP:" prefix.
QString plainAddress(const QString& recipient);

// The message as an RFC 5322 draft (MIME, UTF-8, attachments in base64).
QByteArray mailAsEml(const MailMessage& message);

// Replaces the desktop's composer (xdg-email) for tests; null restores it. Not owned.
void installMailTransport(MailTransport* transport);
