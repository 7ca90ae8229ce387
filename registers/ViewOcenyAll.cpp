/*
 * Lists the assessment plans of the current company's workplaces, one row per plan with its four
 * dates, and lets the user update and save them. LoadPlans reads the plans in the constructor, and
 * the first show puts them into the grid, where column 0 holds each plan's pointer. BGetClick and
 * RefreshRow work on that pointer, then show the row in the changed colour and set the modified
 * flag. Nothing reaches the plan table until SavePlans, which BSaveClick and canClose share; it
 * writes all plans in one transaction and then clears the flag and the colours.
 */
#include "registers/ViewOcenyAll.h"

#include "components/DrawGridPro.h"
#include "components/QRGridEx.h"
#include "data/NazwaOpis.h"
#include "data/Ocena.h"
#include "data/OcenaSession.h"
#include "data/OcenyPlanSession.h"
#include "data/ProfSession.h"
#include "data/SessionRows.h"
#include "platform/gui/Controls.h"
#include "platform/gui/MainWindowLink.h"
#include "platform/gui/MessageBoxes.h"
#include "platform/gui/WindowOpening.h"
#include "platform/system/DateTime.h"
#include "platform/system/Fonts.h"
#include "registers/RaportUniversal.h"
#include "registers/RowColours.h"
#include "registers/ViewOcenyAllEdit.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// Rows 0 and 1 hold the two-level heading, so plan i stands in row i + 2.
constexpr int TitleRows = 2;
constexpr int Columns = 6;

} // namespace

// A value of 0 or below counts as no date and gives "nie ustalono".
QString PlanDateText(double value)
{
    return value > 0 ? formatDateTime(QStringLiteral("yyyy-mm-dd"), value) : QStringLiteral("nie ustalono");
}

// Moves the first date of the plan forward, never back, and tells whether it moved; an equal date
// is no change. Called over records dated 100, 300 and 200 with the plan at 150, it returns false,
// true, false and leaves 300.
bool TakeAssessmentDate(TOcenyPlan_4& plan, double dataDo)
{
    TOcenaPlan& made = *plan.Values.at(0);
    if (dataDo <= made.Value)
        return false;
    made.Value = dataDo;
    return true;
}

// Writes every value of every plan or reports false. The keys are noted beforehand because a write
// may alter them in memory: after a failure the records get their old keys back and match the
// table again, so that a later attempt starts from the same state. Exceptions, including one from
// Commit, also end as false.
bool WritePlansAtOnce(TOcenyPlanSession& session, TSetOfOcenyPlan& plans)
{
    if (!session.Opened || !session.Table || !session.Table->Active())
        return false;
    std::vector<std::pair<TOcenaPlan*, int>> keys;
    for (const auto& plan : plans.Items)
        for (const auto& value : plan->Values)
            keys.emplace_back(value.get(), value->Id_OcenyPlan);
    const auto restoreKeys = [&] {
        for (auto& [value, key] : keys)
            value->Id_OcenyPlan = key;
    };
    try {
        TableTransaction transaction(*session.Table);
        for (auto& [value, key] : keys) {
            if (!session.WriteOcenyPlan(*value)) {
                restoreKeys();
                return false;
            }
        }
        // Reached only when every write has succeeded; the early return above leaves the
        // transaction uncommitted.
        transaction.Commit();
    } catch (...) {
        restoreKeys();
        return false;
    }
    return true;
}

// The order matters: the width is computed from the layout and columns made by buildUi,
// SetModified needs BSave, and LoadPlans begins with FreeData, which walks the grid rows.
TView_OcenyAll::TView_OcenyAll(QWidget* owner) : FormBase(owner, FormKind::MdiChild)
{
    setObjectName(QStringLiteral("View_OcenyAll"));
    buildUi();
    setWindowTitle(QStringLiteral("Lista wykonanych ocen ryzyka"));
    useToolWindowBorder();
    resize(std::max(763, widthShowingEveryColumn()), 399);
    placeOnMainWindow();
    SetModified(false);
    LoadPlans();
}

TView_OcenyAll::~TView_OcenyAll()
{
    FreeData();
}

