/*
 * Builds the company form, fills it when it is first shown, and checks and writes the record back.
 * The table recordFields ties each single-line field to its column, and buildUi, LoadFirm and
 * writeRecord all loop over it, so a line added there is shown, loaded and saved. A change of text
 * clears Saved, and canClose asks about saving while it is clear. The threshold goes its own way:
 * a validator limits the typing, thresholdFromText turns the text into a number, and
 * ThresholdUnchanged decides whether the running program takes it over. On closing, the owner is
 * told the company's id.
 */
#include "companies/Firma.h"

#include "companies/StaleLoad.h"
#include "components/DrawGridEx.h"
#include "data/FirmSession.h"
#include "data/RiskStore.h"
#include "data/SessionRows.h"
#include "platform/gui/Application.h"
#include "platform/gui/Controls.h"
#include "platform/gui/MainWindowLink.h"
#include "platform/gui/MessageBoxes.h"
#include "platform/system/NumberFormat.h"

#include <QCloseEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// control is both the object name and the key in Edits, so it must be unique; column is the table
// field; an "&" in label marks the shortcut letter that moves to the edit; width is the most
// characters the edit takes.
struct RecordField {
    const char* control;
    const char* column;
    const char* label;
    int width;
};

// The single-line fields in form order; each edit takes no more than its column holds.
const RecordField recordFields[] = {
    {"ENazwa", "Nazwa", "Nazwa skrócona:", 255},
    {"EUlica", "Ulica", "&Ulica:", 128},
    {"ENrD", "Nr_domu", "Nr &domu:", 10},
    {"ENrL", "Nr_lokalu", "Nr &lokalu:", 10},
    {"EKod", "Kod", "&Kod:", 10},
    {"ECity", "City", "&Miejscowość:", 64},
    {"ETel", "Tel", "&Telefon:", 32},
    {"EFax", "Fax", "&Faks:", 32},
    {"ENip", "Nip", "Nr NI&P:", 30},
    {"EEmail", "Email", "Adres &e-mail:", 255},
    {"Ewww", "Www", "Adres &WWW:", 255},
};

// Taken from the default locale at each call, so typing, checking and the example in the error
// message use the same sign.
QChar decimalSeparator()
{
    return QLocale().decimalPoint().at(0);
}

} // namespace

ThresholdValidator::ThresholdValidator(QObject* parent) : QValidator(parent)
{
}

// The answer is never Intermediate, so a wrong keystroke is refused at once. With a comma as
// separator "70,125" passes, while "70,1255" with its four decimals and "-1" are refused. An empty
// text and a lone separator pass too, so saving still has to check for a number. The input is
// changed in place, which puts the adjusted separator into the field.
QValidator::State ThresholdValidator::validate(QString& input, int&) const
{
    const QChar separator = decimalSeparator();
    input = withTypedDecimalSeparator(input, separator);
    int separators = 0;
    int decimals = 0;
    for (const QChar ch : input) {
        // isDigit also accepts digits of other scripts, hence the limit to ASCII.
        if (ch == separator)
            ++separators;
        else if (!ch.isDigit() || ch.unicode() > 127)
            return Invalid;
        else if (separators > 0)
            ++decimals;
    }
    return separators <= 1 && decimals <= 3 ? Acceptable : Invalid;
}

// An empty result tells unreadable text from a threshold that really is 0.
std::optional<double> thresholdFromText(const QString& text)
{
    double value = 0;
    if (!textToFloat(text, value))
        return std::nullopt;
    return value;
}

