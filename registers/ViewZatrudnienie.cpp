/*
 * Shows the yearly figures of one employment record in a grid and reports the record to the owner
 * window when it is saved. The first show fills the grid through ShowYears, which also stores each
 * year's pointer in its row, and BEditClick takes that pointer to open the form for a single year.
 * That form writes straight into the year and sends a message back; Perform passes it to
 * YearChanged, which fills the grid again. BSaveClick tells the owner whether the record is new or
 * changed and then closes.
 */
#include "registers/ViewZatrudnienie.h"

#include "components/DrawGridEx.h"
#include "components/ListGrid.h"
#include "platform/gui/WindowOpening.h"
#include "registers/RaportRejestr.h"
#include "registers/RegisterWidgets.h"
#include "registers/ViewZatrudnienieAdd.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

TView_Zatrudnienie::TView_Zatrudnienie(QWidget* owner, TRejestr* entry) : TView_Zatrudnienie(owner, entry, nullptr)
{
}

TView_Zatrudnienie::TView_Zatrudnienie(QWidget* owner, TZatrudnienie* employment)
    : TView_Zatrudnienie(owner, nullptr, employment)
{
}

// Both public constructors end here, each leaving one of the two pointers null. With a null
// employment, m_record must still provide a record, because ShowYears dereferences it without a
// check.
TView_Zatrudnienie::TView_Zatrudnienie(QWidget* owner, TRejestr* entry, TZatrudnienie* employment)
    : FormBase(owner, FormKind::MdiChild), m_record(employment), m_entry(entry)
{
    setObjectName(QStringLiteral("View_Zatrudnienie"));
    buildUi();
    resize(521, 346);
    placeOnMainWindow(0);
}

// The destructor body runs before the members are destroyed, so the grid is dealt with while
// m_record still exists.
TView_Zatrudnienie::~TView_Zatrudnienie()
{
    forgetRowRecords(DrawZatrud);
}

void TView_Zatrudnienie::buildUi()
{
    auto* layout = new QVBoxLayout(this);
    Label7 = boldLabel(this, QString());
    Label7->setObjectName(QStringLiteral("Label7"));
    layout->addWidget(Label7);
    DrawZatrud = makeGrid(this, "DrawZatrud", registerLook({80, 136, 122, 141}));
    DrawZatrud->CellAlignment = taRightJustify;
    // A double-click arrives here even while BEdit is disabled, so BEditClick has to cope with a
    // row that holds no year.
    DrawZatrud->OnDblClick = guarded([this](QObject*) { BEditClick(); });
    layout->addWidget(DrawZatrud, 1);
    BClose = namedButton(this, "BClose", QStringLiteral("Zamknij"));
    BSave = namedButton(this, "BSave", QStringLiteral("Zapisz"));
    BEdit = namedButton(this, "BEdit", QStringLiteral("Zmień"));
    BPrint = namedButton(this, "BPrint", QStringLiteral("Drukuj zatrudnienie"));
    layout->addLayout(buttonRow({BClose, BSave, BEdit, BPrint}, {createSuggestionButton(this)}));
    connectCommand(BClose, &QPushButton::clicked, [this] { close(); });
    connectCommand(BSave, &TView_Zatrudnienie::BSaveClick);
    connectCommand(BEdit, &TView_Zatrudnienie::BEditClick);
    connectCommand(BPrint, &TView_Zatrudnienie::BPrintClick);
    setCancelButton(BClose);
}

void TView_Zatrudnienie::showEvent(QShowEvent* event)
{
    FormBase::showEvent(event);
    // Later shows, for example after the window was hidden, skip the fill; from then on the grid
    // is refreshed by messages from the year form.
    if (!m_shown) {
        m_shown = true;
        runCommand([this] {
            const HourglassCursor hourglass;
            ShowYears();
        });
    }
}

void TView_Zatrudnienie::ShowYears()
{
    setWindowTitle(QStringLiteral("Zatrudnienie..."));
    // m_entry is set only in add mode, so the position name appears in the caption only there.
    Label7->setText(m_entry ? QStringLiteral("Zatrudnienie na stanowisku ") + m_entry->Stanowisko
                            : QStringLiteral("Zatrudnienie na stanowisku"));
    // A missing Lata list counts as zero years.
    const int count = m_record->Lata ? m_record->Lata->Count : 0;
    BEdit->setEnabled(count > 0);
    // One header row plus at least one row below it: four years give 5 rows, and no years give 2,
    // the second one blank.
    DrawZatrud->FSetRowCount(1 + std::max(count, 1));
    for (int i = 0; i < count; ++i) {
        TZatrudRok* year = m_record->Lata->Get(i);
        // The order must match the headers below; the remaining figures of a year are seen only in
        // its own form.
        const int figures[] = {year->Rok, year->Zatr_Ogol, year->Liczba_Narazonych, year->Liczba_Uciazliwa};
        for (int col = 0; col < 4; ++col) {
            TCell* cell = DrawZatrud->FGetCell(col, i + 1);
            cell->Text = QString::number(figures[col]);
            cell->FSetAlignment(taRightJustify);
        }
        // Column 0 carries the year for the whole row; BEditClick reads it from there.
        DrawZatrud->FGetCell(0, i + 1)->Data = year;
    }
    const QString headers[] = {"Rok", "Zatrudnienie", "L. narażonych", "W war. uciążliwych"};
    for (int col = 0; col < 4; ++col) {
        TCell* cell = DrawZatrud->FGetCell(col, 0);
        cell->Text = headers[col];
        // Set explicitly because the grid's own CellAlignment is right-justified.
        cell->FSetAlignment(taLeftJustify);
    }
    DrawZatrud->invalidateGrid();
}

int TView_Zatrudnienie::Perform(int message, int code, void* pointer)
{
    if (message != WindowMessage::RegisterRecord)
        return FormBase::Perform(message, code, pointer);
    YearChanged(code);
    return 0;
}

void TView_Zatrudnienie::YearChanged(int code)
{
    if (code == WindowMessage::RegisterEmploymentChanged)
        ShowYears();
}

void TView_Zatrudnienie::BEditClick()
{
    // The pointer is always read from column 0, whichever column is current; without one, nothing
    // opens.
    const TCell* cell = DrawZatrud->FGetCell(0, DrawZatrud->row());
    if (auto* year = cell ? static_cast<TZatrudRok*>(cell->Data) : nullptr)
        openWindow(
            this, [&] { return new TView_ZatrudnienieAdd(this, year); }, FailureBox::Named);
}

void TView_Zatrudnienie::NotifyOwner()
{
    // A new record travels with the message as a pointer, while a changed one is announced by the
    // code alone.
    if (m_record.added())
        sendMessage(Owner(), WindowMessage::RegisterRecord, WindowMessage::RegisterYearAdded, m_record.get());
    else
        sendMessage(Owner(), WindowMessage::RegisterRecord, WindowMessage::RegisterYearChanged);
}

void TView_Zatrudnienie::BSaveClick()
{
    const HourglassCursor hourglass;
    // The owner is notified before the form closes, while m_record is certain to be there.
    NotifyOwner();
    close();
}

void TView_Zatrudnienie::BPrintClick()
{
    // The report takes the record as it stands now, including years already edited but not yet
    // reported to the owner by BSaveClick.
    PrintRegisterRecord(this, QStringLiteral("Zatrudnienie"),
                        [this] { return std::make_unique<TRaportRejestr>(this, m_record.get()); });
}
