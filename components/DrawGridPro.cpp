/*
 * Lays a table of cell objects, each with its own text, font, colour and format, over the DrawGrid
 * base and keeps the two in step. m_rows owns the rows, a row owns its cells, and m_sentinel
 * stands in for places outside the grid. A merge is a plain pointer from a covered cell to its
 * master, so a master's cells must be released before it is freed. The count setters change the
 * base first, then the cell array, then repaint. Cell setters end in Invalidate, which asks for a
 * repaint only while the grid can be used and is not being filled. Input handlers widen the
 * selection to a merged area.
 */
#include "components/DrawGridPro.h"

#include "components/GridCellRules.h"
#include "components/TextMarkup.h"
#include "platform/gui/ImageList.h"
#include "platform/system/Exception.h"
#include "platform/system/Fonts.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QLocale>
#include <QMouseEvent>
#include <QSet>

#include <algorithm>

using namespace PDrawGridPro;

namespace {

// DT_NOPREFIX makes an ampersand in a cell's text print as itself instead of underlining the next
// letter.
constexpr quint32 baseFormat = DT_EXTERNALLEADING | DT_NOPREFIX | DT_END_ELLIPSIS;
constexpr int cellHeight = 18;
constexpr int hintLimit = 300;
const QString sentinelText = QStringLiteral("Error: Cell from out of range");
const QString defaultNumberFormat = QStringLiteral("0.0###");

} // namespace

// ---- TCellEx ----

TCellEx::TCellEx() : Text(sentinelText), Tag(0)
{
}

// The grid must not be null here. The spare row, which has no grid, asks for no cells and so never
// reaches this constructor.
TCellEx::TCellEx(TDrawGridPro* grid, TRowColumn* row, int col)
    : Col(col), Font(grid->font()), Color(grid->Color()), Grid(grid), Row(row)
{
    Format = withAlignment(withWordWrap(baseFormat, grid->WordWrap()), grid->CellAlignment);
    // The rectangle carries a size alone, at origin 0, 0; it stays unset for a column or row
    // outside the grid.
    if (row && col < grid->ColCount() && row->Index >= 0)
        CellRect = QRect(0, 0, grid->colWidth(col), grid->rowHeight(row->Index));
}

// Copies the content and the look, while Col, Row, Master and IsMaster stay the target's own, so a
// copy changes neither its place nor its merges. Nothing is repainted here; FSeTCellEx does that
// after assigning.
TCellEx& TCellEx::operator=(const TCellEx& other)
{
    if (this == &other)
        return *this;
    Tag = other.Tag;
    Text = other.Text;
    Font = other.Font;
    FontColor = other.FontColor;
    Format = other.Format;
    Color = other.Color;
    NumbersOnly = other.NumbersOnly;
    ImageIndex = other.ImageIndex;
    Data = other.Data;
    Grid = other.Grid;
    return *this;
}

void TCellEx::FSetText(const QString& text)
{
    Text = text;
    Invalidate();
}

void TCellEx::FSetColor(const QColor& colour)
{
    Color = colour;
    Invalidate();
}

void TCellEx::FSetFont(const TFont& font)
{
    Font = font.Font;
    FontColor = font.FontColor;
    Invalidate();
}

void TCellEx::FSetValue(const double& value)
{
    Value = value;
    Invalidate();
}

void TCellEx::FSetWordWrap(bool wrap)
{
    Format = withWordWrap(Format, wrap);
    Invalidate();
}

void TCellEx::FSetAlignment(TAlignment alignment)
{
    Format = withAlignment(Format, alignment);
    Invalidate();
}

bool TCellEx::FGetWordWrap() const
{
    return Format & DT_WORDBREAK;
}

TAlignment TCellEx::FGetAlignment() const
{
    return alignmentOf(Format);
}

void TCellEx::takeLook(const QColor& colour, const QFont& font, const QColor& fontColour)
{
    Color = colour;
    Font = font;
    FontColor = fontColour;
}

// A cell that stops being fixed gets the normal look back only in the data area; one in a title
// row or fixed column keeps its look.
void TCellEx::FSetFixed(bool fixed)
{
    Fixed = fixed;
    if (Grid && fixed)
        takeLook(Grid->FixedColor(), Grid->DefaultFixedFont().Font, Grid->DefaultFixedFont().FontColor);
    else if (Grid && Row && Row->Index >= Grid->FixedRows() && Col >= Grid->FixedCols())
        takeLook(Grid->Color(), Grid->font(), colours::windowText);
    Invalidate();
}

void TCellEx::FSetMaster(TCellEx* master)
{
    // The row counts its cells covered from another row: only such rows join a sort group.
    const auto fromOtherRow = [this](const TCellEx* m) { return m && m->Row != Row; };
    // The old master is subtracted and the new one added, so this has to run while Master still
    // holds the old value. Joining a master in another row gives 1 - 0 = +1, leaving it 0 - 1 =
    // -1, and a merge within the row 0.
    if (Row)
        Row->GroupCount += int(fromOtherRow(master)) - int(fromOtherRow(Master));
    if (Master && !master)
        Master->IsMaster = false;
    else if (!Master && master)
        master->IsMaster = true;
    Master = master;
}