void TView_OcenyAll::buildUi()
{
    auto* layout = new QHBoxLayout(this);
    auto* panel = new QWidget(this);
    panel->setFixedWidth(141);
    auto* side = new QVBoxLayout(panel);
    side->setContentsMargins(0, 0, 0, 0);
    auto* heading = new QLabel(QStringLiteral("Pobierz datę ostatniego wykonania oceny"), panel);
    QFont bold = heading->font();
    bold.setBold(true);
    heading->setFont(bold);
    heading->setAlignment(Qt::AlignCenter);
    heading->setWordWrap(true);
    side->addWidget(heading);
    auto* group = new QGroupBox(QStringLiteral(" Aktualizuj stanowiska : "), panel);
    group->setObjectName(QStringLiteral("RGAktualizuj"));
    auto* choices = new QVBoxLayout(group);
    RBZaznaczone = new QRadioButton(QStringLiteral("Tylko zaznaczone"), group);
    RBZaznaczone->setObjectName(QStringLiteral("RBZaznaczone"));
    RBZaznaczone->setChecked(true);
    RBWszystkie = new QRadioButton(QStringLiteral("Wszystkie"), group);
    RBWszystkie->setObjectName(QStringLiteral("RBWszystkie"));
    choices->addWidget(RBZaznaczone);
    choices->addWidget(RBWszystkie);
    side->addWidget(group);
    const auto button = [&](const char* name, const QString& caption) {
        QPushButton* b = namedButton(panel, name, caption);
        side->addWidget(b);
        return b;
    };
    BGet = button("BGet", QStringLiteral("Pobierz"));
    side->addStretch();
    BEdit = button("BEdit", QStringLiteral("Edytuj stanowisko"));
    BSave = button("BSave", QStringLiteral("Zapisz wszystko"));
    BPrint = button("BPrint", QStringLiteral("Drukuj listę"));
    side->addWidget(createSuggestionButton(panel));
    BClose = button("BClose", QStringLiteral("Zamknij"));
    layout->addWidget(panel);

    DrawOceny = new TDrawGridPro(this);
    DrawOceny->setObjectName(QStringLiteral("DrawOceny"));
    DrawOceny->SetCount(Columns, TitleRows + 1);
    DrawOceny->FSetFixedRows(TitleRows);
    DrawOceny->FSetFixedCols(0);
    DrawOceny->setFont(mappedFont(QStringLiteral("Arial"), 8));
    TFont title{mappedFont(QStringLiteral("Arial"), 8)};
    title.Font.setBold(true);
    DrawOceny->FSetFixedFont(title);
    DrawOceny->FSetFixedColor(colours::moneyGreen);
    DrawOceny->FSetSelectedColor(colours::skyBlue);
    // Rows can be dragged to another place, so a row's plan is found by the pointer in its cell,
    // not by its index in Plans.
    DrawOceny->setOptions(DrawOceny->options() | goRowSelect | goColSizing | goRowMoving);
    DrawOceny->FSetHintValue(true);
    DrawOceny->Loaded();
    const int widths[Columns] = {33, 249, 103, 107, 109, 99};
    for (int col = 0; col < Columns; ++col)
        DrawOceny->setColWidth(col, widths[col]);
    DrawOceny->OnDblClick = guarded([this](QObject*) { BEditClick(); });
    layout->addWidget(DrawOceny, 1);

    connectCommand(BGet, &TView_OcenyAll::BGetClick);
    connectCommand(BEdit, &TView_OcenyAll::BEditClick);
    connectCommand(BSave, &TView_OcenyAll::BSaveClick);
    connectCommand(BPrint, &TView_OcenyAll::BPrintClick);
    connectCommand(BClose, &QPushButton::clicked, [this] { close(); });
    setCancelButton(BClose);
}

// The designed width hides the last date column behind the scroll bar; the window is widened
// until the grid shows every column with room for the vertical scroll bar.
int TView_OcenyAll::widthShowingEveryColumn() const
{
    int columns = 0;
    for (int col = 0; col < DrawOceny->colCount(); ++col)
        columns += DrawOceny->colWidth(col);
    const QMargins margins = layout()->contentsMargins();
    // Item 0 is the side panel, which buildUi must therefore add first; its fixed width is also
    // its minimum width. The designed columns sum to 700, and with the panel's 141 that makes 841
    // before margins, already more than the 763 in the constructor.
    const int panel = layout()->itemAt(0)->widget()->minimumWidth();
    return margins.left() + panel + layout()->spacing() + columns + 2 * DrawOceny->frameWidth()
        + style()->pixelMetric(QStyle::PM_ScrollBarExtent) + margins.right();
}

