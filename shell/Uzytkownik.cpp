/*
 * Edits the program user's name and password, which are kept in the table of companies. The data
 * is read from the first company when the window is first shown, and SaveUser writes it back
 * inside one transaction, on OK or on a Yes when closing. Saved links these steps: a change in any
 * field clears it, loading and saving set it, and canClose asks its question only while it is
 * clear. Setting a field's text from code clears it too, so it must be set after the fields are
 * filled.
 */
#include "shell/Uzytkownik.h"

#include "data/FirmSession.h"
#include "data/PasswordVerifier.h"
#include "data/SessionRows.h"
#include "platform/db/Table.h"
#include "platform/gui/Application.h"
#include "platform/gui/Controls.h"
#include "platform/gui/MessageBoxes.h"
#include "shell/Main.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

TViewUzytkownik::TViewUzytkownik(QWidget* owner) : FormBase(owner, FormKind::MdiChild)
{
    setObjectName("ViewUzytkownik");
    buildUi();
    placeOnMainWindow(100);
    lockOwner();
}

QLineEdit* TViewUzytkownik::addEdit(const QString& name, int maxLength, bool password)
{
    auto* edit = new QLineEdit(this);
    edit->setObjectName(name);
    edit->setMaxLength(maxLength);
    if (password)
        edit->setEchoMode(QLineEdit::Password);
    // All six fields share this handler, whatever its name suggests, so a typed password counts as
    // an unsaved change just like a name.
    connect(edit, &QLineEdit::textChanged, this, [this] { ENazwaChange(); });
    return edit;
}

void TViewUzytkownik::buildUi()
{
    setWindowTitle("Użytkownik");
    // Listing the wanted parts leaves out the minimise and maximise buttons. The frame is null
    // when the form does not sit in an MDI area.
    if (QMdiSubWindow* frame = subWindow())
        frame->setWindowFlags(Qt::SubWindow | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                              | Qt::WindowCloseButtonHint);
    ENazwa = addEdit("ENazwa", 30, false);
    ENazwa->setText("Administrator");
    EImie = addEdit("EImie", 30, false);
    ENazwisko = addEdit("ENazwisko", 30, false);
    EHasloOld = addEdit("EHasloOld", 20, true);
    EHasloNew = addEdit("EHasloNew", 20, true);
    EHasloNew2 = addEdit("EHasloNew2", 20, true);

    auto* user = new QGroupBox(" Dane użytkownika ", this);
    auto* userFields = new QFormLayout(user);
    userFields->addRow("Nazwa &użytkownika:", ENazwa);
    userFields->addRow("&Imię:", EImie);
    userFields->addRow("&Nazwisko:", ENazwisko);

    auto* change = new QGroupBox(" Zmiana nazwy i/lub hasła ", this);
    auto* changeFields = new QFormLayout(change);
    auto* note = new QLabel("W celu wykluczenia ingerencji osób niepowołanych, zmiana hasła możliwa jest tylko "
                            "po uprzednim wpisaniu hasła aktualnego.",
                            change);
    note->setWordWrap(true);
    changeFields->addRow(note);
    changeFields->addRow("&Aktualne hasło:", EHasloOld);
    changeFields->addRow("Nowe &hasło:", EHasloNew);
    changeFields->addRow("&Potwierdzenie:", EHasloNew2);

    BAnuluj = namedButton(this, "BAnuluj", "Anuluj");
    BZamknij = namedButton(this, "BZamknij", "OK");
    QFont bold = BZamknij->font();
    bold.setBold(true);
    BZamknij->setFont(bold);
    connectCommand(BAnuluj, &TViewUzytkownik::BAnulujClick);
    connectCommand(BZamknij, &TViewUzytkownik::BZamknijClick);
    setDefaultButton(BZamknij);
    setCancelButton(BAnuluj);
    QHBoxLayout* buttons = buttonRow({createSuggestionButton()}, {BAnuluj, BZamknij});

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(user);
    layout->addWidget(change);
    layout->addLayout(buttons);
    // The width comes first, because the wrapped note's height depends on it and adjustSize then
    // fits the window to that.
    setFixedWidth(380);
    adjustSize();
}

void TViewUzytkownik::showEvent(QShowEvent* event)
{
    FormBase::showEvent(event);
    // Loading again on a later show would overwrite what the user has typed.
    if (m_loaded)
        return;
    m_loaded = true;
    HourglassCursor hourglass;
    runCommand([this] { LoadUser(); });
    hourglass.restore();
    ENazwa->setFocus();
}

void TViewUzytkownik::setOldPasswordEnabled(bool enabled)
{
    EHasloOld->setEnabled(enabled);
    QPalette palette = EHasloOld->palette();
    // The grey base colour makes the locked field visible as such; unlocking takes the colour from
    // the application's palette again.
    palette.setColor(QPalette::Base, enabled ? QApplication::palette().color(QPalette::Base) : QColor(192, 192, 192));
    EHasloOld->setPalette(palette);
}

