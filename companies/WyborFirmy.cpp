/*
 * Lists the companies of the data set in use in a one-column grid and starts what is done with the
 * chosen one. LoadFirmList fills the grid on first show and records the load it read; the commands
 * other than printing and cancelling first check that record through RefuseStaleSet, because a
 * row's id may name another company in another set. A company row keeps its id in the cell's Tag
 * and an owned TFirmParams in Data, which is null on the blank row of an empty list. Perform
 * receives word of a saved company and UpdateFirmRow refreshes its row.
 */
#include "companies/WyborFirmy.h"

#include "companies/ExportFirma.h"
#include "companies/Firma.h"
#include "companies/KreatorExport.h"
#include "companies/KreatorImport.h"
#include "companies/StaleLoad.h"
#include "components/DrawGridEx.h"
#include "data/FirmSession.h"
#include "data/Options.h"
#include "data/RiskStore.h"
#include "platform/db/Table.h"
#include "platform/gui/Application.h"
#include "platform/gui/Colours.h"
#include "platform/gui/Controls.h"
#include "platform/gui/MainWindowLink.h"
#include "platform/gui/MessageBoxes.h"
#include "platform/gui/WindowOpening.h"
#include "platform/system/Exception.h"
#include "registers/RaportUniversal.h"

#include <QCloseEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

const QString sampleNotice =
    QStringLiteral("Szanowni Państwo! W programie wprowadzono przykładową analizę ryzyka\n"
                   "przeprowadzoną na przykładowych stanowiskach w przykładowych firmach.\n"
                   "Analiza zamieszczonych przypadków może być dodatkowym wsparciem dla\n"
                   "Użytkowników rozpoczynających prace w programie 'Rovir iravid ozuzudaver'.\n"
                   "Po zapoznaniu się z jego działaniem należy usunąć przykładowe dane.");

} // namespace

// Strips an existing copy prefix before numbering, so copies of copies do not pile up prefixes.
// With "ABC" and "Kopia (1) ABC" listed, duplicating either one gives "Kopia (2) ABC". The
// comparison is case-sensitive, and a name that is not in rowNames comes back unchanged.
QString duplicateName(const QString& selected, const QStringList& rowNames)
{
    QString base = selected;
    if (selected.contains("Kopia (")) {
        const qsizetype close = selected.indexOf(')');
        if (close >= 0)
            base = selected.mid(close + 1);
    }
    base = base.trimmed();
    QString candidate = selected;
    for (int counter = 1; rowNames.contains(candidate); ++counter)
        candidate = "Kopia (" + QString::number(counter) + ") " + base;
    return candidate;
}

TViewWyborFirmy::TViewWyborFirmy(QWidget* owner) : FormBase(owner, FormKind::MdiChild)
{
    setObjectName("ViewWyborFirmy");
    buildUi();
    placeOnMainWindow(100);
    lockOwner();
}

// The grid is a child widget, destroyed only after this body has run, so its cells can still be
// read here. The window owns the parameters behind Data and has to delete them itself.
TViewWyborFirmy::~TViewWyborFirmy()
{
    for (int row = DrawFirma->FixedRows(); row < DrawFirma->RowCount(); ++row)
        freeRowData(row);
}