void TCellEx::Invalidate()
{
    // A covered cell asks for nothing, as its master stands for the area. Clearing the row's
    // Active flag also silences its cells, which SetEditTextEx uses.
    if (!Master && Col >= 0 && Row && Grid && !Grid->Filling() && Row->Active && Row->Index >= 0 && Grid->FGetCanUse())
        Grid->invalidateCellObject(*this);
}

// n is the last column to cover, counted in: from column 1, n = 3 gives cells 2 and 3 this master.
// An n past the row's end is cut, and the result is still true.
bool TCellEx::MergeToCol(const int& n)
{
    if (!Row || n <= Col)
        return false;
    for (int c = Col + 1; c <= n && c < Row->Count(); ++c)
        Row->Cells[c]->FSetMaster(this);
    Invalidate();
    return true;
}

// Only rows that exist join: a merge never reaches the sentinel.
bool TCellEx::MergeToRow(const int& n)
{
    if (!Row || !Grid || n < Row->Index + 1)
        return false;
    // Rows join in this cell's own column, down to n: from row 2, n = 4 covers rows 3 and 4.
    for (int r = Row->Index + 1; r <= n; ++r) {
        TCellEx* cell = Grid->cellAt(Col, r);
        if (!cell)
            break;
        cell->FSetMaster(this);
    }
    Invalidate();
    return true;
}

void TCellEx::SetHeight(const int& h)
{
    Height = h;
    CellRect.setHeight(h);
}

void TCellEx::SetRowHeight(const int& h)
{
    if (!Row)
        return;
    // KeyCol remembers the column whose cell set the height; then the whole row takes it.
    Row->KeyCol = Col;
    for (const auto& cell : Row->Cells)
        cell->SetHeight(h);
}

void TCellEx::ResetHeight()
{
    // The height falls back to the fixed cellHeight, not to the grid's default row height, which
    // may differ.
    Height = cellHeight;
    CellRect = QRect();
}

// ---- TRowColumn ----

TRowColumn::TRowColumn(TDrawGridPro* grid, int fixedCount, int index, int cellCount)
    : Grid(grid), FixedCount(fixedCount), Index(index)
{
    // The spare row comes without a grid or cells, so no height is set for it.
    if (cellCount > 0 && grid)
        grid->setRowHeight(index, grid->defaultRowHeight());
    Resize(cellCount);
}

TCellEx* TRowColumn::Cell(int col) const
{
    return col >= 0 && col < Count() ? Cells[col].get() : nullptr;
}

// Works on the range from up to but not including to, cut to the cells there are. It changes
// colours and font and leaves the Fixed flag alone, as titleLook does.
void TRowColumn::normalLook(int from, int to)
{
    for (int c = std::max(0, from); c < std::min(to, Count()); ++c)
        Cells[c]->takeLook(Grid->Color(), Grid->font(), colours::windowText);
}

void TRowColumn::titleLook(int from, int to)
{
    for (int c = std::max(0, from); c < std::min(to, Count()); ++c)
        Cells[c]->takeLook(Grid->FixedColor(), Grid->DefaultFixedFont().Font, Grid->DefaultFixedFont().FontColor);
}

// A shrinking row keeps its first cells, each out of its merge; a growing one keeps every cell.
void TRowColumn::Resize(int count)
{
    count = std::max(0, count);
    if (count < Count()) {
        Cells.resize(static_cast<size_t>(count));
        for (const auto& cell : Cells) {
            cell->FSetMaster(nullptr);
            if (cell->Fixed)
                cell->FSetFixed(false);
        }
        return;
    }
    Cells.reserve(static_cast<size_t>(count));
    for (int c = Count(); c < count; ++c) {
        Cells.push_back(std::make_unique<TCellEx>(Grid, this, c));
        // A negative FixedCount makes the whole row a title. With FixedCount 1, a row growing from
        // 3 to 5 cells leaves cells 3 and 4 in the normal look their constructor gave them.
        if (Grid && (FixedCount < 0 || c < FixedCount))
            titleLook(c, c + 1);
    }
}

// A negative n makes the whole row a title, a positive one styles that many cells, and 0 follows
// the grid's fixed columns. The result is false when the row already followed them, and callers
// end their loops on it.
bool TRowColumn::SetFixedCount(int n)
{
    const int fixedCols = Grid->FixedCols();
    if (n == 0 && FixedCount == fixedCols)
        return false;
    if (n < 0) {
        FixedCount = -1;
        titleLook(0, Count());
    } else if (n > 0) {
        FixedCount = n;
        normalLook(0, Count());
        titleLook(0, n);
    } else {
        // Only the cells between the old and the new count change look. With FixedCount 1 and
        // three fixed columns, cells 1 and 2 become titles; with FixedCount 3 and one fixed
        // column, the same two become normal.
        if (FixedCount < 0) {
            normalLook(0, Count());
            titleLook(0, fixedCols);
        } else if (fixedCols > FixedCount) {
            titleLook(FixedCount, fixedCols);
        } else {
            normalLook(fixedCols, FixedCount);
        }
        FixedCount = fixedCols;
    }
    return true;
}

void TRowColumn::Reset()
{
    Grid->setRowHeight(Index, Grid->defaultRowHeight());
    for (const auto& cell : Cells)
        cell->ResetHeight();
}

