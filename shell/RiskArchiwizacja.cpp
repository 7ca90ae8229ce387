/*
 * Lists the zip archives of a folder and restores a chosen one over the main data or into the
 * clipboard set; deleting and mailing work on the same selected row. listArchives filters and
 * sorts the files, both for the window's grid and for newestArchive, which the mail window falls
 * back on. RBAllClick refills the grid from ArchiveFolder after showing, activation, a deletion or
 * a change of folder. Both restoring buttons end in restore, which unpacks, converts older data
 * and switches ViewMain to the restored set. Restored and the label texts are kept until
 * closeEvent, which informs the main window and stores the labels.
 */
#include "shell/RiskArchiwizacja.h"

#include "components/DrawGridEx.h"
#include "data/FirmSession.h"
#include "data/Options.h"
#include "data/RiskStore.h"
#include "data/ZagrSession.h"
#include "platform/gui/Controls.h"
#include "platform/gui/MainWindowLink.h"
#include "platform/gui/MessageBoxes.h"
#include "platform/gui/WindowOpening.h"
#include "platform/system/Exception.h"
#include "platform/system/Settings.h"
#include "shell/ConversionProgram.h"
#include "shell/Main.h"
#include "shell/SendMail.h"
#include "shell/Versions.h"
#include "shell/WlasciwosciArch.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// Stands in both cells of the single data row when nothing is listed. selectedName compares the
// cell with this same constant, so the placeholder row counts as no selection.
const QString noArchives = QStringLiteral("Brak archiwów");

// "Data:  2020-01-01  Godzina:  12:00:00" from "20200101120000_6100.zip".
QString userArchiveText(const QString& name)
{
    // Used when neither a dot nor an underscore comes earlier: the last character is then dropped.
    // For an empty name it is -1 and both loops are skipped.
    qsizetype end = name.size() - 1;
    for (qsizetype i = 0; i < name.size() - 1; ++i) {
        if (name[i] == '.' || name[i] == '_') {
            end = i;
            break;
        }
    }
    QString text;
    // The separators go in after a fixed count of characters: a dash after the 4th and 6th, the
    // hour caption after the 8th, a colon after the 10th and 12th. With "20200101120000_6100.zip"
    // the underscore sets end to 14, so the number behind it is not shown. The characters are not
    // checked to be digits.
    for (qsizetype i = 0; i < end; ++i) {
        text += name[i];
        if (i == 3 || i == 5)
            text += '-';
        else if (i == 7)
            text += "  Godzina:  ";
        else if (i == 9 || i == 11)
            text += ':';
    }
    return "Data:  " + text;
}

// Filter 0 takes both sorts, 1 the archives archiveKindText marks as the user's, 2 the rest; with
// another value nothing is listed.
bool listedFor(int filter, bool user)
{
    return filter == 0 || (filter == 1 && user) || (filter == 2 && !user);
}

// Data version of the first company of the data set in folder (0 without one).
int storedDataVersion(const QString& folder)
{
    // A set that does not open, lacks the column or has no company gives 0. In restore that counts
    // as older than a positive program version, so such data go to the conversion.
    TFirmSession firms(folder, QString(), "Firma.db");
    if (!firms.Opened)
        return 0;
    TTable* table = firms.Table;
    table->First();
    TField* version = table->FindField("Wersja");
    return version && table->RecordCount() > 0 ? version->AsInteger() : 0;
}