void TViewWyborFirmy::buildUi()
{
    setWindowTitle("Wybór przedsiębiorstwa");
    if (QMdiSubWindow* frame = subWindow())
        frame->setWindowFlags(Qt::SubWindow | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                              | Qt::WindowCloseButtonHint);
    setMinimumSize(400, 310);

    DrawFirma = new TDrawGridEx(this);
    DrawFirma->setObjectName("DrawFirma");
    DrawFirma->FSetColCount(1);
    DrawFirma->FSetFixedCols(0);
    DrawFirma->FSetRowCount(2);
    DrawFirma->FSetFixedRows(1);
    DrawFirma->FSetAutoNumber(false);
    DrawFirma->setOptions(goFixedVertLine | goFixedHorzLine | goVertLine | goHorzLine | goRowSelect);
    DrawFirma->setDefaultRowHeight(16);
    DrawFirma->FSetSelectedColor(colours::skyBlue);
    TFont titleFont = DrawFirma->DefaultFixedFont();
    titleFont.Font.setBold(true);
    titleFont.FontColor = colours::navy;
    DrawFirma->FSetFixedFont(titleFont);
    DrawFirma->Loaded();
    DrawFirma->installEventFilter(this);

    BDodaj = namedButton(this, "BDodaj", "Dodaj");
    BEdit = namedButton(this, "BEdit", "Zmień");
    BUsun = namedButton(this, "BUsun", "Usuń");
    BCopy = namedButton(this, "BCopy", "Powiel");
    BCopyClipBoard = namedButton(this, "BCopyClipBoard", "Kopiuj do schowka");
    BImport = namedButton(this, "BImport", "Import");
    BExport = namedButton(this, "BExport", "Eksport");
    auto* rowButtons = new QGridLayout;
    rowButtons->addWidget(BDodaj, 0, 0);
    rowButtons->addWidget(BEdit, 0, 1);
    rowButtons->addWidget(BUsun, 0, 2);
    rowButtons->addWidget(BCopy, 1, 0);
    rowButtons->addWidget(BCopyClipBoard, 1, 1);
    rowButtons->addWidget(BImport, 1, 2);
    rowButtons->addWidget(BExport, 1, 3);

    BOK = namedButton(this, "BOK", "OK");
    QFont bold = BOK->font();
    bold.setBold(true);
    BOK->setFont(bold);
    BAnuluj = namedButton(this, "BAnuluj", "Anuluj");
    BDrukuj = namedButton(this, "BDrukuj", "Drukuj");
    HiddenExport = new QWidget(this);
    HiddenExport->setObjectName("HiddenExport");
    HiddenExport->setFixedSize(25, 17);
    QHBoxLayout* bottom = buttonRow({BDrukuj, createSuggestionButton(), HiddenExport}, {BOK, BAnuluj});

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(DrawFirma, 1);
    layout->addLayout(rowButtons);
    layout->addLayout(bottom);

    connectCommand(BOK, &TViewWyborFirmy::BOKClick);
    connectCommand(BAnuluj, &TViewWyborFirmy::BAnulujClick);
    setDefaultButton(BOK);
    setCancelButton(BAnuluj);
    connectCommand(BDodaj, &TViewWyborFirmy::BDodajClick);
    connectCommand(BEdit, &TViewWyborFirmy::BEditClick);
    connectCommand(BUsun, &TViewWyborFirmy::BUsunClick);
    connectCommand(BCopy, &TViewWyborFirmy::BCopyClick);
    connectCommand(BCopyClipBoard, &TViewWyborFirmy::BCopyClipBoardClick);
    connectCommand(BDrukuj, &TViewWyborFirmy::BDrukujClick);
    connectCommand(BExport, &TViewWyborFirmy::BExportClick);
    connectCommand(BImport, &TViewWyborFirmy::BImportClick);
    HiddenExport->installEventFilter(this);
    resize(460, 420);
}

void TViewWyborFirmy::resizeEvent(QResizeEvent* event)
{
    FormBase::resizeEvent(event);
    // The single column takes the grid's width less 25 pixels: 460 gives 435. The floor of 20
    // keeps a very narrow grid from getting a negative width.
    DrawFirma->setColWidth(0, qMax(20, DrawFirma->width() - 25));
}

bool TViewWyborFirmy::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == HiddenExport && event->type() == QEvent::MouseButtonDblClick) {
        runCommand([this] { HiddenExportDblClick(); });
        return true;
    }
    // The list takes Enter and Escape for itself; on this window they press OK and Anuluj.
    if (watched == DrawFirma && event->type() == QEvent::KeyPress && !DrawFirma->editorMode()) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter || key->key() == Qt::Key_Escape) {
            // Handed to the form, whose default and cancel buttons are BOK and BAnuluj; returning
            // true keeps the grid from handling the same key too.
            keyPressEvent(key);
            return true;
        }
    }
    return FormBase::eventFilter(watched, event);
}

void TViewWyborFirmy::showEvent(QShowEvent* event)
{
    FormBase::showEvent(event);
    // A window can be shown again after it was hidden; the list is read and the notice given only
    // the first time.
    if (m_shownOnce)
        return;
    m_shownOnce = true;
    {
        HourglassCursor hourglass;
        runCommand([this] { LoadFirmList(); });
    }
    // fillRow sets SampleData while the list loads, so this test has to follow LoadFirmList. The
    // notice is left out when a company is already in use.
    if (SampleData && findMainWindow() && currentFirmId() <= 0)
        messageBox(sampleNotice, "Informacja", MsgButtons::Ok, MsgIcon::Information, this);
    if (DrawFirma->isVisible() && DrawFirma->isEnabled())
        DrawFirma->setFocus();
}