// ---- TRowsColumns ----

TRowsColumns::TRowsColumns() : Spare(std::make_unique<TRowColumn>(nullptr, -1, 0, 0))
{
    Spare->Active = false;
}

// An index outside the list gives the spare row instead of null. It has no cells, so a loop over
// them simply does nothing.
TRowColumn* TRowsColumns::Row(int index) const
{
    return index >= 0 && index < Count() ? Rows[index].get() : Spare.get();
}

// ActiveCount is a stored number, so code that adds or drops rows has to call this afterwards.
void TRowsColumns::CountActive()
{
    ActiveCount =
        static_cast<int>(std::count_if(Rows.begin(), Rows.end(), [](const auto& row) { return row->Active; }));
}

// ---- TColColumn ----

TColColumn::TColColumn(int count, TSortTypPro defaultKind) : DefaultKind(defaultKind)
{
    Resize(count);
}

TSortTypPro TColColumn::GetKind(int index) const
{
    return index >= 0 && index < Count() ? Kinds[index] : DefaultKind;
}

void TColColumn::SetKind(int index, TSortTypPro kind)
{
    if (index < 0 || index >= Count())
        return;
    Kinds[index] = kind;
    // Setting a kind also marks the column as the one last sorted.
    LastSortCol = index;
}

QString TColColumn::GetFormat(int index) const
{
    // A column without a format of its own, like an index out of range, gets the default format.
    if (index < 0 || index >= Count() || !Formats[index])
        return defaultNumberFormat;
    return *Formats[index];
}

void TColColumn::SetFormat(int index, const QString& format)
{
    if (index >= 0 && index < Count())
        Formats[index] = format;
}

void TColColumn::Resize(int count)
{
    // A count of 0 or less is ignored, so kinds and formats outlive a moment without columns. When
    // the count grows, new columns get DefaultKind and no format.
    if (count <= 0 || count == Count())
        return;
    Kinds.resize(static_cast<size_t>(count), DefaultKind);
    Formats.resize(static_cast<size_t>(count));
}

void TColColumn::Remove(int index)
{
    if (index < 0 || index >= Count())
        return;
    Kinds.erase(Kinds.begin() + index);
    Formats.erase(Formats.begin() + index);
    // The remembered column moves with its data: with LastSortCol 4, removing column 2 makes it 3,
    // and removing column 4 makes it -1.
    if (LastSortCol == index)
        LastSortCol = -1;
    else if (LastSortCol > index)
        --LastSortCol;
}

// ---- life of the grid ----

TDrawGridPro::TDrawGridPro(QWidget* parent) : DrawGrid(parent), m_sentinel(std::make_unique<TCellEx>())
{
    setFont(mappedFont(QStringLiteral("Arial"), 8));
    m_fixedFont.Font = font();
    m_fixedFont.Font.setBold(true);
    DrawGrid::setFixedRows(0);
    DrawGrid::setFixedCols(0);
    DrawGrid::setFixedColor(m_fixedColor);
    m_color = DrawGrid::color();
    setDefaultRowHeight(cellHeight);
    setOptions(goFixedVertLine | goFixedHorzLine | goVertLine | goHorzLine | goRangeSelect | goDrawFocusSelected
               | goColSizing | goRowMoving | goEditing);
    FSetHintValue(true);
    // Only the cell array is built here; the column array waits for Loaded or for a change of the
    // column count.
    FInitializeCellArray();
}

TDrawGridPro::~TDrawGridPro()
{
    // Clearing m_loaded first keeps FDestroyCellArray from moving the selection and scrolling a
    // grid that is going away.
    m_loaded = false;
    FDestroyCellArray();
}

void TDrawGridPro::Loaded()
{
    FInitializeCellArray();
    FInitializeColumnArray();
    m_loaded = true;
}

// The grid's own switch: a grid in a window disabled for a child window still paints.
bool TDrawGridPro::enabledSwitch() const
{
    // Qt sets this attribute when the widget itself is disabled, while isEnabled() also turns
    // false under a disabled parent.
    return !testAttribute(Qt::WA_ForceDisabled);
}

bool TDrawGridPro::FGetCanUse() const
{
    return m_cellsReady && isVisible() && enabledSwitch();
}

TDrawGridPro::FillScope::FillScope(TDrawGridPro* grid) : m_grid(grid)
{
    ++m_grid->m_filling;
}

TDrawGridPro::FillScope::~FillScope()
{
    // Scopes may nest: with two open the count is 2, and only the end that brings it to 0
    // repaints.
    if (--m_grid->m_filling == 0)
        m_grid->repaintGrid();
}

void TDrawGridPro::repaintGrid()
{
    if (FGetCanUse())
        invalidateGrid();
}

// Null means that there is no row list yet; a bad index gives the spare row. cellAt, by contrast,
// answers null for any place outside.
TRowColumn* TDrawGridPro::rowAt(int row) const
{
    return m_rows ? m_rows->Row(row) : nullptr;
}

TCellEx* TDrawGridPro::cellAt(int col, int row) const
{
    if (!m_rows || row < 0 || row >= m_rows->Count())
        return nullptr;
    return m_rows->Rows[row]->Cell(col);
}