// m_load is taken when the form opens and compared again in SaveFirm, since an id has a meaning
// only within the load it came from. A null firmId counts as -1, a company not stored yet, and a
// null mode as 0.
TViewFirma::TViewFirma(QWidget* owner, TDrawGridEx* grid, const int* firmId, const int* mode)
    : FormBase(owner, FormKind::MdiChild), m_grid(grid), m_load(RiskStore->CurrentLoad())
{
    setObjectName("ViewFirma");
    FirmId = firmId ? *firmId : -1;
    Mode = mode ? *mode : 0;
    buildUi();
    const QString caption = "Nowe przedsiębiorstwo";
    if (Mode == 0)
        setWindowTitle("Dodaj - " + caption);
    else if (Mode == 1)
        setWindowTitle("Tylko podgląd - " + caption);
    else
        setWindowTitle("Informacje o przedsiębiorstwie.");
    placeOnMainWindow(80);
    lockOwner();
}

void TViewFirma::buildUi()
{
    useToolWindowBorder();
    auto* grid = new QGridLayout;
    MNazwa = new QPlainTextEdit(this);
    MNazwa->setObjectName("MNazwa");
    // Tab moves on to the next field instead of being typed into the memo.
    MNazwa->setTabChangesFocus(true);
    MNazwa->setFixedHeight(44);
    connect(MNazwa, &QPlainTextEdit::textChanged, this, [this] { MNazwaChange(); });
    auto* fullNameLabel = new QLabel("&Nazwa firmy:", this);
    fullNameLabel->setBuddy(MNazwa);
    grid->setVerticalSpacing(3);
    grid->addWidget(fullNameLabel, 0, 0, Qt::AlignTop);
    grid->addWidget(MNazwa, 0, 1, 1, 3);
    int row = 1;
    for (const RecordField& field : recordFields) {
        auto* edit = new QLineEdit(this);
        edit->setObjectName(field.control);
        edit->setMaxLength(field.width);
        // The connections exist before the record is loaded, so filling the fields counts as a
        // change until LoadFirm sets the flags back.
        connect(edit, &QLineEdit::textChanged, this, [this] { MNazwaChange(); });
        Edits.insert(field.control, edit);
        auto* label = new QLabel(QString::fromUtf8(field.label), this);
        label->setBuddy(edit);
        grid->addWidget(label, row, 0);
        grid->addWidget(edit, row, 1, 1, 3);
        ++row;
    }
    ENazwa = Edits["ENazwa"];
    ERisk = new QLineEdit("0", this);
    ERisk->setObjectName("ERisk");
    ERisk->setValidator(new ThresholdValidator(ERisk));
    ERisk->setMaximumWidth(90);
    connect(ERisk, &QLineEdit::textChanged, this, [this] { ERiskChange(); });
    auto* thresholdLabel = new QLabel("Próg &akceptowalności ryzyka przy użyciu metody Risk Score:  R =", this);
    thresholdLabel->setBuddy(ERisk);
    grid->addWidget(thresholdLabel, row, 0, 1, 3);
    grid->addWidget(ERisk, row, 3);

    BOK = namedButton(this, "BOK", "OK");
    BAnuluj = namedButton(this, "BAnuluj", "Anuluj");
    connectCommand(BOK, &TViewFirma::BOKClick);
    connectCommand(BAnuluj, &TViewFirma::BAnulujClick);
    // Enter in a single-line field saves and closes; the memo keeps it for its new lines.
    setDefaultButton(BOK);
    setCancelButton(BAnuluj);
    QHBoxLayout* buttons = buttonRow({createSuggestionButton()}, {BOK, BAnuluj});

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addStretch(1);
    layout->addLayout(buttons);
    resize(484, 379);
}

// A window can get further show events, for example after being hidden. m_loaded keeps those from
// loading again and wiping out what was typed.
void TViewFirma::showEvent(QShowEvent* event)
{
    FormBase::showEvent(event);
    if (m_loaded)
        return;
    m_loaded = true;
    HourglassCursor hourglass;
    // The same notation as a stored threshold shows on "Zmień", which keeps every decimal typed.
    ERisk->setText(floatToText(70.0));
    // Runs after the default of 70 is set: a new company keeps that value, and a stored one
    // replaces it with its Poziom.
    runCommand([this] { LoadFirm(); });
    hourglass.restore();
    MNazwa->setFocus();
}