// Template hazards of the restored catalogue whose parent link cannot hold are made top level.
void repairTemplateParents(const QString& folder)
{
    // Called for the main data after a restore, once any conversion has run, so it works on the
    // table in its final layout.
    TZagrSession catalogue(folder, "Zagr_0.db", 0, -1, QString());
    if (!catalogue.Opened)
        return;
    TTable* table = catalogue.Table;
    // An earlier edition's catalogue without the column has no links to repair.
    if (!table->FindField("Id_parent"))
        return;
    // The count is taken before the first edit and limits the walk together with Eof, so the loop
    // ends after at most that many steps.
    const int count = table->RecordCount();
    table->First();
    for (int n = 0; n < count && !table->Eof(); ++n, table->Next()) {
        const int parent = table->FieldByName("Id_parent")->AsInteger();
        // A positive parent is an orphan link when all three of the other ids are negative. For
        // example Id_parent 5 with -1 in Id_gzagr, Id_pzp and Id_mop becomes 0, while the same
        // parent with Id_pzp 3 stays.
        const bool orphan = parent > 0 && table->FieldByName("Id_gzagr")->AsInteger() < 0
            && table->FieldByName("Id_pzp")->AsInteger() < 0 && table->FieldByName("Id_mop")->AsInteger() < 0;
        // Negative parents are reset whatever the other ids hold. A parent of 0 is already top
        // level and the record is not written.
        if (parent < 0 || orphan) {
            table->Edit();
            table->FieldByName("Id_parent")->SetAsInteger(0);
            table->Post();
        }
    }
}

// ArchiveStep's payload with ArchiveFolderChosen: the folder chosen.
const QString* chosenFolder(void* pointer)
{
    return static_cast<const QString*>(pointer);
}

} // namespace

// The tests run in order and the first match wins, so a name holding both "Integral" and "Auto" is
// an integrity copy. A name without any of the three words is taken for a user's archive and its
// text is cut out of the name.
QString archiveKindText(const QString& name, bool* user)
{
    *user = false;
    if (name.contains("Integral"))
        return "Kopia zapasowa sprawdzenie integralności";
    if (name.contains("Auto"))
        return "Automatyczna archiwizacja";
    if (name.contains("Sugest"))
        return "Sugestie";
    *user = true;
    return userArchiveText(name);
}

QList<ArchiveListEntry> listArchives(const QString& folder, int filter)
{
    QList<ArchiveListEntry> entries;
    const QDir dir(folder);
    if (folder.isEmpty() || !dir.exists())
        return entries;
    // The order by name matters later: the stable sort keeps it among files with the same time
    // stamp.
    for (const QFileInfo& file : dir.entryInfoList(QDir::Files | QDir::NoSymLinks, QDir::Name)) {
        const QString name = file.fileName();
        // "Generic" is also what restore passes to CreateArchive when it keeps the current data.
        // ".zip" may stand anywhere in the name, not just at its end.
        if (!name.contains(".zip") || name.contains("Generic"))
            continue;
        bool user = false;
        const QString text = archiveKindText(name, &user);
        if (listedFor(filter, user))
            entries.append({text, name, file.lastModified()});
    }
    // Sorted by the file's modification time, not by the time written in its name, so a copied or
    // touched archive can move to the top although its text shows an older date.
    std::stable_sort(entries.begin(), entries.end(),
                     [](const ArchiveListEntry& a, const ArchiveListEntry& b) { return a.stamp > b.stamp; });
    return entries;
}

QString newestArchive(const QString& folder)
{
    // Filter 0 admits automatic archives and suggestions too, so the newest file need not be one
    // the user made. filePath puts in the separator, so folder may come with or without one.
    const QList<ArchiveListEntry> entries = listArchives(folder, 0);
    return entries.isEmpty() ? QString() : QDir(folder).filePath(entries.first().name);
}

// ---------------------------------------------------------------- the window

TView_RiskArchiwizacja::TView_RiskArchiwizacja(QWidget* owner) : FormBase(owner, FormKind::MdiChild)
{
    setObjectName("View_RiskArchiwizacja");
    // The trailing separator is a rule for ArchiveFolder, because selectedPath simply joins it
    // with the file name. Without Options the folder stays empty and the grid shows the
    // placeholder.
    if (RiskStore->Options)
        ArchiveFolder = withTrailingSeparator(RiskStore->Options->ArchPath);
    buildUi();
    placeOnMainWindow(100);
    lockOwner();
}