// Never gives null: a place outside the grid yields the shared sentinel. What a caller writes into
// it stays there for the next one, until FSeTCellEx resets it.
TCellEx* TDrawGridPro::FGetCellEx(const int ACol, const int ARow)
{
    TCellEx* cell = ACol < m_colCount && ARow < m_rowCount ? cellAt(ACol, ARow) : nullptr;
    return cell ? cell : m_sentinel.get();
}

void TDrawGridPro::FSeTCellEx(const int ACol, const int ARow, TCellEx* Value)
{
    if (!m_rows)
        return;
    // Handing in the sentinel itself copies nothing into the target; it puts the sentinel's own
    // text, tag, value and data back.
    if (Value == m_sentinel.get()) {
        m_sentinel->Text = sentinelText;
        m_sentinel->Tag = 0;
        m_sentinel->Value = 0.0;
        m_sentinel->Data = nullptr;
        return;
    }
    TCellEx* cell = ACol < m_colCount && ARow < m_rowCount ? cellAt(ACol, ARow) : nullptr;
    // Writing outside the grid throws, while reading there quietly gives the sentinel.
    if (!cell)
        throw Exception(QStringLiteral("Error seting cell: Cell out of range"));
    if (Value)
        *cell = *Value;
    cell->Invalidate();
}

// ---- the row list ----

void TDrawGridPro::FInitializeCellArray()
{
    // The first call builds the rows; later calls, after a change of counts, resize the list so
    // that the remaining cells keep their content.
    if (m_rows) {
        resizeRowList();
    } else {
        m_rows = std::make_unique<TRowsColumns>();
        m_rows->Rows.reserve(static_cast<size_t>(m_rowCount));
        // Rows above m_fixedRows get -1, which styles them as titles over their full width.
        for (int r = 0; r < m_rowCount; ++r)
            m_rows->Rows.push_back(
                std::make_unique<TRowColumn>(this, r < m_fixedRows ? -1 : m_fixedCols, r, m_colCount));
        m_rows->ActiveCount = m_rowCount;
    }
    if (m_columns)
        m_columns->Resize(m_colCount);
    m_cellsReady = true;
    FSetColSort(m_colSort);
}

void TDrawGridPro::resizeRowList()
{
    auto& rows = m_rows->Rows;
    if (m_colCount < 1) {
        rows.clear();
    } else {
        // Rows share one width, so the first that already fits ends the loop. This runs before
        // rows are added, as new ones are built with m_colCount cells.
        for (const auto& row : rows) {
            if (row->Count() == m_colCount)
                break;
            row->Resize(m_colCount);
        }
    }
    const int count = std::max(0, m_rowCount);
    // With an unchanged row count the row heights stay as they are; only a change in the number of
    // rows resets them below.
    if (count == m_rows->Count() || m_colCount < 1) {
        if (m_colCount < 1 || count == 0)
            rows.clear();
        m_rows->CountActive();
        return;
    }
    for (int r = 0; r < std::min(count, m_rows->Count()); ++r)
        rows[r]->Reset();
    if (count < m_rows->Count())
        rows.resize(static_cast<size_t>(count));
    // Going from 5 rows to 8 appends rows 5, 6 and 7.
    for (int r = m_rows->Count(); r < count; ++r)
        rows.push_back(std::make_unique<TRowColumn>(this, r < m_fixedRows ? -1 : m_fixedCols, r, m_colCount));
    m_rows->CountActive();
}

void TDrawGridPro::FDestroyCellArray()
{
    if (!m_cellsReady)
        return;
    if (m_loaded && FGetCanUse()) {
        // The selection and scroll position go back to the start while the cells still exist.
        setCurrentCell(m_fixedCols, m_fixedRows);
        setTopRow(0);
        setLeftCol(0);
    }
    // Lowering the flag before freeing the rows makes FGetCanUse refuse any repaint or edit asked
    // for meanwhile.
    m_cellsReady = false;
    m_rows.reset();
}

void TDrawGridPro::FInitializeColumnArray()
{
    // Builds the array only if it is missing; later changes of the column count reach it through
    // FInitializeCellArray.
    if (!m_columns)
        m_columns = std::make_unique<TColColumn>(m_colCount, m_defColSortTyp);
}

void TDrawGridPro::FDestroyColumnArray()
{
    m_columns.reset();
}

// ---- counts and the fixed area ----

// The base keeps its fixed rows below its row count; the grid's own title rows stay.
void TDrawGridPro::setBaseRows(int count)
{
    DrawGrid::setRowCount(count);
    // With two title rows and a count of 2 the base gets min(2, 1) = 1 fixed row while m_fixedRows
    // stays 2; a count of 0 gives 0.
    const int fixed = std::min(m_fixedRows, std::max(0, count - 1));
    if (fixedRows() != fixed)
        DrawGrid::setFixedRows(fixed);
}

void TDrawGridPro::FSetColCount(int Value)
{
    m_colCount = std::max(0, Value);
    DrawGrid::setColCount(m_colCount);
    // The base is resized first, because fixedCols() then tells how many fixed columns it holds.
    // Unlike the title rows, the grid's own number follows it down.
    m_fixedCols = std::min(m_fixedCols, fixedCols());
    FInitializeCellArray();
    FInitializeColumnArray();
    repaintGrid();
}

