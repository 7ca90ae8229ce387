/*
 * Asks for the user and password, and sees to it that the company table can be read before anyone
 * is let in. On first show PrepareLogin reads the table into m_table and may lead to a conversion,
 * either through the TViewKonwersja notice, which answers by a message to Perform, or directly in
 * convertInPlace. After a conversion or a repair the table is read again without that check. OK
 * runs CheckCredentials, which goes through damage, refusal, credentials and lost rows in that
 * order, and only a full pass closes the window with mrOk.
 */
#include "shell/Login.h"

#include "data/FirmSession.h"
#include "data/PasswordVerifier.h"
#include "data/PhysicalIntegrityLoss.h"
#include "data/RiskStore.h"
#include "platform/gui/Application.h"
#include "platform/gui/Controls.h"
#include "platform/gui/MessageBoxes.h"
#include "platform/gui/WindowOpening.h"
#include "platform/system/Exception.h"
#include "platform/system/Paths.h"
#include "shell/ConversionProgram.h"
#include "shell/InfoKonwersja.h"
#include "shell/Main.h"
#include "shell/Versions.h"

#include <QApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QThread>
#include <QVBoxLayout>

#include <algorithm>

namespace {

const QString loginText = QStringLiteral("Aby uzyskać dostęp do danych, należy się zalogować.");

// The first row alone supplies the user, password and versions. "Wersja" and "Konwersja" may be
// missing from a table, so they are looked up with FindField, and the state keeps its defaults
// without them.
void readFirstCompany(TTable* table, LoginTableState& state)
{
    table->First();
    state.firmCount = table->RecordCount();
    if (state.firmCount > 0) {
        state.user = table->FieldByName("Uzytkownik")->AsString();
        state.password = table->FieldByName("Haslo")->AsString();
    }
    if (TField* version = table->FindField("Wersja"); version && state.firmCount > 0)
        state.dataVersion = twoDigitVersion(version->AsInteger());
    if (TField* converted = table->FindField("Konwersja"); converted && state.firmCount > 0)
        state.konwersja = converted->AsInteger();
}

QString restoreAdvice(const QString& backup)
{
    return "Odtwórz dane z archiwum lub z kopii tabeli sprzed naprawy" + backup;
}

QString lossLine(const CompanyTableLoss& loss)
{
    // A negative RowsLost means the number is unknown. Otherwise the larger figure is shown, as
    // each company named below has lost its row: RowsLost 1 with three companies gives 3.
    QString line = "Kopia tabeli sprzed naprawy: " + loss.BackupPath + "\nLiczba utraconych rekordów: "
        + (loss.RowsLost < 0 ? QString("nieznana")
                             : QString::number(std::max(loss.RowsLost, int(loss.LostCompanies.size()))));
    if (!loss.LostCompanies.isEmpty()) {
        QStringList ids;
        for (int id : loss.LostCompanies)
            ids.append(QString::number(id));
        line += "\nPrzedsiębiorstwa, których tabele zostały bez rekordu: " + ids.join(", ");
    }
    return line;
}

// Rows a repair of the company table could not carry over are named at every login, until
// the user of the installation acknowledges their loss.
QString lossQuestion(const QString& path, const QList<CompanyTableLoss>& losses)
{
    QStringList lines;
    for (const CompanyTableLoss& loss : losses)
        lines.append(lossLine(loss));
    return "Tabela przedsiębiorstw " + path
        + " została przebudowana, ale nie wszystkie jej rekordy dało się odczytać.\n\n" + lines.join("\n\n") + "\n\n"
        + restoreAdvice(".") + "\n\n"
        + "Czy potwierdzasz utratę tych rekordów? Do czasu potwierdzenia zalogowanie nie jest możliwe.";
}

} // namespace