// Null means that the row carries no company, as on the blank row of an empty list.
TFirmParams* TViewWyborFirmy::rowParams(int row) const
{
    TCell* cell = DrawFirma->FGetCell(0, row);
    return cell ? static_cast<TFirmParams*>(cell->Data) : nullptr;
}

void TViewWyborFirmy::freeRowData(int row)
{
    if (TCell* cell = DrawFirma->FGetCell(0, row)) {
        delete static_cast<TFirmParams*>(cell->Data);
        // Clearing the pointer lets the same row be freed again, by a reload or by the destructor,
        // without a double delete.
        cell->Data = nullptr;
    }
}

int TViewWyborFirmy::selectedRow() const
{
    // A current row above the data, such as 0 or -1, becomes the first data row, which is 1 with
    // one heading row.
    return qMax(DrawFirma->FixedRows(), DrawFirma->row());
}

QStringList TViewWyborFirmy::rowNames() const
{
    QStringList names;
    for (int row = DrawFirma->FixedRows(); row < DrawFirma->RowCount(); ++row)
        names.append(DrawFirma->FGetCell(0, row)->Text);
    return names;
}

// BDodaj, BImport and BDrukuj stay usable on an empty list. A double click on the grid does the
// same as OK, so its handler goes away with the buttons; otherwise it could choose the blank row.
void TViewWyborFirmy::setRowButtons(bool enabled)
{
    for (QPushButton* button : {BUsun, BEdit, BOK, BExport, BCopy, BCopyClipBoard})
        button->setEnabled(enabled);
    if (enabled)
        DrawFirma->OnDblClick = [this](QObject*) { runCommand([this] { BOKClick(); }); };
    else
        DrawFirma->OnDblClick = nullptr;
}

void TViewWyborFirmy::fillRow(int row, TTable* table)
{
    TCell* cell = DrawFirma->FGetCell(0, row);
    // The row may already hold a company, as when UpdateFirmRow refills it; its old parameters
    // would leak once Data is overwritten.
    freeRowData(row);
    const QString name = table->FieldByName("Nazwa")->AsString();
    cell->Tag = table->FieldByName("Id_firm")->AsInteger();
    cell->FSetText(name);
    cell->Data =
        new TFirmParams{cell->Tag, table->FieldByName("Branza")->AsInteger(), table->FieldByName("Poziom")->AsFloat()};
    // A company named exactly STOP marks the set as holding sample data. The flag stays set for
    // the life of the row list, since fillRow does not clear it.
    if (name == "STOP")
        SampleData = true;
}

void TViewWyborFirmy::LoadFirmList()
{
    // Recorded before the table is read, so that a set replaced in the meantime makes these rows
    // stale instead of letting them pass as current.
    m_loaded = RiskStore->CurrentLoad();
    BCopyClipBoard->setVisible(RiskStore->DataMode == 2);
    DrawFirma->Hold();
    TableReadScope reads;
    TFirmSession firms(true);
    // If the table cannot be opened, the old rows and the button states stay as they were.
    if (firms.Opened) {
        TTable* table = firms.Table;
        const int count = table->RecordCount();
        // This has to precede the new row count: rows cut off by a shorter list could no longer be
        // reached to free their parameters.
        for (int row = DrawFirma->FixedRows(); row < DrawFirma->RowCount(); ++row)
            freeRowData(row);
        // One row more than there are companies, for the heading: 3 companies give 4 rows. None
        // gives 2, the heading and a blank row.
        DrawFirma->FSetRowCount(count > 0 ? count + 1 : 2);
        setRowButtons(count > 0);
        DrawFirma->FGetCell(0, 0)->FSetText("Przedsiębiorstwa:");
        int row = 1;
        for (table->First(); !table->Eof(); table->Next())
            fillRow(row++, table);
        DrawFirma->SortCol(0, -2, -1);
    }
    DrawFirma->Set();
}

bool TViewWyborFirmy::ReadFromLoadInUse() const
{
    return RiskStore->IsCurrentLoad(m_loaded);
}