// The table is read only for a stored company outside mode 0; in the other cases the fields stay
// as they are and only the flags are set.
void TViewFirma::LoadFirm()
{
    if (FirmId != -1 && Mode != 0) {
        TFirmSession firms(true);
        if (firms.Opened) {
            TTable* table = firms.Table;
            if (SessionRows::locateFromFirst(table, "Id_firm", FirmId)) {
                // Kept so that shortNameTaken does not take the company's own entry in the list
                // for a duplicate.
                LoadedName = table->FieldByName("Nazwa")->AsString();
                MNazwa->setPlainText(table->FieldByName("Opis")->AsString());
                for (const RecordField& field : recordFields)
                    Edits[field.control]->setText(table->FieldByName(field.column)->AsString());
                ERisk->setText(floatToText(table->FieldByName("Poziom")->AsFloat()));
            } else {
                messageBox("Nie można odnaleźć firmy!", "Błąd", MsgButtons::Ok, MsgIcon::Error, this);
            }
        }
    }
    // Must come after the fields are filled, because each setText that changed a text cleared the
    // flags. Otherwise closing an untouched form would ask about saving.
    Saved = true;
    ThresholdUnchanged = true;
}

void TViewFirma::MNazwaChange()
{
    Saved = false;
}

void TViewFirma::ERiskChange()
{
    Saved = false;
    ThresholdUnchanged = false;
    // This sets off textChanged and calls the method once more; the second call finds "0" and ends
    // there.
    if (ERisk->text().isEmpty())
        ERisk->setText("0");
}

// The name is looked up in column 0 of the company list, trimmed and in capitals. Without a list
// there is nothing to compare with, and the name counts as free.
bool TViewFirma::shortNameTaken(const QString& name) const
{
    if (!m_grid || name == LoadedName)
        return false;
    return m_grid->FindValue(0, name.trimmed().toUpper(), true, false, pfBegin, m_grid->FixedRows(), false);
}

// Only fills the current row: the caller must have called Append or Edit before and must call Post
// after.
void TViewFirma::writeRecord(TTable* table, double threshold, const QStringList& login)
{
    table->FieldByName("Opis")->SetAsString(MNazwa->toPlainText());
    for (const RecordField& field : recordFields)
        table->FieldByName(field.column)->SetAsString(Edits[field.control]->text());
    table->FieldByName("Poziom")->SetAsFloat(threshold);
    // The order must be that in which SaveFirm collects login. For the very first company login is
    // empty, and value(i) then gives empty texts instead of reading past the end.
    const QStringList columns = {"Haslo", "Uzytkownik", "Imie", "Nazwisko"};
    for (int i = 0; i < columns.size(); ++i)
        table->FieldByName(columns[i])->SetAsString(login.value(i));
    // FindField gives null for a column the table lacks, so tables without these two columns can
    // still be saved.
    if (TField* version = table->FindField("Wersja"))
        version->SetAsInteger(RiskStore->ProgramNumber);
    if (TField* converted = table->FindField("Konwersja"))
        converted->SetAsInteger(1);
}