LoginTableState readLoginTable()
{
    LoginTableState state;
    // The name is matched without regard to case, and an empty result also records that there is
    // no table at all, which is what separates a new installation from an unreadable table below.
    const QString existing = findFileIgnoringCase(RiskStore->CurrentDir, "Firma.db");
    state.tablePath = joinPath(RiskStore->CurrentDir, existing.isEmpty() ? QStringLiteral("Firma.db") : existing);
    TFirmSession firms(true);
    if (!firms.Opened || !firms.Table || !firms.Table->Active()) {
        // Only a table that is not there yet may let the user in without a password.
        state.damaged = !existing.isEmpty();
        return state;
    }
    try {
        readFirstCompany(firms.Table, state);
    } catch (const Exception&) {
        // Whatever was read before the exception is dropped, so no half-read user or password is
        // used; only the path is carried over and damaged is set. The values go by position and
        // must follow the order of LoginTableState's members.
        state = LoginTableState{0, {}, {}, 0, 0, true, state.tablePath, {}, {}};
        return state;
    }
    state.losses = companyTableLosses(RiskStore->CurrentDir);
    // Companies' tables without a company row: the rows, passwords with them, are lost.
    if (state.firmCount == 0 && TFirmSession::CompanyTablesExist(RiskStore->CurrentDir))
        state.refusal = "Tabela przedsiębiorstw " + state.tablePath
            + " jest pusta, choć w folderze danych są tabele przedsiębiorstw.\n"
              "Bez jej rekordów nie można sprawdzić użytkownika i hasła.\n\n"
            + restoreAdvice(" (" + state.tablePath + ".bak), jeśli jest.");
    return state;
}

TViewLogin::TViewLogin(QWidget* owner) : FormBase(owner, FormKind::Dialog)
{
    setObjectName("ViewLogin");
    buildUi();
    // Preset, so that closing the window in any way other than a successful OK counts as
    // cancelling.
    setResult(mrCancel);
}

void TViewLogin::buildUi()
{
    setWindowTitle("Logowanie do systemu...");
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);
    Label1 = new QLabel(loginText, this);
    Label1->setObjectName("Label1");
    auto* label2 = new QLabel("Użytkownik:", this);
    label2->setObjectName("Label2");
    auto* label3 = new QLabel("Hasło:", this);
    label3->setObjectName("Label3");
    EUzytkownik = new QLineEdit("Administrator", this);
    EUzytkownik->setObjectName("EUzytkownik");
    EUzytkownik->setMaxLength(30);
    EHaslo = new QLineEdit(this);
    EHaslo->setObjectName("EHaslo");
    EHaslo->setEchoMode(QLineEdit::Password);
    EHaslo->setMaxLength(20);
    auto* label4 =
        new QLabel("Jeżeli nie określono hasła dla Użytkownika, należy kliknąć przycisk OK bez podawania hasła.", this);
    label4->setObjectName("Label4");
    label4->setWordWrap(true);
    BAccept = namedButton(this, "BAccept", "OK");
    QFont bold = BAccept->font();
    bold.setBold(true);
    BAccept->setFont(bold);
    BAnuluj = namedButton(this, "BAnuluj", "Anuluj");
    connectCommand(BAccept, &TViewLogin::BAcceptClick);
    connectCommand(BAnuluj, &TViewLogin::BAnulujClick);
    setDefaultButton(BAccept);
    setCancelButton(BAnuluj);

    auto* fields = new QGridLayout;
    fields->addWidget(label2, 0, 0);
    fields->addWidget(EUzytkownik, 0, 1);
    fields->addWidget(label3, 1, 0);
    fields->addWidget(EHaslo, 1, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(BAccept);
    buttons->addWidget(BAnuluj);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Label1);
    layout->addLayout(fields);
    layout->addWidget(label4);
    layout->addLayout(buttons);
    setFixedWidth(360);
}

void TViewLogin::showEvent(QShowEvent* event)
{
    FormBase::showEvent(event);
    // The data are checked for conversion at the first show only. The flag is set before
    // PrepareLogin, which may itself open windows.
    if (m_shownOnce)
        return;
    m_shownOnce = true;
    placeOnMainWindow(0);
    runCommand([this] { PrepareLogin(true); });
}

