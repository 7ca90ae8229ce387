/*
 * Shows the notice that offers to convert data before the login. Each button closes the window,
 * and Button2 first sets ConvertChosen; closing deletes the window, and its destructor passes the
 * choice on to the owner as a RunConversion message. The conversion itself is run by the login
 * window, in its Perform and RunConverter.
 */
#include "shell/InfoKonwersja.h"
#include "platform/gui/Controls.h"

#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

TViewKonwersja::TViewKonwersja(QWidget* owner) : FormBase(owner, FormKind::Dialog)
{
    setObjectName("ViewKonwersja");
    // A window of the login's own, so the login's modality does not block it; while it is open
    // it blocks the login instead.
    setParent(owner, Qt::Window | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
    setWindowModality(Qt::WindowModal);
    // The message to the owner depends on this: without deletion on close the destructor would not
    // run when the user has chosen.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle("Konwersja_danych");
    buildUi();
}

TViewKonwersja::~TViewKonwersja()
{
    // Sent only after the notice has been closed, so the conversion does not start while it still
    // blocks the login. Giving up, or closing in another way, sends nothing.
    if (ConvertChosen)
        postMessage(Owner(), WindowMessage::RunConversion, WindowMessage::ConvertNow, nullptr);
}

void TViewKonwersja::buildUi()
{
    setFixedSize(348, 241);
    setAutoFillBackground(true);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(16, 16, 16, 12);
    auto* installed = new QLabel("Zainstalowano nową wersję programu.", this);
    QFont bold = installed->font();
    bold.setBold(true);
    installed->setFont(bold);
    layout->addWidget(installed);
    auto* how = new QLabel("Aby przenieść dane z wcześniejszej wersji, kliknij przycisk Konwertuj.", this);
    how->setWordWrap(true);
    layout->addWidget(how);
    Button2 = namedButton(this, "Button2", "Konwertuj dane");
    Button2->setFont(bold);
    Button2->setMinimumHeight(32);
    layout->addWidget(Button2);
    auto* warning =
        new QLabel("UWAGA: Rezygnacja z przeniesienia danych spowoduje ich brak w nowo-zainstalowanej wersji.", this);
    warning->setWordWrap(true);
    layout->addWidget(warning);
    Button1 = namedButton(this, "Button1", "Rezygnacja z konwersji");
    QFont small = Button1->font();
    // The way out is made less prominent than the conversion: a 10 point font becomes 8.5.
    small.setPointSizeF(small.pointSizeF() * 0.85);
    Button1->setFont(small);
    layout->addWidget(Button1, 0, Qt::AlignRight);
    connectCommand(Button2, &TViewKonwersja::Button2Click);
    connectCommand(Button1, &TViewKonwersja::Button1Click);
    setDefaultButton(Button2);
    setCancelButton(Button1);
}

void TViewKonwersja::showEvent(QShowEvent* event)
{
    // The window modality keeps the login from use; the owner is not disabled, which would
    // disable this window of its own as well.
    QDialog::showEvent(event);
    // On a screen of 1920 x 1080 at 0, 0 the centre is 959, 539 and that of this window 173, 120,
    // so it goes to 786, 419.
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->geometry().center() - rect().center());
}

void TViewKonwersja::Button2Click()
{
    // Must be set before close(), which leads to the destructor that reads it.
    ConvertChosen = true;
    close();
}

void TViewKonwersja::Button1Click()
{
    close();
}
