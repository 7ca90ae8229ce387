/*
 * Shows message boxes with Polish button captions and turns the button pressed into a MsgAnswer.
 * The shorthands and GuiMessageSink go through messageBox, which asks the installed responder
 * first and builds a QMessageBox only when there is none. The functions that open documents and
 * addresses try the desktop first and report a failure through the same path.
 */
#include "platform/gui/MessageBoxes.h"

#include "platform/system/Desktop.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QUrl>

#include <utility>
#include <vector>

namespace {

// Not owned, so a responder must be uninstalled before it is destroyed, or the next box would call
// a dead object.
MessageResponder* currentResponder = nullptr;

QMessageBox::Icon boxIcon(MsgIcon icon)
{
    switch (icon) {
    case MsgIcon::None: return QMessageBox::NoIcon;
    case MsgIcon::Information: return QMessageBox::Information;
    case MsgIcon::Warning: return QMessageBox::Warning;
    case MsgIcon::Error: return QMessageBox::Critical;
    case MsgIcon::Question: return QMessageBox::Question;
    }
    return QMessageBox::NoIcon;
}

// Ties a Qt button to the answer it stands for and its UTF-8 caption.
struct BoxButton {
    QMessageBox::StandardButton button;
    MsgAnswer answer;
    const char* text;
};

// The order of the list matters: showRealBox makes its first entry the default button, so
// YesNoCancel defaults to "Tak".
std::vector<BoxButton> boxButtons(MsgButtons buttons)
{
    const BoxButton ok{QMessageBox::Ok, MsgAnswer::Ok, "OK"};
    const BoxButton cancel{QMessageBox::Cancel, MsgAnswer::Cancel, "Anuluj"};
    const BoxButton yes{QMessageBox::Yes, MsgAnswer::Yes, "Tak"};
    const BoxButton no{QMessageBox::No, MsgAnswer::No, "Nie"};
    switch (buttons) {
    case MsgButtons::Ok: return {ok};
    case MsgButtons::OkCancel: return {ok, cancel};
    case MsgButtons::YesNo: return {yes, no};
    case MsgButtons::YesNoCancel: return {yes, no, cancel};
    }
    return {ok};
}

MsgAnswer showRealBox(const MessageRequest& request, QWidget* parent)
{
    // Without a parent the box attaches to the active window, which may itself be null.
    QMessageBox box(boxIcon(request.icon), request.caption, request.text, QMessageBox::NoButton,
                    parent ? parent : QApplication::activeWindow());
    // Plain text keeps a message that contains markup characters, such as a file name with "<",
    // from being rendered as rich text.
    box.setTextFormat(Qt::PlainText);
    const std::vector<BoxButton> choices = boxButtons(request.buttons);
    // Adding standard buttons keeps their Qt roles and lets the click be identified below; only
    // the caption is replaced.
    for (const BoxButton& choice : choices)
        box.addButton(choice.button)->setText(QString::fromUtf8(choice.text));
    // Like the system boxes, the first button is the default one.
    box.setDefaultButton(choices.front().button);
    box.exec();
    // When no listed button was clicked, nothing in the loop matches and the escape answer is
    // returned.
    const auto clicked = box.standardButton(box.clickedButton());
    for (const BoxButton& choice : choices) {
        if (choice.button == clicked)
            return choice.answer;
    }
    return escapeAnswer(request.buttons);
}

} // namespace

MsgAnswer escapeAnswer(MsgButtons buttons)
{
    switch (buttons) {
    case MsgButtons::Ok: return MsgAnswer::Ok;
    case MsgButtons::YesNo: return MsgAnswer::No;
    case MsgButtons::OkCancel:
    case MsgButtons::YesNoCancel: return MsgAnswer::Cancel;
    }
    return MsgAnswer::Ok;
}

MsgAnswer messageBox(const QString& text, const QString& caption, MsgButtons buttons, MsgIcon icon, QWidget* parent)
{
    const MessageRequest request{text, caption, buttons, icon};
    // The responder gets the request alone; the parent window is not part of it.
    if (currentResponder)
        return currentResponder->answer(request);
    return showRealBox(request, parent);
}

void informationBox(const QString& text, const QString& caption, QWidget* parent)
{
    messageBox(text, caption, MsgButtons::Ok, MsgIcon::Information, parent);
}

void errorBox(const QString& text, const QString& caption, QWidget* parent)
{
    messageBox(text, caption, MsgButtons::Ok, MsgIcon::Error, parent);
}

void writeErrorBox(QWidget* parent, const QString& caption)
{
    errorBox(QStringLiteral("Błąd zapisu do bazy!"), caption, parent);
}

bool askYesNo(const QString& text, const QString& caption, MsgIcon icon, QWidget* parent)
{
    // Closing a Yes/No box counts as No, so it gives false here.
    return messageBox(text, caption, MsgButtons::YesNo, icon, parent) == MsgAnswer::Yes;
}

MsgAnswer askYesNoCancel(const QString& text, const QString& caption, MsgIcon icon, QWidget* parent)
{
    return messageBox(text, caption, MsgButtons::YesNoCancel, icon, parent);
}

void installMessageResponder(MessageResponder* responder)
{
    currentResponder = responder;
}

MessageResponder* installedMessageResponder()
{
    return currentResponder;
}

MsgAnswer GuiMessageSink::show(const MessageRequest& request)
{
    // The request carries no parent, so a real box attaches to the active window.
    return messageBox(request.text, request.caption, request.buttons, request.icon);
}

bool openDocumentOrTell(const QString& path, QWidget* parent)
{
    if (openDocument(path))
        return true;
    informationBox("Nie można otworzyć pliku:\n" + path
                       + "\nW systemie nie ma programu, który otwiera pliki tego rodzaju.",
                   QStringLiteral("Informacja"), parent);
    return false;
}

bool openUrlOrTell(const QUrl& url, QWidget* parent)
{
    if (openUrl(url))
        return true;
    // toDisplayString leaves out a password contained in the address, so the box does not reveal
    // it.
    informationBox("Nie można otworzyć adresu:\n" + url.toDisplayString()
                       + "\nW systemie nie ma przeglądarki, która by go otworzyła.",
                   QStringLiteral("Informacja"), parent);
    return false;
}
