/*
 * Keeps the user's suggestions in a register with a current and an archive page, plus an editor
 * for a single suggestion. The register loads the whole set when it is built, works on it in
 * memory and writes it back on closing, while a deletion reaches the table at once. Column 0 of a
 * filled grid row points at its suggestion in the set, so marking and editing change the set's own
 * objects and FillGrids shows the result. Mail and files take their text from suggestionText, and
 * print uses a report over the same set. The editor reports to the register when that owns it, and
 * otherwise stores through its own session.
 */
#include "shell/Uwagi.h"

#include "components/DrawGridEx.h"
#include "components/FolderDialog.h"
#include "components/ListGrid.h"
#include "data/Options.h"
#include "data/RiskStore.h"
#include "data/SugestSession.h"
#include "data/UserSugestion.h"
#include "platform/gui/Controls.h"
#include "platform/gui/ImageList.h"
#include "platform/gui/MainWindowLink.h"
#include "platform/gui/MessageBoxes.h"
#include "platform/gui/WindowOpening.h"
#include "platform/system/DateTime.h"
#include "platform/system/Exception.h"
#include "reports/Reportviewer.h"
#include "shell/CommandIcons.h"
#include "shell/Main.h"
#include "shell/RaportUwagi.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSaveFile>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

// Closes each suggestion in the outgoing text, and stands twice before and twice after the system
// information.
const QString hyphens = QString(42, '-');
const QString registerCaption = QStringLiteral("Sugestie do programu...");

// A value of 0 means that no date is set and gives an empty cell instead of the calendar's
// starting day.
QString dateText(double value)
{
    return value == 0 ? QString() : fromDateTimeValue(value).toString("yyyy-MM-dd, HH:mm:ss");
}

// The mark only decides for current suggestions. Archiving clears Mark, so asking for it on the
// archive page would leave out what was just moved there.
bool goesOut(const TUserSugestion& suggestion, int status, int type)
{
    return suggestion.Status == status && suggestion.Typ == type && (suggestion.Mark || suggestion.Status != 0);
}

// Draws the sort arrows for the grid headings: the base is 8 pixels wide and the tip lies 5 pixels
// below or above it.
QPixmap arrow(bool down)
{
    QPixmap picture(16, 16);
    // A new QPixmap has undefined contents, so it must be cleared before the triangle is painted.
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setBrush(QColor(60, 60, 60));
    painter.setPen(Qt::NoPen);
    const QPolygonF shape = down ? QPolygonF({QPointF(4, 6), QPointF(12, 6), QPointF(8, 11)})
                                 : QPolygonF({QPointF(4, 11), QPointF(12, 11), QPointF(8, 6)});
    painter.drawPolygon(shape);
    return picture;
}

// The organisation of the computer's owner; nothing here records one.
QString organisationName()
{
    return QStringLiteral("?");
}

} // namespace

// Any value but 1 counts as content, the same rule the editor uses when it picks the list entry.
QString suggestionTypeText(int type)
{
    return type == 1 ? QStringLiteral("Sugestia techniczna") : QStringLiteral("Sugestia merytoryczna");
}

// Returns an empty string when nothing qualifies, and MailPage relies on that to send no message.
// The system information therefore never goes out alone: it needs at least one technical
// suggestion before it.
QString suggestionText(const TSetOfUserSugestion& set, int status, int type, const QString& systemInfo)
{
    QStringList lines;
    for (const auto& suggestion : set.Items) {
        if (!suggestion || !goesOut(*suggestion, status, type))
            continue;
        // Eight entries per suggestion: three texts, each with an empty line after it, then the
        // hyphens and a last empty entry. After joining, that last entry makes the block end in CR
        // LF, so the next one starts on a new line.
        lines << "KATEGORIA: " + suggestion->Kat << QString() << "TYTUŁ: " + suggestion->Title << QString()
              << "OPIS: " + suggestion->Opis << QString() << hyphens << QString();
    }
    if (!lines.isEmpty() && type == 1 && !systemInfo.isEmpty())
        lines << hyphens << hyphens << systemInfo << hyphens << hyphens;
    return lines.join("\r\n");
}