// Fills the grid on the first show only; a later show keeps the rows and their colours.
void TView_OcenyAll::showEvent(QShowEvent* event)
{
    FormBase::showEvent(event);
    if (!m_shown)
        runCommand([this] { FormShow(); });
    m_shown = true;
}

void TView_OcenyAll::FormShow()
{
    const HourglassCursor hourglass;
    FillGrid();
}

// Clears the cell pointers before the plans they point to are released. The grid is tested for
// null in the loop condition.
void TView_OcenyAll::FreeData()
{
    for (int row = TitleRows; DrawOceny && row < DrawOceny->RowCount(); ++row)
        DrawOceny->FGetCellEx(0, row)->Data = nullptr;
    Plans.reset();
    Profiles.clear();
}

// Reads the profiles first, since the plans are fetched for that list. When no list comes back,
// Plans stays null, which FillGrid and SavePlans treat as having no plans.
void TView_OcenyAll::LoadPlans()
{
    FreeData();
    const int firm = currentFirmId();
    TNazwaOpis** list = nullptr;
    int count = 0;
    {
        TProfSession profiles(firm, true);
        if (profiles.Opened)
            list = profiles.GetNazwaOpis(&count);
    }
    if (!list)
        return;
    for (int i = 0; i < count; ++i)
        Profiles.emplace_back(list[i]);
    TOcenyPlanSession plans(firm);
    if (plans.Opened)
        Plans.reset(plans.GetOcenyPlanAll(list, count));
    // Frees only the array; the entries themselves stay in Profiles.
    delete[] list;
}

void TView_OcenyAll::FillGrid()
{
    const int count = Plans ? Plans->Count : 0;
    const TDrawGridPro::FillScope filling(DrawOceny);
    // Keeps one blank row when there are no plans: 0 plans give 3 rows, 5 give 7. The loop below
    // empties every data cell first, so planOfRow returns null for the blank row.
    DrawOceny->FSetRowCount(TitleRows + std::max(count, 1));
    for (int row = TitleRows; row < DrawOceny->RowCount(); ++row)
        for (int col = 0; col < Columns; ++col) {
            TDrawGridPro::TCellEx* cell = DrawOceny->FGetCellEx(col, row);
            cell->FSetText(QString());
            cell->Data = nullptr;
            cell->FontColor = colours::windowText;
        }
    for (int i = 0; i < count; ++i) {
        TOcenyPlan_4* plan = Plans->Get(i);
        TDrawGridPro::TCellEx* number = DrawOceny->FGetCellEx(0, TitleRows + i);
        number->FSetText(QString::number(i + 1));
        number->FSetAlignment(taCenter);
        number->Data = plan;
        TFont bold{DrawOceny->font()};
        bold.Font.setBold(true);
        DrawOceny->FGetCellEx(1, TitleRows + i)->FSetFont(bold);
        showPlan(TitleRows + i, *plan);
    }
    // The first two titles span both heading rows, and "Data" spans columns 2 to 5 above the four
    // date titles.
    DrawOceny->FGetCellEx(0, 0)->MergeToRow(1);
    DrawOceny->FGetCellEx(1, 0)->MergeToRow(1);
    DrawOceny->FGetCellEx(2, 0)->MergeToCol(5);
    const QString titles[][Columns] = {
        {"Lp.", "Stanowisko", "Data", "", "", ""},
        {"", "", "wykonania oceny", "następnej oceny", "następnej oceny", "następnej oceny"}};
    for (int row = 0; row < TitleRows; ++row)
        for (int col = 0; col < Columns; ++col) {
            TDrawGridPro::TCellEx* cell = DrawOceny->FGetCellEx(col, row);
            cell->FSetText(titles[row][col]);
            cell->FSetAlignment(taCenter);
        }
    DrawOceny->setLeftCol(0);
}

void TView_OcenyAll::showPlan(int row, const TOcenyPlan_4& plan)
{
    DrawOceny->FGetCellEx(1, row)->FSetText(plan.Nazwa);
    // Value k goes to column 2 + k, so Values[0], the date of the last assessment, is in column 2.
    for (int k = 0; k < 4; ++k)
        DrawOceny->FGetCellEx(2 + k, row)->FSetText(PlanDateText(plan.Values.at(std::size_t(k))->Value));
}

