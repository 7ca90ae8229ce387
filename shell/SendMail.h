#pragma once

#include "platform/gui/FormBase.h"

struct MailMessage;
class QPushButton;
class QTextEdit;

// "Wyślij pocztę": one data file with the user's note to the technical support.
class TViewSendMail : public FormBase {
    Q_OBJECT
public:
    TViewSendMail(QWidget* owner, const QString& fileToSend);

    QString FileToSend;
    QTextEdit* RichEdit1 = nullptr;
    QPushButton* Button1 = nullptr;
    QPushButton* Button2 = nullptr;

    void Button1Click();
    void Button2Click();

    // The message for the note and the attachment (none when empty).
    static MailMessage supportMessage(const QString& note, const QString& attachment);
    // The file that goes: the given one, else the newest archive of the archive folder; empty
    // with found false when that folder exists but holds none.
    static QString attachmentFor(const QString& given, bool* found);

private:
    void buildUi();
};