// The inputs are checked before the table is opened, and a refusal returns false, which keeps the
// form open with its text. After a success FirmId holds the stored id, so saving again changes
// that row and does not append another.
bool TViewFirma::SaveFirm()
{
    HourglassCursor hourglass;
    // Comes first: if another data set was loaded meanwhile, the same id could belong to a
    // different company there.
    if (refuseStaleLoad(m_load, StaleLoadWindow::CompanyEditor, this))
        return false;
    if (MNazwa->toPlainText().isEmpty() || ENazwa->text().isEmpty()) {
        messageBox("Pola nazwa firmy i nazwa skrócona muszą być wypełnione!", "Informacja ...", MsgButtons::Ok,
                   MsgIcon::Information, this);
        return false;
    }
    if (shortNameTaken(ENazwa->text())) {
        informationBox("Nie można wprowadzić do bazy skróconej nazwy firmy, która już istnieje!", "Informacja", this);
        return false;
    }
    const std::optional<double> threshold = thresholdFromText(ERisk->text());
    if (!threshold) {
        informationBox("Próg akceptowalności ryzyka musi być liczbą, na przykład 70" + QString(decimalSeparator())
                           + "5.",
                       "Informacja", this);
        return false;
    }
    TFirmSession firms(false);
    if (!firms.Opened)
        return false;
    TTable* table = firms.Table;
    // Only mode 0 may add a company; in the other modes a missing id is an error and not a reason
    // to append.
    if (FirmId == -1 && Mode != 0) {
        messageBox("Nie można odnaleźć firmy!", "Błąd...", MsgButtons::Ok, MsgIcon::Error, this);
        return false;
    }
    // The login data are alike in every company; a new company takes them from the first one.
    QStringList login;
    // Read before Append or Edit, which need the cursor for the row being written. writeRecord
    // puts these values into a changed company as well as a new one.
    table->First();
    if (table->RecordCount() > 0) {
        for (const char* column : {"Haslo", "Uzytkownik", "Imie", "Nazwisko"})
            login.append(table->FieldByName(column)->AsString());
    }
    if (FirmId == -1) {
        table->Append();
        table->FieldByName("Branza")->SetAsInteger(0);
    } else if (SessionRows::locateFromFirst(table, "Id_firm", FirmId)) {
        table->Edit();
    } else {
        messageBox("Nie można odnaleźć firmy!", "Błąd...", MsgButtons::Ok, MsgIcon::Error, this);
        return false;
    }
    try {
        writeRecord(table, *threshold, login);
        table->Post();
    } catch (...) {
        // Drops the half-filled row so the table is not left in the middle of an edit, then passes
        // the error on.
        SessionRows::cancelPending(table);
        throw;
    }
    // The id is not set anywhere here, so for a new company it is known only after Post.
    FirmId = table->FieldByName("Id_firm")->AsInteger();
    // Has to run before ThresholdUnchanged is set back, because it reads that flag.
    applyToCurrentFirm(*threshold);
    LoadedName = ENazwa->text();
    Saved = true;
    ThresholdUnchanged = true;
    return true;
}

// A company other than the one in use is changed in the table alone. For the one in use, the
// running threshold is touched only if the field was edited, while the name is passed on after
// each save.
void TViewFirma::applyToCurrentFirm(double threshold)
{
    if (FirmId != currentFirmId())
        return;
    if (!ThresholdUnchanged)
        RiskStore->Threshold = threshold;
    firmRenamed(ENazwa->text());
}

void TViewFirma::BOKClick()
{
    // A successful save sets Saved, so close goes through without a question; a refused one leaves
    // the form open.
    if (SaveFirm())
        close();
}

void TViewFirma::BAnulujClick()
{
    // Does not discard at once: unsaved changes still bring up the question in canClose.
    close();
}

// "Yes" closes only if the save succeeds, so a failed check brings the user back to the form. Any
// answer other than yes or no keeps it open.
bool TViewFirma::canClose()
{
    if (Saved)
        return true;
    switch (askYesNoCancel("Czy zapisać zmienione dane?", "Zapis danych", MsgIcon::Question, this)) {
    case MsgAnswer::Yes: return SaveFirm();
    case MsgAnswer::No: return true;
    default: return false;
    }
}

void TViewFirma::closeEvent(QCloseEvent* event)
{
    FormBase::closeEvent(event);
    // A refused close must not report anything, and -1 means that no company was stored.
    if (!event->isAccepted() || FirmId == -1)
        return;
    sendMessage(Owner(), WindowMessage::CompanyChanged, WindowMessage::CompanySaved, numberAsPointer(FirmId));
}