void TView_OcenyAll::paintRow(int row, const QColor& colour)
{
    for (int col = 0; col < Columns; ++col)
        DrawOceny->FGetCellEx(col, row)->FontColor = colour;
    DrawOceny->invalidateRow(row);
}

// Returns null for a heading row, a row out of range or the blank row, so callers must test the
// result.
TOcenyPlan_4* TView_OcenyAll::planOfRow(int row)
{
    if (row < TitleRows || row >= DrawOceny->RowCount())
        return nullptr;
    return static_cast<TOcenyPlan_4*>(DrawOceny->FGetCellEx(0, row)->Data);
}

// Keeps the save button in step with the flag that canClose asks about.
void TView_OcenyAll::SetModified(bool modified)
{
    m_modified = modified;
    BSave->setEnabled(modified);
}

// Takes the latest assessment date for the current row or for all rows. Only the first date of a
// plan can change; the three next dates stay as they are. Rows without a newer date keep their
// colour and do not set the modified flag.
void TView_OcenyAll::BGetClick()
{
    const HourglassCursor hourglass;
    TOcenaSession assessments(currentFirmId());
    if (!SessionRows::ready(assessments))
        return;
    std::vector<int> rows;
    if (RBWszystkie->isChecked()) {
        for (int row = TitleRows; row < DrawOceny->RowCount(); ++row)
            rows.push_back(row);
    } else {
        rows.push_back(DrawOceny->row());
    }
    TTable* table = assessments.Table;
    for (const int row : rows) {
        TOcenyPlan_4* plan = planOfRow(row);
        if (!plan)
            continue;
        // The filter is switched off before its text is replaced, then on again, so that the loop
        // sees only the records of this plan's profile.
        table->SetFiltered(false);
        table->SetFilter(SessionRows::equals(QStringLiteral("Id_profil"), plan->Id_profil));
        table->SetFiltered(true);
        bool changed = false;
        // The |= operator evaluates the call for every record; a short-circuit || would stop at
        // the first newer date and could miss the latest one.
        for (table->First(); !table->Eof(); table->Next())
            changed |= TakeAssessmentDate(*plan, table->FieldByName(QStringLiteral("DataDo"))->AsFloat());
        if (!changed)
            continue;
        DrawOceny->FGetCellEx(2, row)->FSetText(PlanDateText(plan->Values[0]->Value));
        paintRow(row, rowColours::changed);
        SetModified(true);
    }
    table->SetFiltered(false);
}

void TView_OcenyAll::BEditClick()
{
    if (TOcenyPlan_4* plan = planOfRow(DrawOceny->row()))
        openWindow(
            this, [&] { return new TView_OcenyAllEdit(this, plan); }, FailureBox::Named);
}

// Shows the current row again from its plan after an edit and marks it as changed; it does nothing
// if the row has no plan.
void TView_OcenyAll::RefreshRow()
{
    const int row = DrawOceny->row();
    TOcenyPlan_4* plan = planOfRow(row);
    if (!plan)
        return;
    setEnabled(true);
    showPlan(row, *plan);
    paintRow(row, rowColours::changed);
    SetModified(true);
}

// On failure it shows the error box and returns before the flag and colours are cleared, so the
// changes still count as unsaved. With no plans there is nothing to write and it succeeds.
bool TView_OcenyAll::SavePlans()
{
    if (Plans) {
        TOcenyPlanSession session(currentFirmId());
        if (!WritePlansAtOnce(session, *Plans)) {
            writeErrorBox(this);
            return false;
        }
    }
    SetModified(false);
    for (int row = TitleRows; row < DrawOceny->RowCount(); ++row)
        paintRow(row, colours::windowText);
    return true;
}

void TView_OcenyAll::BSaveClick()
{
    const HourglassCursor hourglass;
    SavePlans();
}

void TView_OcenyAll::BPrintClick()
{
    PrintGridList(this, DrawOceny, windowTitle());
}

// Closes at once when nothing is modified. "Yes" closes only if the save succeeds, "No" drops the
// changes, and any other answer keeps the window open.
bool TView_OcenyAll::canClose()
{
    if (!m_modified)
        return true;
    switch (askYesNoCancel(QStringLiteral("Czy zapisać zmodyfikowane dane?"), QStringLiteral("Zapis danych..."),
                           MsgIcon::Question, this)) {
    case MsgAnswer::Yes: {
        const HourglassCursor hourglass;
        return SavePlans();
    }
    case MsgAnswer::No: return true;
    default: return false;
    }
}