// Reads the table afresh and fills the form from it. With check false it stops there; the callers
// that come from a conversion or repair use this, so that an attempt that changed nothing does not
// start the next one.
void TViewLogin::PrepareLogin(bool check)
{
    const int programVersion = twoDigitVersion(RiskStore->ProgramNumber);
    EHaslo->setFocus();
    m_table = readLoginTable();
    StoredUser = m_table.user;
    StoredPassword = m_table.password;
    EUzytkownik->setText(m_table.firmCount > 0 && !m_table.user.isEmpty() ? m_table.user
                                                                          : QStringLiteral("Administrator"));
    if (!check)
        return;
    // Older data beside the program take precedence: the notice is opened and the in-place
    // conversion left out, so the two do not run together. A konwersja other than 0 in the table
    // keeps the notice from appearing.
    if (!olderDataFolder(RiskStore->ProgramDir, RiskStore->DataVersion).isEmpty() && m_table.konwersja == 0) {
        openWindow(
            this, [this] { return new TViewKonwersja(this); }, FailureBox::Named);
        return;
    }
    // An empty table has nothing to convert, whatever its version.
    if (m_table.dataVersion < programVersion && m_table.firmCount > 0)
        convertInPlace();
}

bool TViewLogin::backUpBeforeConversion()
{
    if (!ViewMain)
        return true;
    QString reason;
    // An empty result of CreateArchive is the sign of failure; reason is then shown to the user.
    if (!ViewMain->CreateArchive("Generic", true, &reason).isEmpty())
        return true;
    // Converting in place without the copy to go back to could lose the data for good.
    messageBox("Nie udało się zarchiwizować danych przed konwersją, konwersja nie zostanie wykonana.\n" + reason,
               "Informacja", MsgButtons::Ok, MsgIcon::Warning, this);
    return false;
}

void TViewLogin::convertInPlace()
{
    HourglassCursor hourglass;
    // Without the conversion program the data stay as they are and the login simply goes on.
    if (conversionProgramExists()) {
        setLabel("Proszę czekać na zakończenie konwersji.", Qt::gray, false);
        BAccept->setEnabled(false);
        if (backUpBeforeConversion()) {
            QThread::msleep(200);
            // The first look comes after a second, then every 250 ms; 240 polls make about a
            // minute before the user is asked whether to wait on.
            RunConversionProgram(RiskStore->CurrentDir, 1000, 250, 240, {ViewMain, this});
        }
        restoreLabel();
        BAccept->setEnabled(true);
        // The conversion may have changed the user, password and version, so what was read before
        // it must not be used for the login.
        PrepareLogin(false);
    }
    hourglass.restore();
    activateWindow();
}

void TViewLogin::setLabel(const QString& text, const QColor& colour, bool bold)
{
    Label1->setText(text);
    QPalette palette = Label1->palette();
    palette.setColor(QPalette::WindowText, colour);
    Label1->setPalette(palette);
    QFont font = Label1->font();
    font.setBold(bold);
    Label1->setFont(font);
}

void TViewLogin::restoreLabel()
{
    setLabel(loginText, Qt::black, false);
}

int TViewLogin::Perform(int message, int code, void*)
{
    // The notice's choice arrives here; other messages are ignored.
    if (message == WindowMessage::RunConversion)
        runCommand([this, code] { RunConverter(code); });
    return 0;
}