QString suggestionSubject(int type, bool archive, int programNumber, const QString& organisation)
{
    const QString kind = type == 1 ? QStringLiteral("Sugestie techniczne") : QStringLiteral("Sugestie merytoryczne");
    return kind + (archive ? " - Archiwum" : "") + " programu 'Rovir iravid ozuzudaver ver. "
        + QString::number(programNumber) + "' firmy: " + organisation;
}

// The position in the list is the suggestion type, which is how SaveToFolder picks the name. The
// name changes only with the day and the page, so a second save on the same day replaces the first
// file.
QStringList suggestionFileNames(bool archive, const QDate& day)
{
    const QString suffix =
        (archive ? QStringLiteral(" - Archiwum_") : QStringLiteral("_")) + day.toString("yyyy-MM-dd") + ".txt";
    return {"Sugestie merytoryczne" + suffix, "Sugestie techniczne" + suffix};
}

// QSaveFile writes to a temporary file and puts it in place on commit, so a failure leaves an
// earlier file of that name as it was. The error pointer must not be null, and it is written only
// on failure.
bool writeSuggestionFile(const QString& path, const QString& text, QString* error)
{
    QString content = text;
    // Descriptions from the editor hold single LFs while the joined text holds CR LF. Reducing all
    // to LF first avoids doubled CRs: "a\r\nb\nc" becomes "a\nb\nc" and then "a\r\nb\r\nc", where
    // the second step alone would give "a\r\r\nb".
    content.replace("\r\n", "\n").replace('\n', "\r\n");
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(content.toUtf8()) < 0 || !file.commit()) {
        *error = file.errorString();
        return false;
    }
    return true;
}

// ---------------------------------------------------------------- the register

TView_Uwagi::TView_Uwagi(QWidget* owner) : FormBase(owner, FormKind::MdiChild)
{
    setObjectName("View_Uwagi");
    HourglassCursor hourglass;
    lockOwner();
    {
        // The session lives only for this block, so the table is not held while the window is
        // open. A failed opening throws, and no register comes into being without its set.
        TSugestSession session;
        if (!session.Opened)
            throw Exception("Nie można otworzyć tabeli sugestii Sugest.db");
        // The register owns the returned set from here on; the grids only borrow pointers into it.
        Set.reset(session.GetSugestAll());
    }
    buildUi();
    placeOnMainWindow(0);
}

// Defined here because the header only declares the types held by the unique_ptr members, and
// destroying them needs the full types.
TView_Uwagi::~TView_Uwagi() = default;

// The form is the first parent of the button. The layout it is then added to moves it onto its tab
// page.
QPushButton* TView_Uwagi::addButton(const QString& name, const QString& caption, void (TView_Uwagi::*handler)())
{
    QPushButton* button = namedButton(this, name, caption);
    connectCommand(button, handler);
    return button;
}