void TViewUzytkownik::LoadUser()
{
    TFirmSession firms(true);
    if (!firms.Opened || firms.Table->RecordCount() == 0) {
        // Set before the window closes itself, so that canClose does not offer to save data that
        // was never loaded.
        Saved = true;
        messageBox("Brak zdefiniowanych firm w programie!\nEdycja użytkownika jest niemożliwa!", "Błąd ...",
                   MsgButtons::Ok, MsgIcon::Error, this);
        // Closing waits for the event loop, because this still runs inside showEvent.
        QTimer::singleShot(0, this, &QWidget::close);
        return;
    }
    firms.Table->First();
    setWindowTitle("Użytkownik");
    ENazwa->setText(firms.Table->FieldByName("Uzytkownik")->AsString());
    EImie->setText(firms.Table->FieldByName("Imie")->AsString());
    ENazwisko->setText(firms.Table->FieldByName("Nazwisko")->AsString());
    // Without a stored password there is nothing to confirm, so the field is locked and
    // passwordRefusal skips its check.
    if (firms.Table->FieldByName("Haslo")->AsString().isEmpty())
        setOldPasswordEnabled(false);
    Saved = true;
}

// Returns true only when everything asked for was written. The callers pass -1 when there is no
// main window, and that ends it before any change.
bool TViewUzytkownik::SaveUser(int firmId)
{
    TFirmSession firms(false);
    if (firmId == -1 || !firms.Opened)
        return false;
    TTable* table = firms.Table;
    // Only checks that the current company exists; the cursor moves on to the first row right
    // after.
    if (!SessionRows::locateFromFirst(table, "Id_firm", firmId)) {
        messageBox("Nie można odnaleźć firmy!", "Błąd", MsgButtons::Ok, MsgIcon::Error, this);
        return false;
    }
    // The login reads the first company's password, so that is the one to check against.
    table->First();
    const QString stored = table->FieldByName("Haslo")->AsString();
    const bool typed = !EHasloOld->text().isEmpty() || !EHasloNew->text().isEmpty() || !EHasloNew2->text().isEmpty();
    const bool clearLeftOver = !EHasloOld->isEnabled() && !stored.isEmpty();
    const bool passwordWanted = typed || clearLeftOver;
    // Decided before the transaction starts, so a refused password only leaves out WriteHaslo and
    // does not undo the names.
    const QString refusal = passwordWanted ? passwordRefusal(stored) : QString();
    const QString password = EHasloNew->text();
    {
        // Every company gets the same login data or none does: a failure half-way undoes it all.
        TableTransaction transaction(*table);
        SessionRows::editView(table, [&] {
            table->FieldByName("Uzytkownik")->SetAsString(ENazwa->text());
            table->FieldByName("Imie")->SetAsString(EImie->text());
            table->FieldByName("Nazwisko")->SetAsString(ENazwisko->text());
        });
        if (passwordWanted && refusal.isEmpty())
            firms.WriteHaslo(password);
        transaction.Commit();
    }
    Saved = true;
    // The names stay written when the password is refused.
    if (!refusal.isEmpty()) {
        informationBox(refusal, "Informacja", this);
        // The password change is still open, so a later attempt to close asks again.
        Saved = false;
        return false;
    }
    if (passwordWanted) {
        // The field now holds the password in force, so another change in this window passes the
        // check against it.
        EHasloOld->setText(password);
        setOldPasswordEnabled(true);
    }
    return true;
}

// Reports the first rule broken, or an empty string when the password may be written. Two empty
// new fields pass; "a b" is accepted, but " ab" and "ab " are not.
QString TViewUzytkownik::passwordRefusal(const QString& stored) const
{
    if (EHasloOld->isEnabled() && !PasswordVerifier::matches(EHasloOld->text(), stored))
        return "Wpisano błędne hasło!";
    if (EHasloNew->text() != EHasloNew2->text())
        return "Potwierdzenie hasła jest inne niż hasło!";
    const QString password = EHasloNew->text();
    if (!password.isEmpty() && (password.startsWith(' ') || password.endsWith(' ')))
        return "Hasło nie może zaczynać się ani kończyć spacją.";
    return {};
}

void TViewUzytkownik::ENazwaChange()
{
    Saved = false;
}

void TViewUzytkownik::BZamknijClick()
{
    if (SaveUser(ViewMain ? ViewMain->CurrentFirmId : -1)) {
        // SaveUser may have filled the old password field, which clears Saved through the change
        // handler. Without setting it again, closing would ask about data already stored.
        Saved = true;
        close();
    }
}

void TViewUzytkownik::BAnulujClick()
{
    close();
}

// Cancelling the window comes through here as well. Yes lets it close only if the save succeeds,
// No drops the changes, and any other answer keeps it open.
bool TViewUzytkownik::canClose()
{
    if (Saved)
        return true;
    switch (askYesNoCancel("Czy zapisać zmienione dane?", "Zapis danych ...", MsgIcon::Question, this)) {
    case MsgAnswer::Yes: return SaveUser(ViewMain ? ViewMain->CurrentFirmId : -1);
    case MsgAnswer::No: return true;
    default: return false;
    }
}