void TViewLogin::RunConverter(int code)
{
    if (code != WindowMessage::ConvertNow)
        return;
    BAccept->setEnabled(false);
    setLabel("Proszę czekać na zakończenie konwersji.", Qt::black, false);
    const bool backedUp = backUpBeforeConversion();
    QThread::msleep(200);
    // Sets the colour from which the blinking below starts: the first poll finds red and turns it
    // black, the next turns it red again.
    setLabel(Label1->text(), Qt::red, true);
    if (backedUp) {
        // The empty folder starts the program without an argument, unlike convertInPlace, which
        // names the current data folder. The callback runs after each repaint, so a new colour is
        // drawn at the following poll.
        RunConversionProgram(QString(), 1000, 250, 240, {ViewMain, this}, [this] {
            const bool black = Label1->palette().color(QPalette::WindowText) == QColor(Qt::black);
            setLabel(Label1->text(), black ? Qt::red : Qt::black, true);
        });
    }
    restoreLabel();
    BAccept->setEnabled(true);
    PrepareLogin(false);
}

bool TViewLogin::repairDamagedTable()
{
    // Declining the repair ends this attempt to log in, but the window stays open and OK asks
    // again.
    if (!askYesNo("Nie można odczytać tabeli przedsiębiorstw " + m_table.tablePath
                      + ".\nBez niej nie można sprawdzić użytkownika i hasła.\n\n"
                        "Czy sprawdzić i naprawić tabele danych teraz?",
                  "Logowanie", MsgIcon::Question, this))
        return false;
    {
        HourglassCursor hourglass;
        bool repair = true;
        RiskStore->CheckPhysicalIntegrity(repair);
    }
    // Sets m_table.damaged anew and also replaces StoredUser and StoredPassword, so the
    // credentials are then compared with those of the repaired table.
    PrepareLogin(false);
    if (!m_table.damaged)
        return true;
    messageBox("Nie udało się naprawić tabeli przedsiębiorstw " + m_table.tablePath
                   + ".\nOdtwórz dane z archiwum lub uruchom program konwersji danych.",
               "Informacja", MsgButtons::Ok, MsgIcon::Error, this);
    return false;
}

bool TViewLogin::CheckCredentials()
{
    // Comes first because a repair replaces m_table, and with it the refusal and the losses
    // examined below.
    if (m_table.damaged && !repairDamagedTable())
        return false;
    if (!m_table.refusal.isEmpty()) {
        messageBox(m_table.refusal, "Informacja", MsgButtons::Ok, MsgIcon::Error, this);
        return false;
    }
    // The order matters: the question about lost rows is put only to a user whose credentials have
    // matched, since a yes removes the record of the loss.
    return credentialsMatch() && acknowledgeLosses();
}

bool TViewLogin::credentialsMatch()
{
    // Without a stored password neither the name nor the password typed is compared, as the form's
    // own text tells the user. The names are otherwise compared exactly, upper and lower case
    // included.
    if (StoredPassword.isEmpty())
        return true;
    // A company stored without a user name asks for the password alone.
    if (!StoredUser.isEmpty() && EUzytkownik->text() != StoredUser) {
        informationBox("Wpisano błędnego użytkownika!", "Informacja", this);
        return false;
    }
    if (!PasswordVerifier::matches(EHaslo->text(), StoredPassword)) {
        informationBox("Wpisano błędne hasło!", "Informacja", this);
        return false;
    }
    return true;
}

bool TViewLogin::acknowledgeLosses()
{
    if (m_table.losses.isEmpty())
        return true;
    if (!askYesNo(lossQuestion(m_table.tablePath, m_table.losses), "Logowanie", MsgIcon::Warning, this))
        return false;
    QString failed;
    // If the record of the loss cannot be removed the login fails, and the question comes up again
    // at the next OK.
    if (!acknowledgeCompanyTableLosses(RiskStore->CurrentDir, &failed)) {
        messageBox("Nie można usunąć pliku " + failed, "Informacja", MsgButtons::Ok, MsgIcon::Error, this);
        return false;
    }
    // Keeps the state in memory in step with the folder, where the record is now gone.
    m_table.losses.clear();
    return true;
}

void TViewLogin::BAcceptClick()
{
    // After a failed check no result is set, so the window stays open for another try.
    if (CheckCredentials())
        setModalResult(mrOk);
}

void TViewLogin::BAnulujClick()
{
    setModalResult(mrCancel);
}