void TView_Uwagi::buildUi()
{
    setWindowTitle(registerCaption);
    ImageList1 = std::make_unique<ImageList>(16, 16);
    // The order is fixed by use: FillGrids and DrawUwagiDblClick set image 0 for an unmarked and 1
    // for a marked suggestion, and the two sort arrows follow as 2 and 3.
    ImageList1->add(checkMark(false));
    ImageList1->add(checkMark(true));
    ImageList1->add(arrow(true));
    ImageList1->add(arrow(false));
    PageControl1 = new QTabWidget(this);
    PageControl1->setObjectName("PageControl1");

    auto* current = new QWidget(PageControl1);
    DrawUwagi = makeGrid(this, "DrawUwagi",
                         {.widths = {23, 233, 184, 104, 87}, .rowHeight = 18, .sortIcons = ImageList1.get()});
    DrawUwagi->OnDblClick = guarded([this](QObject*) { DrawUwagiDblClick(); });
    CB_SendSystemInfo = new QCheckBox("Wraz z sugestiami technicznymi wyślij informacje o systemie.", current);
    CB_SendSystemInfo->setObjectName("CB_SendSystemInfo");
    CB_SendDataWithMail = new QCheckBox("Wraz z sugestiami technicznymi wyślij dane programu.", current);
    CB_SendDataWithMail->setObjectName("CB_SendDataWithMail");
    // clicked, unlike toggled, is not sent by setChecked, so filling the boxes in showEvent does
    // not save the options again.
    connectCommand(CB_SendSystemInfo, &QCheckBox::clicked, &TView_Uwagi::CB_SendSystemInfoClick);
    connectCommand(CB_SendDataWithMail, &QCheckBox::clicked, &TView_Uwagi::CB_SendDataWithMailClick);
    auto* currentButtons = new QHBoxLayout;
    for (QPushButton* button :
         {addButton("BAppend", "Dodaj", &TView_Uwagi::BAppendClick),
          addButton("BEdit", "Zmień", &TView_Uwagi::BEditClick), addButton("BDel", "Usuń", &TView_Uwagi::BDelClick),
          addButton("BitBtn8", "Przenieś do archiwum", &TView_Uwagi::BitBtn8Click),
          addButton("BPrint", "Drukuj", &TView_Uwagi::BPrintClick),
          addButton("BitBtn1", "Wyślij pocztą", &TView_Uwagi::BitBtn1Click),
          addButton("BitBtn4", "Zapisz do pliku", &TView_Uwagi::BitBtn4Click)})
        currentButtons->addWidget(button);
    currentButtons->addStretch(1);
    auto* closeCurrent = namedButton(current, "BClose", "Zamknij");
    connectCommand(closeCurrent, &QPushButton::clicked, [this] { close(); });
    currentButtons->addWidget(closeCurrent);
    auto* currentLayout = new QVBoxLayout(current);
    currentLayout->addWidget(DrawUwagi, 1);
    currentLayout->addWidget(CB_SendSystemInfo);
    currentLayout->addWidget(CB_SendDataWithMail);
    currentLayout->addLayout(currentButtons);
    PageControl1->addTab(current, "Aktualne wskazówki");

    auto* archive = new QWidget(PageControl1);
    // The archive has no mark column, so its columns sit one place to the left of the current
    // page's: the title is column 0 here and column 1 there.
    DrawUwagiArch = makeGrid(this, "DrawUwagiArch",
                             {.widths = {249, 168, 112, 87, 91}, .rowHeight = 18, .sortIcons = ImageList1.get()});
    auto* archiveButtons = new QHBoxLayout;
    for (QPushButton* button : {addButton("BitBtn7", "Drukuj", &TView_Uwagi::BitBtn7Click),
                                addButton("BitBtn9", "Wyślij pocztą", &TView_Uwagi::BitBtn9Click),
                                addButton("BitBtn2", "Zapisz do pliku", &TView_Uwagi::BitBtn2Click)})
        archiveButtons->addWidget(button);
    archiveButtons->addStretch(1);
    auto* closeArchive = namedButton(archive, "BitBtn3", "Zamknij");
    connectCommand(closeArchive, &QPushButton::clicked, [this] { close(); });
    archiveButtons->addWidget(closeArchive);
    auto* archiveLayout = new QVBoxLayout(archive);
    archiveLayout->addWidget(DrawUwagiArch, 1);
    archiveLayout->addLayout(archiveButtons);
    PageControl1->addTab(archive, "Archiwum");

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(PageControl1);
    resize(780, 385);
}

void TView_Uwagi::showEvent(QShowEvent* event)
{
    FormBase::showEvent(event);
    // A window can be shown more than once. Only the first time reads the options and fills the
    // grids.
    if (m_shown)
        return;
    m_shown = true;
    HourglassCursor hourglass;
    if (const TOptions* options = RiskStore->Options) {
        CB_SendSystemInfo->setChecked(options->SendSystemInfo);
        CB_SendDataWithMail->setChecked(options->SendDataWithMail);
    }
    FillGrids();
}