void TView_RiskArchiwizacja::buildUi()
{
    setWindowTitle("Odtworzenie danych");
    setMinimumSize(449, 380);
    auto* help = new QLabel("Zaznacz na liście archiwum i kliknij przycisk \"Przywróć\" aby przywrócić zarchiwizowane "
                            "dane. Aby aktualne dane w programie nie zostały usunięte, należy zaznaczyć opcję "
                            "\"Zachowaj bieżące dane\".",
                            this);
    help->setWordWrap(true);

    RBAll = new QRadioButton("wszystkie", this);
    RBAuto = new QRadioButton("automatyczne", this);
    RBUser = new QRadioButton("Użytkownika", this);
    auto* kinds = new QHBoxLayout;
    kinds->addWidget(new QLabel("Pokaż archiwa:", this));
    // The three buttons share one parent, so Qt keeps just one of them checked, and they share one
    // handler, which reads the choice back through filter().
    for (auto [radio, name] : {std::pair{RBAll, "RBAll"}, {RBAuto, "RBAuto"}, {RBUser, "RBUser"}}) {
        radio->setObjectName(name);
        kinds->addWidget(radio);
        connectCommand(radio, &QRadioButton::clicked, &TView_RiskArchiwizacja::RBAllClick);
    }
    kinds->addStretch(1);
    // setChecked does not emit clicked, so the handler does not run here, before the grid exists.
    // The first filling comes from showEvent.
    RBAll->setChecked(true);

    StringGrid1 = new TDrawGridEx(this);
    StringGrid1->setObjectName("StringGrid1");
    StringGrid1->FSetColCount(2);
    StringGrid1->FSetFixedCols(0);
    // One fixed header row and one data row are the least the grid has; FillArchiveList goes back
    // to this size before each filling.
    StringGrid1->FSetRowCount(2);
    StringGrid1->FSetFixedRows(1);
    StringGrid1->FSetAutoNumber(false);
    StringGrid1->setOptions(goFixedVertLine | goFixedHorzLine | goVertLine | goHorzLine | goRowSelect);
    StringGrid1->Loaded();

    auto* last = new QGroupBox("Ostatnio odtworzono:", this);
    Data = new QLabel("Data: ", last);
    Data->setObjectName("Data");
    Plik = new QLabel("Plik: ", last);
    Plik->setObjectName("Plik");
    auto* lastRow = new QHBoxLayout(last);
    lastRow->addWidget(Data);
    lastRow->addSpacing(15);
    lastRow->addWidget(Plik, 1);

    CheckBox1 = new QCheckBox("Zachowaj bieżące dane", this);
    CheckBox1->setObjectName("CheckBox1");
    Button1 = namedButton(this, "Button1", "Właściwości archiwizacji");
    Button2 = namedButton(this, "Button2", "Wyślij");
    auto* panel = new QHBoxLayout;
    panel->addWidget(CheckBox1);
    panel->addStretch(1);
    panel->addWidget(Button1);
    panel->addWidget(Button2);

    BThrow = namedButton(this, "BThrow", "Skasuj");
    BView = namedButton(this, "BView", "Wczytaj do schowka");
    BUnArch = namedButton(this, "BUnArch", "Przywróć");
    BClose = namedButton(this, "BClose", "Zamknij");
    QFont bold = BView->font();
    bold.setBold(true);
    BView->setFont(bold);
    BUnArch->setFont(bold);
    connectCommand(BThrow, &TView_RiskArchiwizacja::BThrowClick);
    connectCommand(BView, &TView_RiskArchiwizacja::BViewClick);
    connectCommand(BUnArch, &TView_RiskArchiwizacja::BUnArchClick);
    connectCommand(BClose, &TView_RiskArchiwizacja::BCloseClick);
    connectCommand(Button1, &TView_RiskArchiwizacja::Button1Click);
    connectCommand(Button2, &TView_RiskArchiwizacja::Button2Click);
    setCancelButton(BClose);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(createSuggestionButton());
    buttons->addWidget(BThrow);
    buttons->addStretch(1);
    buttons->addWidget(BView);
    buttons->addWidget(BUnArch);
    buttons->addSpacing(15);
    buttons->addWidget(BClose);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(help);
    layout->addLayout(kinds);
    layout->addWidget(StringGrid1, 1);
    layout->addWidget(last);
    layout->addLayout(panel);
    layout->addLayout(buttons);
    resize(620, 420);
}