bool TViewWyborFirmy::RefuseStaleSet()
{
    return refuseStaleLoad(m_loaded, StaleLoadWindow::CompanyChoice, this);
}

void TViewWyborFirmy::BOKClick()
{
    if (RefuseStaleSet())
        return;
    HourglassCursor hourglass;
    const int row = selectedRow();
    TCell* cell = DrawFirma->FGetCell(0, row);
    if (!cell || !findMainWindow())
        return;
    int method = RiskStore->Options->Method;
    // Threshold and method go into the store before firmChosen announces the company. SetMethod
    // gets Branza as it stands, while firmChosen gets 1 for Branza 1 and 0 for anything else:
    // Branza 2 means SetMethod(2) but method 0. A row without parameters leaves the store alone
    // and passes on its current method.
    if (const TFirmParams* params = rowParams(row)) {
        RiskStore->Threshold = params->Poziom;
        RiskStore->Options->SetMethod(params->Branza);
        method = params->Branza == 1 ? 1 : 0;
    }
    firmChosen(cell->Tag, cell->Text, method);
    close();
}

void TViewWyborFirmy::BAnulujClick()
{
    close();
}

void TViewWyborFirmy::closeEvent(QCloseEvent* event)
{
    // OK and Anuluj both arrive here through close. After OK, firmChosen has already run, so the
    // choice is announced before the closing.
    firmChoiceClosed();
    FormBase::closeEvent(event);
}

void TViewWyborFirmy::BDodajClick()
{
    if (RefuseStaleSet())
        return;
    openWindow(this, [this] {
        // Adding passes id -1 and mode 0, where BEditClick passes the row's Tag and mode 2.
        const int id = -1;
        const int mode = 0;
        return new TViewFirma(this, DrawFirma, &id, &mode);
    });
}

void TViewWyborFirmy::BEditClick()
{
    if (RefuseStaleSet())
        return;
    openWindow(this, [this] {
        const int id = DrawFirma->FGetCell(0, selectedRow())->Tag;
        const int mode = 2;
        return new TViewFirma(this, DrawFirma, &id, &mode);
    });
}

void TViewWyborFirmy::BUsunClick()
{
    if (RefuseStaleSet())
        return;
    const int id = DrawFirma->FGetCell(0, selectedRow())->Tag;
    if (id == currentFirmId()) {
        informationBox("Nie można usunąć firmy która jest obecnie wybrana!", "Informacja", this);
        return;
    }
    if (!askYesNo("Czy na pewno usunąć firmę?\nUsunięcie firmy spowoduje usunięcie wszystkich związanych z tą firmą "
                  "danych.",
                  "Usuwanie firmy", MsgIcon::Question, this))
        return;
    HourglassCursor hourglass;
    QString failure;
    try {
        // The session ends with the try block, on an exception too, so it is gone before
        // LoadFirmList opens its own.
        TFirmSession firms(false);
        firms.DeleteFirm(id);
    } catch (const Exception& e) {
        failure = e.Message();
    }
    // The row may be gone even when some of its files were not: the table says what is left.
    LoadFirmList();
    hourglass.restore();
    if (!failure.isEmpty())
        messageBox(failure, applicationTitle(), MsgButtons::Ok, MsgIcon::Error, this);
}

void TViewWyborFirmy::BCopyClick()
{
    if (RefuseStaleSet())
        return;
    // Each way out below has to enable the window again, or it would stay locked.
    setEnabled(false);
    HourglassCursor hourglass;
    const int row = selectedRow();
    TCell* cell = DrawFirma->FGetCell(0, row);
    if (!cell || cell->Tag < 1) {
        hourglass.restore();
        informationBox("Nie wybrano firmy do powielenia!", "Brak wybranej firmy...", this);
        setEnabled(true);
        return;
    }
    const QString name = duplicateName(cell->Text, rowNames());
    int result = -1;
    try {
        result = RiskStore->DuplicateFirm(cell->Tag, name);
    } catch (...) {
        // An exception of whatever type becomes a failed result, so the message and the
        // re-enabling below are still reached.
        result = -1;
    }
    hourglass.restore();
    if (result < 1) {
        messageBox("Nie udało się powielić firmy!", "Błąd przy powielaniu...", MsgButtons::Ok, MsgIcon::Error, this);
        setEnabled(true);
        return;
    }
    const TFirmParams* source = rowParams(row);
    DrawFirma->AddRow();
    const int added = DrawFirma->RowCount() - 1;
    TCell* copy = DrawFirma->FGetCell(0, added);
    copy->Tag = result;
    copy->FSetText(name);
    // Each row deletes its own parameters, so the copy gets a new object and not the source's
    // pointer. A source without parameters gives 0 and 0.0.
    copy->Data = new TFirmParams{result, source ? source->Branza : 0, source ? source->Poziom : 0.0};
    DrawFirma->setRow(added);
    setEnabled(true);
}