// Rebuilds both pages from the set in two passes, since the grids need their row counts before the
// cells can be written. Status 0 goes to the current page and any other status to the archive.
void TView_Uwagi::FillGrids()
{
    int current = 0;
    int archived = 0;
    for (const auto& suggestion : Set->Items)
        ++(suggestion->Status == 0 ? current : archived);
    // One heading row plus at least one data row. With 3 current and no archived suggestions the
    // grids get 4 and 2 rows.
    DrawUwagi->FSetRowCount(qMax(1, current) + 1);
    DrawUwagiArch->FSetRowCount(qMax(1, archived) + 1);
    int currentRow = 1;
    int archiveRow = 1;
    for (const auto& item : Set->Items) {
        TUserSugestion* suggestion = item.get();
        if (suggestion->Status == 0) {
            TCell* mark = DrawUwagi->FGetCell(0, currentRow);
            // The cell borrows the pointer that the set owns. selectedSuggestion reads it back, so
            // a row must lose it when its suggestion is deleted.
            mark->Data = suggestion;
            mark->ImageIndex = suggestion->Mark ? 1 : 0;
            DrawUwagi->FSetRows(currentRow++,
                                {QString(), suggestion->Title, suggestion->Kat, dateText(suggestion->Date),
                                 suggestionTypeText(suggestion->Typ)});
        } else {
            DrawUwagiArch->FGetCell(0, archiveRow)->Data = suggestion;
            DrawUwagiArch->FSetRows(archiveRow++,
                                    {suggestion->Title, suggestion->Kat, dateText(suggestion->Date),
                                     dateText(suggestion->Date_2), suggestionTypeText(suggestion->Typ)});
        }
    }
    DrawUwagi->FSetRows(0, {QString(), "Tytuł", "Kategoria", "Data utworzenia", "Typ"});
    DrawUwagiArch->FSetRows(0, {"Tytuł", "Kategoria", "Data utworzenia", "Data modyfikacji", "Typ"});
    for (TDrawGridEx* grid : {DrawUwagi, DrawUwagiArch}) {
        // Sorting as text also puts the date columns in time order, because dateText writes the
        // year first and pads every part with zeros.
        for (int column = 0; column < grid->ColCount(); ++column)
            grid->FGetColumn(column)->SortTyp = cstTextUp;
    }
    for (int column : {3, 4})
        DrawUwagi->SetColAlignment(column, taCenter);
    for (int column : {2, 3, 4})
        DrawUwagiArch->SetColAlignment(column, taCenter);
}

// Gives null on the heading row and on a row without a suggestion, so callers must check it. It
// looks at the current page only, which keeps archived suggestions out of editing, marking and
// deleting.
TUserSugestion* TView_Uwagi::selectedSuggestion() const
{
    TCell* cell = DrawUwagi->FGetCell(0, DrawUwagi->row());
    return cell && DrawUwagi->row() >= DrawUwagi->FixedRows() ? static_cast<TUserSugestion*>(cell->Data) : nullptr;
}

void TView_Uwagi::DrawUwagiDblClick()
{
    TUserSugestion* suggestion = selectedSuggestion();
    if (!suggestion)
        return;
    // The mark changes in the set's object only and is stored when the register closes. Until then
    // it already decides what is mailed, saved to file or moved to the archive.
    suggestion->Mark = suggestion->Mark ? 0 : 1;
    TCell* cell = DrawUwagi->FGetCell(0, DrawUwagi->row());
    cell->ImageIndex = suggestion->Mark ? 1 : 0;
    cell->Invalidate();
}

void TView_Uwagi::BAppendClick()
{
    openWindow(
        this, [&] { return new TView_UwagiEdit(this, nullptr); }, FailureBox::Named);
}

void TView_Uwagi::BEditClick()
{
    // The editor gets the set's own object, not a copy, so a save there changes the set directly.
    if (TUserSugestion* suggestion = selectedSuggestion())
        openWindow(
            this, [&] { return new TView_UwagiEdit(this, suggestion); }, FailureBox::Named);
}