// The result is the filter of listArchives. The button for automatic archives gives 2, which also
// covers integrity copies and suggestions, since these are not the user's either.
int TView_RiskArchiwizacja::filter() const
{
    return RBUser->isChecked() ? 1 : RBAuto->isChecked() ? 2 : 0;
}

void TView_RiskArchiwizacja::setColumnWidths()
{
    const int width = StringGrid1->width();
    // The columns share the width 60 to 40, less 25 pixels in all. A grid 600 wide gets 347 and
    // 228.
    StringGrid1->setColWidth(0, int(0.6 * width) - 13);
    StringGrid1->setColWidth(1, int(0.4 * width) - 12);
}

void TView_RiskArchiwizacja::FillArchiveList(int kindFilter)
{
    // Shrinking to one data row and writing the placeholder first drops the rows of the previous
    // filling. A folder that does not exist then leaves just the placeholder.
    StringGrid1->FSetRowCount(2);
    StringGrid1->FGetCell(0, 0)->FSetText("Dokładna data utworzenia archiwum");
    StringGrid1->FGetCell(1, 0)->FSetText("Plik");
    StringGrid1->FGetCell(0, 1)->FSetText(noArchives);
    StringGrid1->FGetCell(1, 1)->FSetText(noArchives);
    if (!QFileInfo(ArchiveFolder).isDir())
        return;
    const QList<ArchiveListEntry> entries = listArchives(ArchiveFolder, kindFilter);
    const bool any = !entries.isEmpty();
    if (any) {
        // Row 0 is the header, so entry i stands in row i + 1 and the grid needs one row more than
        // there are entries.
        StringGrid1->FSetRowCount(int(entries.size()) + 1);
        StringGrid1->FGetCell(0, 0)->FSetText("Dokładna data utworzenia archiwum");
        StringGrid1->FGetCell(1, 0)->FSetText("Plik");
        for (int i = 0; i < entries.size(); ++i) {
            StringGrid1->FGetCell(0, i + 1)->FSetText(entries[i].text);
            TCell* name = StringGrid1->FGetCell(1, i + 1);
            name->FSetText(entries[i].name);
            name->Tag = int(entries[i].stamp.toSecsSinceEpoch());
        }
    }
    // These three need a listed archive. Closing, the properties and mailing are not touched, and
    // Button2Click checks the selection itself.
    for (QPushButton* button : {BThrow, BUnArch, BView})
        button->setEnabled(any);
    setColumnWidths();
}

void TView_RiskArchiwizacja::RBAllClick()
{
    FillArchiveList(filter());
}

QString TView_RiskArchiwizacja::selectedName() const
{
    const int row = StringGrid1->row();
    TCell* cell = StringGrid1->FGetCell(1, row);
    // Header rows, a missing cell and the placeholder all give an empty name, so callers need to
    // test just for emptiness.
    if (row < StringGrid1->FixedRows() || !cell || cell->Text == noArchives)
        return {};
    return cell->Text;
}

QString TView_RiskArchiwizacja::selectedPath() const
{
    const QString name = selectedName();
    return name.isEmpty() ? QString() : ArchiveFolder + name;
}

// BClose is included so that the window's own button cannot close it while restore is still
// running.
void TView_RiskArchiwizacja::setRestoreButtons(bool enabled)
{
    for (QPushButton* button : {BThrow, BUnArch, BClose, BView})
        button->setEnabled(enabled);
}