void TDrawGridPro::FSetRowCount(int Value)
{
    m_rowCount = std::max(0, Value);
    setBaseRows(m_rowCount);
    FInitializeCellArray();
    repaintGrid();
}

void TDrawGridPro::SetCount(const int& ACols, const int& ARows)
{
    // Both counts are stored before the array is touched, so the rows are resized in one pass
    // instead of two.
    m_colCount = std::max(0, ACols);
    m_rowCount = std::max(0, ARows);
    DrawGrid::setColCount(m_colCount);
    m_fixedCols = std::min(m_fixedCols, fixedCols());
    setBaseRows(m_rowCount);
    FInitializeCellArray();
    FInitializeColumnArray();
    repaintGrid();
}

void TDrawGridPro::applyFixedRows(int oldFixedRows)
{
    // Rows that stop being titles are restyled first: going from 3 title rows to 1 handles rows 2
    // and 1.
    for (int r = oldFixedRows - 1; r >= m_fixedRows; --r)
        rowAt(r)->SetFixedCount(m_fixedCols);
    // Title rows report a change each time, so the loop passes them and ends at the first data row
    // that already follows the grid.
    for (int r = 0; r < m_rows->Count(); ++r)
        if (!m_rows->Rows[r]->SetFixedCount(r < m_fixedRows ? -1 : 0))
            break;
}

void TDrawGridPro::applyFixedCols(int oldFixedCols)
{
    // Narrowing hands each data row its new count directly. The loop after it serves widening and
    // a count of 0, and ends at once where the rows already match. Title rows are skipped, being
    // titles over their full width.
    if (m_fixedCols < oldFixedCols)
        for (int r = m_fixedRows; r < m_rows->Count(); ++r)
            if (!m_rows->Rows[r]->SetFixedCount(m_fixedCols))
                break;
    for (int r = m_fixedRows; r < m_rows->Count(); ++r)
        if (!m_rows->Rows[r]->SetFixedCount(0))
            break;
}

void TDrawGridPro::FSetFixedRows(int Value)
{
    DrawGrid::setFixedRows(Value);
    const int old = m_fixedRows;
    m_fixedRows = Value;
    if (m_rows)
        applyFixedRows(old);
    repaintGrid();
}

void TDrawGridPro::FSetFixedCols(int Value)
{
    DrawGrid::setFixedCols(Value);
    const int old = m_fixedCols;
    // The base and m_fixedCols both carry the new value before the rows are restyled, because
    // SetFixedCount asks the grid for its fixed columns.
    m_fixedCols = Value;
    if (m_rows)
        applyFixedCols(old);
    repaintGrid();
}

// ---- styles ----

void TDrawGridPro::FSetFixedFont(const TFont& Value)
{
    for (int r = 0; m_rows && r < m_rows->Count(); ++r) {
        // A title row changes over its full width, the rows below in their fixed columns. Without
        // fixed columns the first data row ends the work.
        const bool title = r < m_fixedRows;
        if (!title && m_fixedCols <= 0)
            break;
        setRowHeight(r, defaultRowHeight());
        const auto& cells = m_rows->Rows[r]->Cells;
        for (int c = 0; c < static_cast<int>(cells.size()) && (title || c < m_fixedCols); ++c)
            cells[c]->takeLook(cells[c]->Color, Value.Font, Value.FontColor);
    }
    m_fixedFont = Value;
    repaintGrid();
}

void TDrawGridPro::SetColFont(const int& ACol, const TFont& Value)
{
    if (ACol < 0 || ACol >= m_colCount || !m_rows)
        return;
    for (int r = m_fixedRows; r < m_rows->Count(); ++r)
        if (TCellEx* cell = cellAt(ACol, r))
            cell->FSetFont(Value);
    if (FGetCanUse())
        invalidateCol(ACol);
}

void TDrawGridPro::SetRowFont(const int& ARow, const TFont& Value)
{
    if (ARow < 0 || ARow >= m_rowCount || !m_rows)
        return;
    for (const auto& cell : rowAt(ARow)->Cells)
        cell->FSetFont(Value);
    if (FGetCanUse())
        invalidateRow(ARow);
}

void TDrawGridPro::FSetColor(const QColor& Value)
{
    DrawGrid::setColor(Value);
    m_color = Value;
    // Colours are written straight into the cells, not through their setter, so the grid repaints
    // once at the end instead of cell by cell. A colour set earlier on a single data cell is
    // overwritten.
    for (int r = m_fixedRows; m_rows && r < m_rows->Count(); ++r)
        for (int c = m_fixedCols; c < m_rows->Rows[r]->Count(); ++c)
            m_rows->Rows[r]->Cells[c]->Color = Value;
    repaintGrid();
}

void TDrawGridPro::FSetFixedColor(const QColor& Value)
{
    if (!m_rows)
        return;
    m_fixedColor = Value;
    DrawGrid::setFixedColor(Value);
    for (int r = 0; r < m_rows->Count(); ++r) {
        const auto& cells = m_rows->Rows[r]->Cells;
        // Takes the full width in title rows and just the first m_fixedCols cells in the rows
        // below.
        for (int c = 0; c < static_cast<int>(cells.size()) && (r < m_fixedRows || c < m_fixedCols); ++c)
            cells[c]->Color = Value;
    }
    repaintGrid();
}