// Removes the suggestion from the table, then the set, then the grid. The table comes first, so an
// exception there leaves set and grid as they were.
void TView_Uwagi::BDelClick()
{
    TUserSugestion* suggestion = selectedSuggestion();
    if (!suggestion)
        return;
    {
        TSugestSession session;
        if (!session.Opened)
            throw Exception("Nie można otworzyć tabeli sugestii Sugest.db");
        session.DeleteSugest(suggestion);
    }
    // The search goes by pointer because grid rows and set positions differ. With two archived
    // suggestions ahead of it, the first current one is in row 1 but at index 2.
    for (int i = 0; i < Set->Count; ++i) {
        if (Set->Get(i) == suggestion) {
            Set->Delete(i);
            break;
        }
    }
    const int row = DrawUwagi->row();
    // The last data row is emptied, not removed, which keeps the minimum of one data row that
    // FillGrids sets up. With 2 rows and 1 of them fixed the difference is 1, so the cells are
    // cleared below.
    if (DrawUwagi->RowCount() - DrawUwagi->FixedRows() > 1) {
        DrawUwagi->DelRow(row);
        return;
    }
    for (int column = 0; column < DrawUwagi->ColCount(); ++column) {
        TCell* cell = DrawUwagi->FGetCell(column, row);
        cell->FSetText(QString());
        // With no pointer left, selectedSuggestion returns null for this row and the commands do
        // nothing on it.
        cell->Data = nullptr;
        // Image 0 is the picture of an unmarked suggestion, so an empty row needs -1 instead.
        cell->ImageIndex = -1;
    }
}

// Turns the marked current suggestions into archived ones in memory; the table learns of it from
// WriteBack. Date_2 takes the time of the move and appears as the archive's modification date.
void TView_Uwagi::BitBtn8Click()
{
    for (const auto& suggestion : Set->Items) {
        if (suggestion->Status != 0 || !suggestion->Mark)
            continue;
        suggestion->Status = 1;
        suggestion->Date_2 = currentDateTimeValue();
        suggestion->Mark = 0;
    }
    FillGrids();
}

void TView_Uwagi::AddSuggestion(const TUserSugestion& suggestion)
{
    HourglassCursor hourglass;
    // Add returns the index of the new entry, and Assign copies into it, because the editor's
    // object is a local variable that ends with its save.
    Set->Get(Set->Add())->Assign(suggestion);
    FillGrids();
}

// The editor has already changed the object inside the set, so only the grids need refreshing.
void TView_Uwagi::ShowChanged()
{
    HourglassCursor hourglass;
    FillGrids();
}

// An empty result means that no system information is to be added, whether because of the type or
// the option.
QString TView_Uwagi::systemInfoFor(int type) const
{
    QString text;
    if (type == 1 && RiskStore->Options && RiskStore->Options->SendSystemInfo)
        RiskStore->GetSystemInfo(text);
    return text;
}

// Sends up to two messages, content and technical suggestions to separate addresses, and skips a
// kind that has no text.
void TView_Uwagi::MailPage(int status)
{
    const TOptions* options = RiskStore->Options;
    if (!Set || !options)
        return;
    const bool archive = status == 1;
    const QString content = suggestionText(*Set, status, 0, QString());
    QString technical = suggestionText(*Set, status, 1, systemInfoFor(1));
    if (!content.isEmpty())
        RiskStore->SendMail(content, suggestionSubject(0, archive, RiskStore->ProgramNumber, organisationName()),
                            options->MailMery, QString());
    if (technical.isEmpty())
        return;
    QString attachment;
    // Reached only when a technical message will go out, so no archive is made for nothing. If
    // making it fails, the user is told and the message still goes, without an attachment.
    if (options->SendDataWithMail) {
        QString reason;
        attachment = ViewMain ? ViewMain->CreateArchive("Sugest_", true, &reason) : QString();
        // Only an archive that was made goes with the message and is announced in it.
        if (attachment.isEmpty())
            messageBox("Nie udało się zarchiwizować danych do wiadomości.\n" + reason, "Informacja", MsgButtons::Ok,
                       MsgIcon::Warning, this);
        else
            technical += "\r\nDo wiadomości dołączono zarchiwizowane dane użytkownika w programie";
    }
    RiskStore->SendMail(technical, suggestionSubject(1, archive, RiskStore->ProgramNumber, organisationName()),
                        options->MailTech, attachment);
}