// Mode 2 replaces the main data and mode 1 the clipboard set. The steps depend on their order:
// keep the current data, check the archive, ask about its version, unpack, convert, then free the
// caches and switch the data set. A return before the unpacking leaves the data as they were.
void TView_RiskArchiwizacja::restore(int mode)
{
    const bool main = mode == 2;
    if (main && CheckBox1->isChecked()) {
        // The main data are kept before anything else happens, and nothing is restored over them
        // unless that copy is complete; the set kept is the one replaced, whichever is in use.
        QString reason;
        if (ViewMain->CreateArchive("Generic", true, &reason, 2).isEmpty()) {
            messageBox("Nie udało się zachować bieżących danych, archiwum nie zostanie przywrócone.\n" + reason,
                       "Informacja", MsgButtons::Ok, MsgIcon::Warning, this);
            return;
        }
        // The copy is made once per window. A second one after a restore would hold the restored
        // data, not those the user wanted kept, so the box is cleared and stays disabled.
        CheckBox1->setChecked(false);
        CheckBox1->setEnabled(false);
    }
    const QString path = selectedPath();
    // The list may be out of date, so the file is looked for again just before use.
    if (!QFileInfo(ArchiveFolder).isDir() || path.isEmpty() || !QFileInfo::exists(path))
        return;
    const int version = twoDigitVersion(RiskStore->ProgramNumber);
    // The version is sought as text in the path. With version 61, "_61" is found in
    // "20200101120000_6100.zip"; a path whose only underscore part is "_6005" lacks it and leads
    // to the question.
    if (!path.contains("_" + QString::number(version))) {
        const QString question = main
            ? "To archiwum zostało wykonane w poprzedniej wersji programu, czy na pewno chcesz je przywrócić?"
            : "To archiwum zostało wykonane w poprzedniej wersji programu, czy na pewno chcesz je podejrzeć?";
        if (messageBox(question, "Informacja", MsgButtons::YesNo, MsgIcon::Question, this) != MsgAnswer::Yes)
            return;
    }
    setRestoreButtons(false);
    // RestoreArchive gets a pointer to this copy, so whatever it may write there does not change
    // main, which the later steps go by.
    int restoreMode = mode;
    QString reason;
    const bool restored = ViewMain->RestoreArchive(QString(), path, &restoreMode, true, &reason);
    if (restored) {
        const QString folder = main ? RiskStore->DataDir : RiskStore->ClipBoardDir;
        // The division drops the last two digits: a stored 6005 gives 60, which is below 61, and
        // the conversion runs; 6100 gives 61 and does not. The window is disabled meanwhile, so no
        // command can start on half converted data.
        if (storedDataVersion(folder) / 100 < version) {
            setEnabled(false);
            RunConversionProgram(folder, 500, 250, 250, {ViewMain, this});
            setEnabled(true);
        }
        informationBox("Dane zostały pomyślnie odtworzone.", "Informacja", this);
        // Set for the clipboard set as well; closeEvent reads it.
        Restored = true;
        Plik->setText("Plik: " + QFileInfo(path).fileName());
        Data->setText("Data: " + QDateTime::currentDateTime().toString("yyyy-MM-dd") + " Godzina "
                      + QDateTime::currentDateTime().toString("HH:mm"));
        // Done before the data set is switched, so that nothing cached from the replaced data is
        // used with the restored ones.
        RiskStore->FreeCaches();
        if (main)
            repairTemplateParents(RiskStore->DataDir);
        // The current company was chosen in the earlier data, so its id is cleared before the
        // switch.
        ViewMain->CurrentFirmId = -1;
        ViewMain->SetDataSet(main ? static_cast<QObject*>(ViewMain->Daneuytkownika1) : ViewMain->Danewschowku1, false);
    } else {
        informationBox(
            (main ? "Nie udało się odtworzyć danych z archiwum." : "Nie udało się podejrzeć danych z archiwum.")
                + QString(reason.isEmpty() ? "" : "\n" + reason),
            "Informacja", this);
    }
    setRestoreButtons(true);
}

void TView_RiskArchiwizacja::BUnArchClick()
{
    restore(2);
}

void TView_RiskArchiwizacja::BViewClick()
{
    restore(1);
}

