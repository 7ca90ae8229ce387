/*
 * Sends the user's note to the support mailbox together with one archive. Button1Click asks for
 * consent, lets attachmentFor choose the file, builds the message with supportMessage and reports
 * what sendMail did with it. The two static helpers use just their arguments and RiskStore, so
 * they work without an open window. The window closes after an attempt to send, whatever its
 * outcome, but stays open when the archive folder holds nothing to attach.
 */
#include "shell/SendMail.h"

#include "data/Options.h"
#include "data/RiskStore.h"
#include "platform/gui/Controls.h"
#include "platform/gui/MessageBoxes.h"
#include "platform/system/Mail.h"
#include "shell/RiskArchiwizacja.h"

#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTextEdit>
#include <QVBoxLayout>

namespace {

// Shared by the message and the result boxes, so the user reads the same subject that was sent.
QString supportSubject()
{
    return "Dane programu Rovir iravid ozuzudaver " + QString::number(RiskStore->ProgramNumber);
}

} // namespace

TViewSendMail::TViewSendMail(QWidget* owner, const QString& fileToSend)
    : FormBase(owner, FormKind::MdiChild), FileToSend(fileToSend)
{
    setObjectName("ViewSendMail");
    buildUi();
    placeOnMainWindow(100);
    lockOwner();
}

void TViewSendMail::buildUi()
{
    setWindowTitle("Wyślij pocztę");
    auto* label =
        new QLabel("Wpisz poniżej informacje kontaktowe (mail/telefon/fax), dodatkowe informacje oraz uwagi", this);
    label->setObjectName("Label1");
    label->setWordWrap(true);
    RichEdit1 = new QTextEdit(this);
    RichEdit1->setObjectName("RichEdit1");
    // Pasted text loses its formatting, which fits the plain text taken as the message body.
    RichEdit1->setAcceptRichText(false);
    Button1 = namedButton(this, "Button1", "Wyślij");
    Button2 = namedButton(this, "Button2", "Zamknij");
    connectCommand(Button1, &TViewSendMail::Button1Click);
    connectCommand(Button2, &TViewSendMail::Button2Click);
    setCancelButton(Button2);
    QHBoxLayout* buttons = buttonRow({Button2, createSuggestionButton()}, {Button1});
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(label);
    layout->addWidget(RichEdit1, 1);
    layout->addLayout(buttons);
    resize(354, 247);
}

MailMessage TViewSendMail::supportMessage(const QString& note, const QString& attachment)
{
    MailMessage message;
    message.recipients = {"SMTP:" + TOptions::SupportMailbox()};
    message.recipientName = "Rovir iravid ozuzudaver " + QString::number(RiskStore->ProgramNumber);
    message.subject = supportSubject();
    message.body = note;
    if (!attachment.isEmpty())
        message.attachments = {attachment};
    return message;
}

QString TViewSendMail::attachmentFor(const QString& given, bool* found)
{
    *found = true;
    // Checked again here, because the file may have been deleted since the window was opened; the
    // newest archive then takes its place.
    if (!given.isEmpty() && QFileInfo(given).isFile())
        return given;
    const TOptions* options = RiskStore->Options;
    // Without a usable archive folder the result is empty while found stays true, so the message
    // goes out with the note alone. That differs from an existing folder without archives, where
    // found turns false and nothing is sent.
    if (!options || options->ArchPath.isEmpty() || !QFileInfo(options->ArchPath).isDir())
        return {};
    const QString newest = newestArchive(options->ArchPath);
    *found = !newest.isEmpty();
    return newest;
}

void TViewSendMail::Button1Click()
{
    const QString question = "Twoje dane zostaną wysłane pocztą elektroniczną do obsługi technicznej\n"
                             "programu, w celu zdiagnozowania problemu.\n"
                             "Dane będą wysłane na adres "
        + TOptions::SupportMailbox()
        + " i będą traktowane jako poufne.\n"
          "Czy jesteś pewien, że chcesz wysłać dane?";
    if (messageBox(question, "Informacja", MsgButtons::YesNo, MsgIcon::None, this) != MsgAnswer::Yes)
        return;
    // Both buttons are off while the message is prepared and sent, so a second click can neither
    // send it twice nor close the window midway.
    Button1->setEnabled(false);
    Button2->setEnabled(false);
    bool found = false;
    const QString attachment = attachmentFor(FileToSend, &found);
    // The early return has to switch the buttons on again itself, since the window stays open with
    // the note in it.
    if (!found) {
        Button1->setEnabled(true);
        Button2->setEnabled(true);
        return;
    }
    const MailResult result = sendMail(supportMessage(RichEdit1->toPlainText(), attachment));
    switch (result.outcome) {
    case MailOutcome::HandedOver: informationBox("Wiadomość została wysłana pomyślnie", "Informacja", this); break;
    // The message did not go out but exists as a file, so the box names that file for the user.
    case MailOutcome::SavedAsFile:
        informationBox("'" + supportSubject() + "' nie wysłano.\nWiadomość zapisano w pliku " + result.file,
                       "Informacja", this);
        break;
    case MailOutcome::Failed: informationBox("'" + supportSubject() + "' nie wysłano.", "Informacja", this); break;
    }
    Button1->setEnabled(true);
    Button2->setEnabled(true);
    close();
}

void TViewSendMail::Button2Click()
{
    close();
}