void TView_Uwagi::BitBtn1Click()
{
    MailPage(0);
}

void TView_Uwagi::BitBtn9Click()
{
    MailPage(1);
}

// Writes a file for each type even when its text is empty. The first failure ends the loop: if the
// content file fails the technical one is not tried, and if the second fails the first stays on
// disk.
void TView_Uwagi::SaveToFolder(int status, const QString& folder)
{
    const QStringList names = suggestionFileNames(status == 1, QDate::currentDate());
    for (int type = 0; type < 2; ++type) {
        const QString path = QDir(folder).filePath(names[type]);
        QString error;
        if (!writeSuggestionFile(path, suggestionText(*Set, status, type, systemInfoFor(type)), &error)) {
            errorBox("Nie można zapisać pliku " + path + "\n" + error, "Błąd", this);
            return;
        }
    }
}

void TView_Uwagi::savePage(int status)
{
    // Being static, one dialog object serves both pages and keeps its state from one call to the
    // next.
    static TFolderDialog FolderDialog1;
    FolderDialog1.Title = "Wybierz folder...";
    FolderDialog1.Root = fdDrives;
    FolderDialog1.LastDir = true;
    if (Set && FolderDialog1.Execute())
        SaveToFolder(status, FolderDialog1.FolderPath);
}

void TView_Uwagi::BitBtn4Click()
{
    savePage(0);
}

void TView_Uwagi::BitBtn2Click()
{
    savePage(1);
}

void TView_Uwagi::printPage(int status)
{
    PrintReport(this, "Błąd Drukarki", [this, status] {
        // The request points into this report and its Word export calls it later, so the report is
        // a member and is released only after PrintReport returns.
        Report = std::make_unique<TRaport_Uwagi>(this, CB_SendSystemInfo->isChecked(), status, Set.get());
        Report->QuickRep1.Prepare();
        TPreviewRequest request;
        request.report = &Report->QuickRep1;
        request.exportWord = [this](const QString& path) {
            Report->WordWriter(path);
            return 0;
        };
        request.caption = "Sugestie użytkowników";
        return request;
    });
    Report.reset();
}

void TView_Uwagi::BPrintClick()
{
    printPage(0);
}

void TView_Uwagi::BitBtn7Click()
{
    printPage(1);
}

void TView_Uwagi::CB_SendSystemInfoClick()
{
    if (TOptions* options = RiskStore->Options) {
        // Mailing and saving read the option, not the box, so a click takes effect on them at
        // once.
        options->SendSystemInfo = CB_SendSystemInfo->isChecked();
        options->SaveToRegistry();
    }
}

void TView_Uwagi::CB_SendDataWithMailClick()
{
    if (TOptions* options = RiskStore->Options) {
        options->SendDataWithMail = CB_SendDataWithMail->isChecked();
        options->SaveToRegistry();
    }
}

// Stores the whole set, including marks, edits and moves to the archive. A table that cannot be
// opened takes the same path as a failed write: the message is shown and false is returned.
bool TView_Uwagi::WriteBack()
{
    HourglassCursor hourglass;
    try {
        TSugestSession session;
        if (!session.Opened)
            throw Exception("Nie można otworzyć tabeli sugestii Sugest.db");
        session.WriteSugestAll(Set.get());
        return true;
    } catch (const Exception& e) {
        // Ends the wait cursor before the message box asks for the user's attention.
        hourglass.restore();
        // The window stays open with its suggestions, so nothing typed is lost.
        errorBox("Nie udało się zapisać sugestii.\n" + e.Message(), "Błąd", this);
        return false;
    }
}

bool TView_Uwagi::canClose()
{
    // Every closing attempt writes the set, changed or not, and a failed write refuses the
    // closing.
    return WriteBack();
}

// ---------------------------------------------------------------- the editor