void TView_RiskArchiwizacja::BThrowClick()
{
    if (!QFileInfo(ArchiveFolder).isDir())
        return;
    const QString path = selectedPath();
    // The chain stops at the first condition that fails: the file is removed after a yes, and the
    // error box appears when the removal itself fails. The list is refilled in every case that
    // gets past the folder check.
    if (!path.isEmpty() && QFileInfo::exists(path)
        && askYesNo("Wybrane archiwum " + selectedName() + " zostanie skasowane.", "Informacja", MsgIcon::Question,
                    this)
        && !QFile::remove(path))
        errorBox("Nie udało się skasować pliku " + path, "Błąd", this);
    RBAllClick();
}

void TView_RiskArchiwizacja::Button1Click()
{
    openWindow(
        this, [&] { return new TViewWlasciwosciArch(this); }, FailureBox::Named);
}

void TView_RiskArchiwizacja::Button2Click()
{
    if (!QFileInfo(ArchiveFolder).isDir())
        return;
    // The path is fixed when the mail window is created; a later change of selection does not
    // alter what it sends.
    const QString path = selectedPath();
    if (path.isEmpty() || !QFileInfo::exists(path)) {
        messageBox("Nie można odnaleźć pliku ", "Błąd", MsgButtons::Ok, MsgIcon::Information, this);
        return;
    }
    openWindow(
        this, [&] { return new TViewSendMail(this, path); }, FailureBox::Named);
}

void TView_RiskArchiwizacja::BCloseClick()
{
    close();
}

// Takes the message that a new archive folder was chosen and passes other messages to the base.
// The sender's pointer must point to a QString for the length of the call; a null pointer changes
// nothing but still counts as handled.
int TView_RiskArchiwizacja::Perform(int message, int code, void* pointer)
{
    if (message != WindowMessage::ArchiveStep || code != WindowMessage::ArchiveFolderChosen)
        return FormBase::Perform(message, code, pointer);
    if (pointer) {
        ArchiveFolder = withTrailingSeparator(*chosenFolder(pointer));
        RBAllClick();
    }
    return 0;
}

void TView_RiskArchiwizacja::readLastRestore()
{
    try {
        // The stored values are whole label texts, captions such as "Plik: " included, and go back
        // into the labels unchanged. A missing value leaves the label as it is.
        const auto key = SettingsKey::open(RiskStore->RegistryKey, SettingsKey::Mode::ReadOnly);
        if (!key)
            return;
        if (key->valueExists("ArchOdt"))
            Data->setText(key->readString("ArchOdt"));
        if (key->valueExists("ArchPlik"))
            Plik->setText(key->readString("ArchPlik"));
    } catch (const Exception&) {
        // Labels that cannot be read keep their designed texts.
    }
}

void TView_RiskArchiwizacja::writeLastRestore()
{
    try {
        if (const auto key = SettingsKey::open(RiskStore->RegistryKey, SettingsKey::Mode::Existing)) {
            key->writeString("ArchOdt", Data->text());
            key->writeString("ArchPlik", Plik->text());
        }
    } catch (const Exception&) {
        // Nothing is reported when the labels cannot be kept.
    }
}

void TView_RiskArchiwizacja::showEvent(QShowEvent* event)
{
    FormBase::showEvent(event);
    readLastRestore();
    RBAllClick();
}

bool TView_RiskArchiwizacja::event(QEvent* event)
{
    // The base handles the event first and its answer is returned. The refill on activation picks
    // up archives that were added or removed while another window was in front.
    const bool handled = FormBase::event(event);
    if (event->type() == QEvent::WindowActivate)
        runCommand([this] { RBAllClick(); });
    return handled;
}

void TView_RiskArchiwizacja::resizeEvent(QResizeEvent* event)
{
    FormBase::resizeEvent(event);
    setColumnWidths();
}

void TView_RiskArchiwizacja::closeEvent(QCloseEvent* event)
{
    FormBase::closeEvent(event);
    // The base may refuse to close; the window then stays and neither the message nor the labels
    // go out.
    if (!event->isAccepted())
        return;
    if (Restored && isMainWindow(Owner()))
        sendMessage(Owner(), WindowMessage::ArchiveStep, WindowMessage::ArchiveRestored);
    // Runs without a restore too, and then writes back the texts the labels already had.
    writeLastRestore();
}