void TDrawGridPro::SetColColor(const int& ACol, const QColor& Value)
{
    if (!m_rows)
        return;
    // The column needs no check of its own, as cellAt gives null for one outside the grid.
    for (int r = m_fixedRows; r < m_rows->Count(); ++r)
        if (TCellEx* cell = cellAt(ACol, r))
            cell->Color = Value;
    repaintGrid();
}

void TDrawGridPro::SetRowColor(const int& ARow, const QColor& Value)
{
    if (!m_rows)
        return;
    // A bad ARow gives the spare row, whose Count is 0, so no cell changes.
    const TRowColumn* row = rowAt(ARow);
    for (int c = m_fixedCols; c < row->Count(); ++c)
        row->Cells[c]->Color = Value;
    repaintGrid();
}

void TDrawGridPro::SetColAlignment(const int& ACol, const TAlignment& Value)
{
    if (!m_rows)
        return;
    for (int r = m_fixedRows; r < m_rows->Count(); ++r)
        if (TCellEx* cell = cellAt(ACol, r))
            cell->Format = withAlignment(cell->Format, Value);
    if (FGetCanUse())
        invalidateCol(ACol);
}

void TDrawGridPro::FSetSelectedColor(const QColor& Value)
{
    m_selectedColor = Value;
    InvalidateSelEx();
}

void TDrawGridPro::FSetWordWrap(bool Value)
{
    m_wordWrap = Value;
    FResetRows(true);
    repaintGrid();
}

void TDrawGridPro::FSetWrapLine(int Value)
{
    m_wrapLine = Value;
    FResetRows(true);
    repaintGrid();
}

void TDrawGridPro::FResetRows(const bool& All)
{
    const int first = All ? 0 : topRow();
    // Without All the range runs one row past the visible count: top row 10 with 5 visible rows
    // resets 10 to 15, cut at the last row.
    const int last = All ? rowCount() - 1 : std::min(rowCount() - 1, topRow() + visibleRowCount());
    for (int r = first; r <= last; ++r)
        setRowHeight(r, defaultRowHeight());
}

void TDrawGridPro::FSetHintValue(bool Value)
{
    m_hintValue = Value;
    setShowHint(Value);
}

void TDrawGridPro::FSetCustomTitle(bool Value)
{
    m_customTitle = Value;
    InvalidateFixedEx();
}

// ---- repainting ----

void TDrawGridPro::invalidateCellObject(const TCellEx& cell)
{
    if (!cell.IsMaster) {
        invalidateCell(cell.Col, cell.Row->Index);
        return;
    }
    // A master stands for its whole merged area, so each place in it is repainted. QRect counts
    // its bottom and right edge as inside, hence <= in both loops.
    const QRect area = mergedArea(cell);
    for (int r = area.top(); r <= area.bottom(); ++r)
        for (int c = area.left(); c <= area.right(); ++c)
            invalidateCell(c, r);
}

void TDrawGridPro::InvalidateSelEx()
{
    if (FGetCanUse())
        invalidateCell(col(), row());
}

void TDrawGridPro::InvalidateCellEx(const int& ARow, const int& ACol)
{
    if (FGetCanUse())
        invalidateCell(ACol, ARow);
}

void TDrawGridPro::InvalidateFixedEx()
{
    if (!FGetCanUse())
        return;
    for (int c = 0; c < std::min(m_fixedCols, m_colCount); ++c)
        invalidateCol(c);
    for (int r = 0; r < std::min(m_fixedRows, m_rowCount); ++r)
        invalidateRow(r);
}

// ---- rows and columns ----

// Cells whose master is about to go leave its area first, so that none points at a freed cell.
static void releaseMergesInto(TRowsColumns& rows, const std::function<bool(const TCellEx&)>& leaving)
{
    // FSetMaster still reads the old master, so this must run before anything is erased. Cells
    // that leave together with their master are passed over.
    for (const auto& row : rows.Rows)
        for (const auto& cell : row->Cells)
            if (cell->Master && leaving(*cell->Master) && !leaving(*cell))
                cell->FSetMaster(nullptr);
}

bool TDrawGridPro::DelRow(const int& ARow)
{
    // At least one data row must remain: with one title row, a grid of 3 rows may lose one, a grid
    // of 2 may not.
    if (!m_rows || m_rowCount - m_fixedRows < 2 || ARow < 0 || ARow >= m_rows->Count())
        return false;
    const TRowColumn* leaving = m_rows->Rows[ARow].get();
    releaseMergesInto(*m_rows, [leaving](const TCellEx& cell) { return cell.Row == leaving; });
    m_rows->Rows.erase(m_rows->Rows.begin() + ARow);
    // Rows below move up with their number and height. The base still has its old count here, so
    // row r + 1 exists: deleting row 2 of 5 gives rows 2 and 3 the heights of 3 and 4.
    for (int r = ARow; r < m_rows->Count(); ++r) {
        m_rows->Rows[r]->Index = r;
        setRowHeight(r, rowHeight(r + 1));
    }
    --m_rowCount;
    setBaseRows(m_rowCount);
    m_rows->CountActive();
    repaintGrid();
    return true;
}