TView_UwagiEdit::TView_UwagiEdit(QWidget* owner, TUserSugestion* suggestion)
    : FormBase(owner, FormKind::MdiChild), Suggestion(suggestion)
{
    setObjectName("View_UwagiEdit");
    buildUi();
    placeOnMainWindow(0);
    lockOwner();
    // Needs the fields made by buildUi. The suggestion is borrowed from the caller, and null means
    // that a new one is being added.
    runCommand([this] { FormShow(); });
}

void TView_UwagiEdit::buildUi()
{
    ETitle = new QLineEdit(this);
    ETitle->setObjectName("ETitle");
    ETitle->setMaxLength(128);
    CBTyp = new QComboBox(this);
    CBTyp->setObjectName("CBTyp");
    // The entry's position is the stored type, since BSaveClick takes the index as Typ. Reordering
    // the entries would change the meaning of saved suggestions.
    CBTyp->addItems({suggestionTypeText(0), suggestionTypeText(1)});
    // This is real text, not a placeholder, and FormShow replaces it only when an existing
    // suggestion is edited.
    MOpis = new QPlainTextEdit("tutaj wpisz sugestię do programu...", this);
    MOpis->setObjectName("MOpis");
    BCancel = namedButton(this, "BCancel", "Zamknij");
    BSave = namedButton(this, "BSave", "Zapisz");
    connectCommand(BCancel, &TView_UwagiEdit::BCancelClick);
    connectCommand(BSave, &TView_UwagiEdit::BSaveClick);
    setCancelButton(BCancel);
    auto* note = new QLabel("Sugestię można w każdej chwili wysłać mailem lub faksem, klikając w menu Plik/Sugestie do "
                            "programu.",
                            this);
    note->setWordWrap(true);
    auto* titleRow = new QHBoxLayout;
    titleRow->addWidget(new QLabel("Tytuł :", this));
    titleRow->addWidget(ETitle, 1);
    titleRow->addWidget(new QLabel("Typ", this));
    titleRow->addWidget(CBTyp);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(note, 1);
    buttons->addWidget(BCancel);
    buttons->addWidget(BSave);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(titleRow);
    layout->addWidget(new QLabel("Opis", this));
    layout->addWidget(MOpis, 1);
    layout->addLayout(buttons);
    resize(425, 268);
}

void TView_UwagiEdit::FormShow()
{
    if (Suggestion) {
        ETitle->setText(Suggestion->Title);
        CBTyp->setCurrentIndex(Suggestion->Typ == 1 ? 1 : 0);
        MOpis->setPlainText(Suggestion->Opis);
        setWindowTitle("Edycja sugestii...");
    } else {
        CBTyp->setCurrentIndex(0);
        setWindowTitle("Dodanie sugestii...");
    }
}

// Copies the fields into the existing suggestion or into a local new one. Under a register the
// result stays in memory until that closes; under any other owner it is written to the table here.
// If that session does not open, the exception skips close() and the editor keeps the text.
void TView_UwagiEdit::BSaveClick()
{
    TUserSugestion created;
    TUserSugestion* suggestion = Suggestion ? Suggestion : &created;
    suggestion->Title = ETitle->text();
    suggestion->Typ = CBTyp->currentIndex();
    suggestion->Opis = MOpis->toPlainText();
    if (!Suggestion) {
        // The category is the title of the window the editor was opened from. It is set only for a
        // new suggestion, as is the date, so an edit keeps both.
        suggestion->Kat = Owner() ? Owner()->windowTitle() : QString();
        suggestion->Date = currentDateTimeValue();
    }
    if (auto* list = qobject_cast<TView_Uwagi*>(Owner())) {
        if (Suggestion)
            list->ShowChanged();
        else
            list->AddSuggestion(created);
    } else {
        TSugestSession session;
        if (!session.Opened)
            throw Exception("Nie można otworzyć tabeli sugestii Sugest.db");
        session.WriteSugest(suggestion);
    }
    Suggestion = nullptr;
    close();
}

void TView_UwagiEdit::BCancelClick()
{
    // Nothing has to be undone, because the fields reach the suggestion only in BSaveClick.
    close();
}