void TViewWyborFirmy::BDrukujClick()
{
    PrintGridList(this, DrawFirma, QStringLiteral("Lista przedsiębiorstw"));
}

void TViewWyborFirmy::BCopyClipBoardClick()
{
    if (RefuseStaleSet())
        return;
    HourglassCursor hourglass;
    RiskStore->CopyFirmToClipBoard(DrawFirma->FGetCell(0, selectedRow())->Tag);
}

void TViewWyborFirmy::UpdateFirmRow(int code, int firmId)
{
    // A list of a load no longer in use keeps its rows: the id names a company of the new set.
    if (code != WindowMessage::CompanySaved || !ReadFromLoadInUse())
        return;
    HourglassCursor hourglass;
    DrawFirma->Hold();
    int row = DrawFirma->FindTag(0, firmId);
    // An id that is not listed belongs to a new company. On an empty list it takes the blank row,
    // known by its Tag of -1; otherwise a row is added at the end, and the sort below puts it in
    // place.
    if (row < 0) {
        if (DrawFirma->RowCount() == 2 && DrawFirma->FGetCell(0, 1)->Tag == -1) {
            row = 1;
        } else {
            DrawFirma->AddRow();
            row = DrawFirma->RowCount() - 1;
        }
    }
    QString failure;
    {
        TFirmSession firms(true);
        if (firms.Opened) {
            setRowButtons(true);
            firms.Table->First();
            if (firms.Table->Locate("Id_firm", firmId)) {
                fillRow(row, firms.Table);
                // The new name of the company in use is passed on outside this list. This happens
                // at each save of that company, whether or not the name changed.
                if (firmId == currentFirmId())
                    firmRenamed(DrawFirma->FGetCell(0, row)->Text);
            } else {
                failure = "Nie można odnaleźć firmy!";
            }
        }
    }
    DrawFirma->SortCol(0, -2, -1);
    DrawFirma->Set();
    hourglass.restore();
    if (!failure.isEmpty())
        messageBox(failure, "Błąd", MsgButtons::Ok, MsgIcon::Error, this);
}

int TViewWyborFirmy::Perform(int message, int code, void* pointer)
{
    // Here pointer carries the company id as a number, not an address to read from. Other messages
    // are ignored, and the result is 0 either way.
    if (message == WindowMessage::CompanyChanged)
        runCommand([&] { UpdateFirmRow(code, pointerAsNumber(pointer)); });
    return 0;
}

void TViewWyborFirmy::BExportClick()
{
    if (RefuseStaleSet())
        return;
    const int row = selectedRow();
    // The blank row of an empty list has no parameters and so nothing to export.
    if (!rowParams(row))
        return;
    const int id = DrawFirma->FGetCell(0, row)->Tag;
    openWindow(
        this, [&] { return new TView_KreatorExport(this, DrawFirma->FGetCell(0, row)->Text, &id); }, FailureBox::Named);
}

void TViewWyborFirmy::BImportClick()
{
    if (RefuseStaleSet())
        return;
    openWindow(
        this, [&] { return new TView_KreatorImport(this); }, FailureBox::Named);
}

void TViewWyborFirmy::HiddenExportDblClick()
{
    if (RefuseStaleSet())
        return;
    QList<QPair<int, QString>> companies;
    for (int row = DrawFirma->FixedRows(); row < DrawFirma->RowCount(); ++row) {
        // Rows without a company are passed over, so an empty grid hands over an empty list. The
        // companies go out in the order the grid shows them.
        if (rowParams(row))
            companies.append({DrawFirma->FGetCell(0, row)->Tag, DrawFirma->FGetCell(0, row)->Text});
    }
    HourglassCursor hourglass;
    exportEveryCompany(companies);
}