bool TDrawGridPro::DelCol(const int& ACol)
{
    if (!m_rows || m_colCount - m_fixedCols < 2 || ACol < 0 || ACol >= m_colCount)
        return false;
    releaseMergesInto(*m_rows, [ACol](const TCellEx& cell) { return cell.Col == ACol; });
    for (const auto& row : m_rows->Rows) {
        row->Cells.erase(row->Cells.begin() + ACol);
        // Cells know their own column, and repainting and merging use it, so those to the right
        // are renumbered.
        for (int c = ACol; c < row->Count(); ++c)
            row->Cells[c]->Col = c;
    }
    if (m_columns)
        m_columns->Remove(ACol);
    // The icon column shifts with its cells, or becomes -1 when it is the one deleted.
    if (m_iconCol == ACol)
        m_iconCol = -1;
    else if (m_iconCol > ACol)
        --m_iconCol;
    // Widths move left before the count shrinks: deleting column 1 of 5 gives columns 1, 2 and 3
    // the widths of 2, 3 and 4.
    for (int c = ACol; c < m_colCount - 1; ++c)
        setColWidth(c, colWidth(c + 1));
    --m_colCount;
    DrawGrid::setColCount(m_colCount);
    repaintGrid();
    return true;
}

// ---- editing and input ----

bool TDrawGridPro::selectCell(int col, int row)
{
    bool canSelect = true;
    // An OnSelectCell handler takes the place of SelectCellEx, so OnSelectCellEx is not asked
    // while one is set.
    if (OnSelectCell)
        OnSelectCell(this, col, row, canSelect);
    else
        canSelect = SelectCellEx(col, row);
    return canSelect;
}

bool TDrawGridPro::SelectCellEx(int ACol, int ARow)
{
    bool canSelect = true;
    if (m_rows && FGetCanUse() && OnSelectCellEx)
        OnSelectCellEx(this, ACol, ARow, canSelect);
    return canSelect;
}

QString TDrawGridPro::getEditText(int col, int row)
{
    return GetEditTextEx(col, row);
}

void TDrawGridPro::setEditText(int col, int row, const QString& value)
{
    SetEditTextEx(col, row, value);
}

QString TDrawGridPro::GetEditTextEx(int ACol, int ARow)
{
    const TCellEx* cell = cellAt(ACol, ARow);
    if (!FGetCanUse() || !cell)
        return {};
    // A covered cell hands out its master's text, and SetEditTextEx writes back to that same
    // master, so editing anywhere in a merge edits one text.
    QString value = cell->Master ? cell->Master->Text : cell->Text;
    if (OnGetEditText)
        OnGetEditText(this, ACol, ARow, value);
    return value;
}

// The editor covers the cell it writes into: that cell is not repainted under it.
void TDrawGridPro::SetEditTextEx(int ACol, int ARow, const QString& Value)
{
    TCellEx* cell = cellAt(ACol, ARow);
    if (!FGetCanUse() || !cell)
        return;
    if (cell->Master) {
        cell->Master->FSetText(Value);
    } else {
        // Invalidate ignores rows that are not Active, so the text changes without a repaint. The
        // flag goes up again before the handler is called.
        cell->Row->Active = false;
        cell->FSetText(Value);
        cell->Row->Active = true;
    }
    if (OnSetEditText)
        OnSetEditText(this, ACol, ARow, Value);
}

QString TDrawGridPro::filterEditText(int col, int row, const QString& kept, const QString& inserted)
{
    const TCellEx* cell = cellAt(col, row);
    // Only a NumbersOnly cell filters what is typed or pasted; elsewhere the inserted text passes
    // unchanged.
    return cell && cell->NumbersOnly ? numbersOnlyText(kept, inserted) : inserted;
}

void TDrawGridPro::keyPress(QChar& key)
{
    KeyPressEx(key);
}

void TDrawGridPro::KeyPressEx(QChar& Key)
{
    const TCellEx* cell = cellAt(col(), row());
    // The key is filtered before the handler runs, so OnKeyPress sees what is left of it.
    if (cell && cell->NumbersOnly)
        Key = numbersOnlyKey(cell->Text, Key);
    if (OnKeyPress)
        OnKeyPress(this, Key);
}

void TDrawGridPro::keyReleaseEvent(QKeyEvent* event)
{
    // A local copy goes to the handler; the event passed on to the base keeps its own key.
    int key = event->key();
    KeyUpEx(key, event->modifiers());
    DrawGrid::keyReleaseEvent(event);
}

void TDrawGridPro::KeyUpEx(int& Key, Qt::KeyboardModifiers Shift)
{
    FMakeSpecialSelect();
    if (OnKeyUp)
        OnKeyUp(this, Key, Shift);
}

bool TDrawGridPro::mouseWheelUp(Qt::KeyboardModifiers modifiers, const QPoint& pos)
{
    return MouseWheelUpEx(modifiers, pos);
}

bool TDrawGridPro::mouseWheelDown(Qt::KeyboardModifiers modifiers, const QPoint& pos)
{
    return MouseWheelDownEx(modifiers, pos);
}

bool TDrawGridPro::MouseWheelUpEx(Qt::KeyboardModifiers Shift, const QPoint& MousePos)
{
    bool handled = true;
    if (options() & goRowSelect) {
        // With whole-row selection the wheel scrolls and leaves the current row alone; otherwise
        // it moves the selection by one row and stops at the first data row. handled starts as
        // true, also at that end.
        scrollRows(-1);
    } else if (row() > m_fixedRows) {
        setRow(row() - 1);
        FMakeSpecialSelect();
    }
    if (OnMouseWheelUp)
        OnMouseWheelUp(this, Shift, MousePos, handled);
    return handled;
}

bool TDrawGridPro::MouseWheelDownEx(Qt::KeyboardModifiers Shift, const QPoint& MousePos)
{
    bool handled = true;
    if (options() & goRowSelect) {
        scrollRows(1);
    } else if (row() + 1 < m_rowCount) {
        setRow(row() + 1);
        FMakeSpecialSelect();
    }
    if (OnMouseWheelDown)
        OnMouseWheelDown(this, Shift, MousePos, handled);
    return handled;
}

void TDrawGridPro::focusOutEvent(QFocusEvent* event)
{
    repaintGrid();
    DrawGrid::focusOutEvent(event);
}

void TDrawGridPro::mousePressEvent(QMouseEvent* event)
{
    // The base takes the press first; MouseDownEx then reads the current cell for the merged
    // selection.
    DrawGrid::mousePressEvent(event);
    const QPoint pos = event->position().toPoint();
    MouseDownEx(event->button(), event->modifiers(), pos.x(), pos.y());
}

void TDrawGridPro::MouseDownEx(Qt::MouseButton Button, Qt::KeyboardModifiers Shift, int X, int Y)
{
    if (!m_rows || !m_cellsReady || !enabledSwitch())
        return;
    int c = -1;
    int r = -1;
    mouseToCell(QPoint(X, Y), c, r);
    // A row of -1 also passes, even without title rows (-1 <= 0 - 1), so such a press counts as a
    // title click and opens no data selection.
    m_titleClick = r <= m_fixedRows - 1;
    if (!m_titleClick)
        FMakeSpecialSelect();
    else if (m_colSort)
        titleClick(c, r);
    if (OnMouseDown)
        OnMouseDown(this, Button, Shift, X, Y);
}

// The second press of a double click is a press too, as on the first.
void TDrawGridPro::mouseDoubleClickEvent(QMouseEvent* event)
{
    // Going through the press first renews m_titleClick, which DblClickEx reads to keep double
    // clicks on titles from OnDblClick.
    mousePressEvent(event);
    DblClickEx();
}

void TDrawGridPro::DblClickEx()
{
    if (!m_titleClick && OnDblClick)
        OnDblClick(this);
}

void TDrawGridPro::mouseMoveEvent(QMouseEvent* event)
{
    DrawGrid::mouseMoveEvent(event);
    const QPoint pos = event->position().toPoint();
    MouseMoveEx(event->modifiers(), pos.x(), pos.y());
}

// The hint: the column's title over the cell's text.
void TDrawGridPro::MouseMoveEx(Qt::KeyboardModifiers Shift, int X, int Y)
{
    if (m_rows && FGetCanUse() && m_hintValue && m_fixedRows > 0) {
        int c = -1;
        int r = -1;
        mouseToCell(QPoint(X, Y), c, r);
        const TCellEx* cell = cellAt(c, r);
        const TCellEx* title = cellAt(c, m_fixedRows - 1);
        QString text;
        if (cell) {
            // Cell and title are both traced to their masters, since a covered cell's own text is
            // not the one for its area.
            cell = cell->Master ? cell->Master : cell;
            if (title && title->Master)
                title = title->Master;
            // A title "Price" over a cell "12" gives "Price :", a line break and "12". Without a
            // title cell the cell's text stands in both places.
            text = (title ? title->Text : cell->Text) + QStringLiteral(" :\n") + cell->Text;
            if (TextDecode)
                text = plainMarkupText(text);
        }
        // A text of 300 characters or more shows no hint, and a position outside the cells clears
        // the last one.
        setHint(text.size() < hintLimit ? text : QString());
    }
    if (OnMouseMove)
        OnMouseMove(this, Shift, X, Y);
}

// ---- selecting merged areas ----

TCellEx* TDrawGridPro::FCheckSpecialSelect(TCellEx* Cell, int& ARow, int& ACol, bool& Special)
{
    Special = false;
    if (!Cell)
        return nullptr;
    if (Cell->Master && !Cell->Master->Fixed) {
        Special = true;
        ACol = Cell->Master->Col;
        ARow = Cell->Master->Row ? Cell->Master->Row->Index : -1;
        return ACol < 0 || ARow < 0 ? nullptr : Cell->Master;
    }
    Special = Cell->IsMaster && !Cell->Fixed;
    return Cell;
}

// Landing on any cell of a merged data area selects the whole area; whole-row selection is the
// base grid's.
void TDrawGridPro::FMakeSpecialSelect()
{
    if (options() & goRowSelect)
        return;
    int r = row();
    int c = col();
    bool special = false;
    // r and c go in as the current cell and may come back as the master's; the selection below
    // needs the master alone.
    const TCellEx* master = FCheckSpecialSelect(cellAt(c, r), r, c, special);
    if (!master || !special)
        return;
    setSelection(mergedArea(*master));
}
