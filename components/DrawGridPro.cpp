#include "components/DrawGridPro.h"

#include "components/GridCellRules.h"
#include "components/TextMarkup.h"
#include "platform/gui/ImageList.h"
#include "platform/system/Exception.h"
#include "platform/system/Fonts.h"
#include "platform/system/NumberFormat.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QLocale>
#include <QMouseEvent>
#include <QPainter>
#include <QSet>

#include <algorithm>
#include <cmath>
#include <compare>
#include <span>

using namespace PDrawGridPro;

namespace {

constexpr quint32 baseFormat = DT_EXTERNALLEADING | DT_NOPREFIX | DT_END_ELLIPSIS;
constexpr int cellHeight = 18;
constexpr int hintLimit = 300;
const QString sentinelText = QStringLiteral("Error: Cell from out of range");
const QString defaultNumberFormat = QStringLiteral("0.0###");

bool sortingKind(int kind)
{
    return kind >= cstTextUpPro && kind < cstNonePro;
}

TSortTypPro flipped(TSortTypPro kind)
{
    if (!sortingKind(kind))
        return kind;
    return static_cast<TSortTypPro>(kind % 2 == 0 ? kind + 1 : kind - 1);
}

// One group of rows that a sort moves together: rows joined by areas that span them.
struct SortGroup {
    int first;
    int count;
    const TCellEx* key;
    std::span<const std::uint16_t> text;
};

int compareKeys(std::span<const std::uint16_t> a, std::span<const std::uint16_t> b)
{
    const auto order = std::lexicographical_compare_three_way(a.begin(), a.end(), b.begin(), b.end());
    return order < 0 ? -1 : (order > 0 ? 1 : 0);
}

int compareNumbers(std::intptr_t a, std::intptr_t b)
{
    return a < b ? -1 : (b < a ? 1 : 0);
}

// Whole numbers only: values less than a unit apart may still order apart, but the order is one.
int compareValues(double a, double b)
{
    const double left = std::floor(a);
    const double right = std::floor(b);
    return left < right ? -1 : (right < left ? 1 : 0);
}

int compareGroups(const SortGroup& a, const SortGroup& b, int kind)
{
    const auto text = [&] { return compareKeys(a.text, b.text); };
    const auto tag = [&] { return compareNumbers(a.key->Tag, b.key->Tag); };
    switch (kind) {
    case cstTextUpPro: return text();
    case cstTextDownPro: return -text();
    case cstTagUpPro: return tag();
    case cstTagDownPro: return -tag();
    case cstTextTagUpPro: return text() != 0 ? text() : tag();
    case cstTextTagDownPro: return -(text() != 0 ? text() : tag());
    case cstTagTextUpPro: return tag() != 0 ? tag() : text();
    case cstTagTextDownPro: return -(tag() != 0 ? tag() : text());
    case cstDoubleUpPro: return compareValues(a.key->Value, b.key->Value);
    case cstDoubleDownPro: return compareValues(b.key->Value, a.key->Value);
    default: return 0;
    }
}

} // namespace

// ---- TCellEx ----

TCellEx::TCellEx() : Text(sentinelText), Tag(0)
{
}

TCellEx::TCellEx(TDrawGridPro* grid, TRowColumn* row, int col)
    : Col(col), Font(grid->font()), Color(grid->Color()), Grid(grid), Row(row)
{
    Format = withAlignment(withWordWrap(baseFormat, grid->WordWrap()), grid->CellAlignment);
    if (row && col < grid->ColCount() && row->Index >= 0)
        CellRect = QRect(0, 0, grid->colWidth(col), grid->rowHeight(row->Index));
}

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

void TCellEx::FSetFixed(bool fixed)
{
    Fixed = fixed;
    if (Grid && fixed)
        takeLook(Grid->FixedColor(), Grid->DefaultFixedFont().Font, Grid->DefaultFixedFont().FontColor);
    else if (Grid && Row && Row->Index >= Grid->FixedRows() && Col >= Grid->FixedCols())
        takeLook(Grid->Color(), Grid->font(), gridColors::windowText);
    Invalidate();
}

void TCellEx::FSetMaster(TCellEx* master)
{
    // The row counts its cells covered from another row: only such rows join a sort group.
    const auto fromOtherRow = [this](const TCellEx* m) { return m && m->Row != Row; };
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
    if (!Master && Col >= 0 && Row && Grid && Row->Active && Row->Index >= 0 && Grid->FGetCanUse())
        Grid->invalidateCellObject(*this);
}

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
    Row->KeyCol = Col;
    for (const auto& cell : Row->Cells)
        cell->SetHeight(h);
}

void TCellEx::ResetHeight()
{
    Height = cellHeight;
    CellRect = QRect();
}

// ---- TRowColumn ----

TRowColumn::TRowColumn(TDrawGridPro* grid, int fixedCount, int index, int cellCount)
    : Grid(grid), FixedCount(fixedCount), Index(index)
{
    if (cellCount > 0 && grid)
        grid->setRowHeight(index, grid->defaultRowHeight());
    Resize(cellCount);
}

TCellEx* TRowColumn::Cell(int col) const
{
    return col >= 0 && col < Count() ? Cells[col].get() : nullptr;
}

void TRowColumn::normalLook(int from, int to)
{
    for (int c = std::max(0, from); c < std::min(to, Count()); ++c)
        Cells[c]->takeLook(Grid->Color(), Grid->font(), gridColors::windowText);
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
        if (Grid && (FixedCount < 0 || c < FixedCount))
            titleLook(c, c + 1);
    }
}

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

TRowColumn* TRowsColumns::Row(int index) const
{
    return index >= 0 && index < Count() ? Rows[index].get() : Spare.get();
}

void TRowsColumns::CountActive()
{
    ActiveCount = static_cast<int>(std::count_if(Rows.begin(), Rows.end(), [](const auto& row) { return row->Active; }));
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
    LastSortCol = index;
}

QString TColColumn::GetFormat(int index) const
{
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
    FInitializeCellArray();
}

TDrawGridPro::~TDrawGridPro()
{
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
    return !testAttribute(Qt::WA_ForceDisabled);
}

bool TDrawGridPro::FGetCanUse() const
{
    return m_cellsReady && isVisible() && enabledSwitch();
}

void TDrawGridPro::repaintGrid()
{
    if (FGetCanUse())
        invalidateGrid();
}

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

TCellEx* TDrawGridPro::FGetCellEx(const int ACol, const int ARow)
{
    TCellEx* cell = ACol < m_colCount && ARow < m_rowCount ? cellAt(ACol, ARow) : nullptr;
    return cell ? cell : m_sentinel.get();
}

void TDrawGridPro::FSeTCellEx(const int ACol, const int ARow, TCellEx* Value)
{
    if (!m_rows)
        return;
    if (Value == m_sentinel.get()) {
        m_sentinel->Text = sentinelText;
        m_sentinel->Tag = 0;
        m_sentinel->Value = 0.0;
        m_sentinel->Data = nullptr;
        return;
    }
    TCellEx* cell = ACol < m_colCount && ARow < m_rowCount ? cellAt(ACol, ARow) : nullptr;
    if (!cell)
        throw Exception(QStringLiteral("Error seting cell: Cell out of range"));
    if (Value)
        *cell = *Value;
    cell->Invalidate();
}

// ---- the row list ----

void TDrawGridPro::FInitializeCellArray()
{
    if (m_rows) {
        resizeRowList();
    } else {
        m_rows = std::make_unique<TRowsColumns>();
        m_rows->Rows.reserve(static_cast<size_t>(m_rowCount));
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
        for (const auto& row : rows) {
            if (row->Count() == m_colCount)
                break;
            row->Resize(m_colCount);
        }
    }
    const int count = std::max(0, m_rowCount);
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
    for (int r = m_rows->Count(); r < count; ++r)
        rows.push_back(std::make_unique<TRowColumn>(this, r < m_fixedRows ? -1 : m_fixedCols, r, m_colCount));
    m_rows->CountActive();
}

void TDrawGridPro::FDestroyCellArray()
{
    if (!m_cellsReady)
        return;
    if (m_loaded && FGetCanUse()) {
        setCurrentCell(m_fixedCols, m_fixedRows);
        setTopRow(0);
        setLeftCol(0);
    }
    m_cellsReady = false;
    m_rows.reset();
}

void TDrawGridPro::FInitializeColumnArray()
{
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
    const int fixed = std::min(m_fixedRows, std::max(0, count - 1));
    if (fixedRows() != fixed)
        DrawGrid::setFixedRows(fixed);
}

void TDrawGridPro::FSetColCount(int Value)
{
    m_colCount = std::max(0, Value);
    DrawGrid::setColCount(m_colCount);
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
    for (int r = oldFixedRows - 1; r >= m_fixedRows; --r)
        rowAt(r)->SetFixedCount(m_fixedCols);
    for (int r = 0; r < m_rows->Count(); ++r)
        if (!m_rows->Rows[r]->SetFixedCount(r < m_fixedRows ? -1 : 0))
            break;
}

void TDrawGridPro::applyFixedCols(int oldFixedCols)
{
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
    m_fixedCols = Value;
    if (m_rows)
        applyFixedCols(old);
    repaintGrid();
}

// ---- styles ----

void TDrawGridPro::FSetFixedFont(const TFont& Value)
{
    for (int r = 0; m_rows && r < m_rows->Count(); ++r) {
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
        for (int c = 0; c < static_cast<int>(cells.size()) && (r < m_fixedRows || c < m_fixedCols); ++c)
            cells[c]->Color = Value;
    }
    repaintGrid();
}

void TDrawGridPro::SetColColor(const int& ACol, const QColor& Value)
{
    if (!m_rows)
        return;
    for (int r = m_fixedRows; r < m_rows->Count(); ++r)
        if (TCellEx* cell = cellAt(ACol, r))
            cell->Color = Value;
    repaintGrid();
}

void TDrawGridPro::SetRowColor(const int& ARow, const QColor& Value)
{
    if (!m_rows)
        return;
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
    for (const auto& row : rows.Rows)
        for (const auto& cell : row->Cells)
            if (cell->Master && leaving(*cell->Master) && !leaving(*cell))
                cell->FSetMaster(nullptr);
}

bool TDrawGridPro::DelRow(const int& ARow)
{
    if (!m_rows || m_rowCount - m_fixedRows < 2 || ARow < 0 || ARow >= m_rows->Count())
        return false;
    const TRowColumn* leaving = m_rows->Rows[ARow].get();
    releaseMergesInto(*m_rows, [leaving](const TCellEx& cell) { return cell.Row == leaving; });
    m_rows->Rows.erase(m_rows->Rows.begin() + ARow);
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
        for (int c = ACol; c < row->Count(); ++c)
            row->Cells[c]->Col = c;
    }
    if (m_columns)
        m_columns->Remove(ACol);
    if (m_iconCol == ACol)
        m_iconCol = -1;
    else if (m_iconCol > ACol)
        --m_iconCol;
    for (int c = ACol; c < m_colCount - 1; ++c)
        setColWidth(c, colWidth(c + 1));
    --m_colCount;
    DrawGrid::setColCount(m_colCount);
    repaintGrid();
    return true;
}

// ---- search ----

bool TDrawGridPro::matches(const TCellEx& cell, const QString& wanted, bool ignoreCase, bool partial,
                           TPosFindPro pos) const
{
    const QString text = ignoreCase ? cell.Text.trimmed().toUpper() : cell.Text;
    if (!partial)
        return text == wanted;
    if (wanted.isEmpty())
        return false;
    if (pos == pfBeginPro)
        return text.startsWith(wanted);
    if (pos == pfAnywherePro)
        return text.contains(wanted);
    return false;
}

QStringList TDrawGridPro::FFindKey(const int& ACol, const QString& Text, const bool& IgnoreCase, const bool& Partial,
                                   const TPosFindPro& Pos, const int& FromRow)
{
    QStringList found;
    if (!m_rows || FromRow < m_fixedRows)
        return found;
    const QString wanted = IgnoreCase ? Text.trimmed().toUpper() : Text;
    for (int r = FromRow; r < m_rows->Count(); ++r) {
        const TCellEx* cell = cellAt(ACol, r);
        if (cell && !cell->Master && matches(*cell, wanted, IgnoreCase, Partial, Pos))
            found.append(QString::number(r));
    }
    return found;
}

bool TDrawGridPro::FindValue(const int& ACol, const QString& Text, const bool& IgnoreCase, const bool& Partial,
                             const TPosFindPro& Pos, const int& FromRow, const bool& Select)
{
    if (!m_rows || FromRow < m_fixedRows)
        return false;
    const QString wanted = IgnoreCase ? Text.trimmed().toUpper() : Text;
    for (int r = FromRow; r < m_rows->Count(); ++r) {
        const TCellEx* cell = cellAt(ACol, r);
        if (!cell || cell->Master || !matches(*cell, wanted, IgnoreCase, Partial, Pos))
            continue;
        if (Select) {
            setRow(r);
            FSetRowPos();
            repaintGrid();
        }
        return true;
    }
    return false;
}

bool TDrawGridPro::Find2Value(const int& ACol1, const int& ACol2, const QString& Text1, const QString& Text2,
                              const bool& IgnoreCase1, const bool& Partial1, const bool& IgnoreCase2,
                              const bool& Partial2, const TPosFindPro& Pos1, const TPosFindPro& Pos2,
                              const int& FromRow, const bool& Select)
{
    if (!m_rows)
        return false;
    const QStringList first = FFindKey(ACol1, Text1, IgnoreCase1, Partial1, Pos1, FromRow);
    const QStringList secondList = FFindKey(ACol2, Text2, IgnoreCase2, Partial2, Pos2, FromRow);
    const QSet<QString> second(secondList.begin(), secondList.end());
    for (const QString& row : first) {
        if (!second.contains(row))
            continue;
        if (Select) {
            setRow(row.toInt());
            FSetRowPos();
            repaintGrid();
        }
        return true;
    }
    return false;
}

int TDrawGridPro::FindTag(const int& ACol, const std::intptr_t& ATag)
{
    for (int r = m_fixedRows; m_rows && r < m_rows->Count(); ++r) {
        const TCellEx* cell = cellAt(ACol, r);
        if (cell && cell->Tag == ATag)
            return r;
    }
    return -1;
}

void TDrawGridPro::FSetRowPos()
{
    scrollRows(row() - topRow());
}

// ---- sorting ----

TSortTypPro TDrawGridPro::FGetColumn(const int AIndex) const
{
    return m_columns ? m_columns->GetKind(AIndex) : cstTextUpPro;
}

void TDrawGridPro::FSetColumn(const int AIndex, const TSortTypPro& AKind)
{
    if (m_columns)
        m_columns->SetKind(AIndex, AKind);
}

QString TDrawGridPro::FGetColumnFormat(const int AIndex) const
{
    return m_columns ? m_columns->GetFormat(AIndex) : QStringLiteral("0.0");
}

void TDrawGridPro::FSetColumnFormat(const int AIndex, const QString& AFormat)
{
    if (m_columns)
        m_columns->SetFormat(AIndex, AFormat);
}

void TDrawGridPro::restoreIconTitle()
{
    if (TCellEx* title = cellAt(m_iconCol, m_iconRow))
        title->ImageIndex = m_savedTitleImage;
}

// The icon's title: its image kept for later and replaced by the icon of the kind's direction.
void TDrawGridPro::setSortIcon(int col, int titleRow, int kind)
{
    TCellEx* title = cellAt(col, titleRow);
    m_iconCol = col;
    m_iconRow = titleRow;
    m_savedTitleImage = title ? title->ImageIndex : 0;
    if (title && sortingKind(kind))
        title->ImageIndex = kind % 2 == 0 ? m_colIconUp : m_colIconDown;
}

void TDrawGridPro::SortCol(const int& ACol, const int& AKind, const int& ATitleRow)
{
    if (AKind == cstNonePro)
        return;
    const int titleRow = ATitleRow < 0 ? m_fixedRows - 1 : ATitleRow;
    const int iconKind = AKind == -2 ? FGetColumn(ACol) : AKind;
    if (m_colSortIcon) {
        if (m_iconCol >= 0)
            restoreIconTitle();
        if (titleRow >= 0 && cellAt(ACol, titleRow))
            setSortIcon(ACol, titleRow, iconKind);
    }
    if (AKind >= 0)
        FSortCol(ACol, AKind);
    repaintGrid();
}

void TDrawGridPro::FSortCol(const int& ACol, const int& AKind)
{
    if (!m_rows || ACol < m_fixedCols)
        return;
    m_lastColSort = ACol;
    if (OnSortColumnClickPro)
        OnSortColumnClickPro(this, m_lastColSort, static_cast<TSortTypPro>(AKind));
    if (ACol >= m_colCount || !sortingKind(AKind))
        return;
    sortRows(ACol, static_cast<TSortTypPro>(AKind));
    FResetRows(false);
}

// A data row continues the group above it when one of its cells belongs to an area headed in an
// earlier data row; a merge along one row makes no group.
static bool continuesGroup(const TRowColumn& row, int firstDataRow)
{
    return row.GroupCount > 0 && std::any_of(row.Cells.begin(), row.Cells.end(), [&row, firstDataRow](const auto& cell) {
        return cell->Master && cell->Master->Row && cell->Master->Row->Index < row.Index
               && cell->Master->Row->Index >= firstDataRow;
    });
}

void TDrawGridPro::sortRows(int col, TSortTypPro kind)
{
    auto& rows = m_rows->Rows;
    // The keys of all rows one after another in one buffer, kept between sorts so that a long list
    // does not take fresh memory each time; each row is visited once to key it and once to place it.
    SortKey& buffer = m_sortKeys;
    buffer.clear();
    std::vector<std::size_t> starts;
    starts.reserve(rows.size() + 1);
    std::vector<const TCellEx*> keyCells;
    keyCells.reserve(rows.size());
    std::vector<bool> continues;
    continues.reserve(rows.size());
    // The key cells first, in a loop short enough for their fetches to overlap.
    for (int r = m_fixedRows; r < m_rows->Count(); ++r) {
        const TRowColumn& row = *rows[r];
        const TCellEx* cell = row.Cells[static_cast<std::size_t>(col)].get();
        keyCells.push_back(cell->Master ? cell->Master : cell);
        continues.push_back(r > m_fixedRows && continuesGroup(row, m_fixedRows));
    }
    for (const TCellEx* cell : keyCells) {
        starts.push_back(buffer.size());
        appendPolishSortKey(cell->Text, buffer);
    }
    starts.push_back(buffer.size());
    std::vector<SortGroup> groups;
    for (std::size_t i = 0; i < keyCells.size(); ++i) {
        if (continues[i])
            ++groups.back().count;
        else
            groups.push_back({m_fixedRows + static_cast<int>(i), 1, keyCells[i],
                              std::span<const std::uint16_t>(buffer.data() + starts[i], starts[i + 1] - starts[i])});
    }
    if (groups.size() > 1)
        std::stable_sort(groups.begin(), groups.end(),
                         [kind](const SortGroup& a, const SortGroup& b) { return compareGroups(a, b, kind) < 0; });
    std::vector<std::unique_ptr<TRowColumn>> sorted;
    sorted.reserve(rows.size());
    for (int r = 0; r < m_fixedRows && r < m_rows->Count(); ++r)
        sorted.push_back(std::move(rows[r]));
    for (const SortGroup& group : groups) {
        for (int r = group.first; r < group.first + group.count; ++r) {
            TRowColumn& row = *rows[r];
            row.Index = static_cast<int>(sorted.size());
            row.KeyCol = col;
            row.SortKind = kind;
            sorted.push_back(std::move(rows[r]));
        }
    }
    rows = std::move(sorted);
}

void TDrawGridPro::FSetColSort(bool Value)
{
    m_colSort = Value && m_fixedRows > 0;
    if (m_colSort) {
        if (m_iconCol >= 0)
            restoreIconTitle();
        setSortIcon(0, m_fixedRows - 1, m_defColSortTyp);
        SortCol(0, m_defColSortTyp, -2);
    } else {
        if (m_iconCol >= 0)
            restoreIconTitle();
        m_iconCol = -1;
        m_savedTitleImage = -1;
    }
    repaintGrid();
}

void TDrawGridPro::FSetDefColSortTyp(TSortTypPro Value)
{
    m_defColSortTyp = Value;
    if (m_columns)
        m_columns->SetDefaultKind(Value);
    if (m_iconCol != -1)
        SortCol(m_iconCol, Value, -2);
}

void TDrawGridPro::FSetImageList(ImageList* Value)
{
    if (Value) {
        m_imageList = Value;
        return;
    }
    m_colIconUp = -1;
    m_colIconDown = -1;
    m_colSortIcon = false;
    if (m_iconCol >= 0 && m_fixedRows > 0)
        restoreIconTitle();
    m_iconCol = -1;
    m_savedTitleImage = -1;
    m_imageList = nullptr;
}

void TDrawGridPro::FSetColIconUp(int Value)
{
    const bool valid = !m_loaded || (m_imageList && Value >= 0 && Value < m_imageList->count());
    m_colIconUp = valid ? Value : -1;
}

void TDrawGridPro::FSetColIconDown(int Value)
{
    const bool valid = !m_loaded || (m_imageList && Value >= 0 && Value < m_imageList->count());
    m_colIconDown = valid ? Value : -1;
}

void TDrawGridPro::FSetColSortIcon(bool Value)
{
    m_colSortIcon = Value;
    if (Value)
        return;
    m_colIconUp = -1;
    m_colIconDown = -1;
    if (m_iconCol >= 0 && m_fixedRows > 0)
        restoreIconTitle();
    m_savedTitleImage = -1;
}

// ---- painting ----

bool TDrawGridPro::CellConditionCheck(const TCellEx* Right, const TCellEx* Below, const TCellEx* Diagonal,
                                      const TCellEx* Master) const
{
    if (Right && Below && Diagonal)
        return Right->Master == Master && Below->Master == Master && Diagonal->Master == Master;
    if (Right)
        return Right->Master == Master;
    if (Below)
        return Below->Master == Master;
    return false;
}

// Across the master's row while the cells belong to it, down its column likewise.
QRect TDrawGridPro::mergedArea(const TCellEx& master) const
{
    const int col = master.Col;
    const int row = master.Row ? master.Row->Index : 0;
    int right = col;
    while (CellConditionCheck(cellAt(right + 1, row), nullptr, nullptr, &master))
        ++right;
    int bottom = row;
    while (CellConditionCheck(nullptr, cellAt(col, bottom + 1), nullptr, &master))
        ++bottom;
    return QRect(QPoint(col, row), QPoint(right, bottom));
}

// Where the area lies in the view, from the master's own place, in view or not.
QRect TDrawGridPro::areaRect(const TCellEx& master, const QRect& area) const
{
    const int line = gridLineWidth();
    int width = -line;
    for (int c = area.left(); c <= area.right(); ++c)
        width += colWidth(c) + line;
    int height = -line;
    for (int r = area.top(); r <= area.bottom(); ++r)
        height += rowHeight(r) + line;
    const QPoint origin = virtualCellRect(master.Col, master.Row->Index).topLeft();
    return QRect(origin, QSize(width, height));
}

void TDrawGridPro::drawCell(GridCanvas& canvas, int col, int row, const QRect& rect, GridDrawState state)
{
    // The grid's own title rows stay titles while an empty list lowers the base's.
    if (row < m_fixedRows || col < m_fixedCols)
        state = gdFixed;
    DrawCellEx(canvas, col, row, rect, state);
}

// A covered cell paints its piece of the whole area's picture, with the painter clipped to the
// cell and the grid lines it shares with the area's other cells.
void TDrawGridPro::DrawCellEx(GridCanvas& canvas, int ACol, int ARow, const QRect& Rect, GridDrawState State)
{
    if (!m_rows || !FGetCanUse())
        return;
    TRowColumn* row = rowAt(ARow);
    TCellEx* own = row->Active ? row->Cell(ACol) : nullptr;
    if (!own)
        return;
    TCellEx* cell = own->Master ? own->Master : own;
    QRect paint = Rect;
    QRect clip = Rect;
    if (cell->IsMaster && cell->Row) {
        const QRect area = mergedArea(*cell);
        paint = areaRect(*cell, area);
        const int line = gridLineWidth();
        clip.adjust(0, 0, ACol < area.right() ? line : 0, ARow < area.bottom() ? line : 0);
    }
    own->CellRect = own->Master ? QRect(Rect.topLeft(), paint.bottomRight()) : paint;
    if (paint.width() >= 1 && paint.height() >= 1) {
        canvas.painter().setClipRect(clip, Qt::IntersectClip);
        paintContent(canvas, *cell, ACol, ARow, paint, State);
    }
    if (OnDrawCell)
        OnDrawCell(this, ACol, ARow, Rect, State);
}

QString TDrawGridPro::numberText(const TCellEx& cell) const
{
    const QString number = formatFloat(FGetColumnFormat(cell.Col), cell.Value);
    return cell.Text.isEmpty() ? number : number + QLatin1Char(' ') + cell.Text;
}

void TDrawGridPro::paintContent(GridCanvas& canvas, TCellEx& cell, int col, int row, const QRect& paint,
                                GridDrawState state)
{
    const int line = gridLineWidth();
    QRect textRect = paint.adjusted(line, line, -line, -line);
    canvas.setBrushColor(cell.Color);
    canvas.setPenColor(cell.Color);
    canvas.setFont(cell.Font);
    canvas.setFontColor(cell.FontColor);
    int height = 2 * line;
    const bool title = state & gdFixed;
    if (title || cell.Fixed) {
        const QColor background = title ? cell.Color : m_fixedColor;
        if (!title) {
            canvas.setFont(m_fixedFont.Font);
            canvas.setFontColor(m_fixedFont.FontColor);
        }
        canvas.fillRect(paint, background);
        const bool pressed = m_columns && m_columns->IsLastSorted(cell.Col);
        canvas.frame3D(textRect, pressed ? gridColors::buttonShadow : gridColors::buttonHighlight,
                       pressed ? gridColors::buttonHighlight : gridColors::buttonShadow, line);
        height += 2 * line;
    } else if (state & gdSelected) {
        canvas.fillRect(paint, m_selectedColor);
        canvas.setFontColor(complementColour(m_selectedColor));
    } else {
        canvas.fillRect(paint, cell.Color);
    }
    if (m_imageList && cell.ImageIndex != -1) {
        canvas.drawImage(paint.left(), paint.top(), *m_imageList, cell.ImageIndex);
        textRect.setLeft(textRect.left() + m_imageList->width());
    }
    if (cell.NumberMode && !m_columns)
        return;
    const QString shown = cell.NumberMode ? numberText(cell) : cell.Text;
    if (TextDecode && hasTextMarkup(cell.Text))
        height = FCellTextDecode(canvas, shown, textRect, markupStart(canvas, cell, shown, textRect));
    else
        height += canvas.drawText(textRect, shown, cell.Format);
    fitRowHeight(canvas, cell, col, row, height);
}

// The start of a marked-up text: moved right for right-aligned and centred cells by the text's
// width without the markers after the first one.
QRect TDrawGridPro::markupStart(GridCanvas& canvas, const TCellEx& cell, const QString& text,
                                const QRect& textRect) const
{
    const int caret = canvas.textWidth(QStringLiteral("^"));
    int estimate = canvas.textWidth(text);
    const qsizetype first = std::min(text.indexOf(QLatin1Char('^')) < 0 ? text.size() : text.indexOf(QLatin1Char('^')),
                                     text.indexOf(QLatin1Char('~')) < 0 ? text.size() : text.indexOf(QLatin1Char('~')));
    for (qsizetype i = first; i < text.size() - 1; ++i) {
        if (text[i] == QLatin1Char('^'))
            estimate -= caret;
        else if (text[i] == QLatin1Char('~'))
            estimate -= caret / 2;
    }
    QRect start = textRect;
    if (estimate > 0 && estimate < textRect.width()) {
        if (cell.Format & DT_RIGHT)
            start.setLeft(start.left() + textRect.width() - estimate);
        else if (cell.Format & DT_CENTER)
            start.setLeft(start.left() + (textRect.width() - estimate) / 2);
    }
    return start;
}

// Character by character: "^" raises and "~" lowers the one character after it, whatever it is;
// a line breaks when the room left is used up. Answers the height the text took.
int TDrawGridPro::FCellTextDecode(GridCanvas& canvas, const QString& Text, const QRect& TextRect, QRect Start)
{
    const QFont normal = canvas.font();
    const QFont reduced = reducedMarkupFont(normal);
    const int lineHeight = canvas.textHeight(Text);
    const int margin = 4 * gridLineWidth();
    int height = lineHeight;
    int x = Start.left();
    int top = Start.top();
    for (qsizetype i = 0; i < Text.size(); ++i) {
        if (Start.right() + 1 - x - margin <= 0) {
            height += lineHeight;
            x = TextRect.left();
            top += lineHeight;
        }
        const QChar ch = Text[i];
        const bool marker = ch == QLatin1Char('^') || ch == QLatin1Char('~');
        if (!marker) {
            canvas.textOut(x, top, QString(ch));
            x += canvas.textWidth(QString(ch));
            continue;
        }
        if (i + 1 >= Text.size())
            break;
        const QString taken(Text[++i]);
        const int h = canvas.textHeight(taken) / 3;
        const int width = canvas.textWidth(taken);
        canvas.setFont(reduced);
        const int s = canvas.textHeight(taken) / 3;
        canvas.textOut(x, ch == QLatin1Char('^') ? top - h + s : top + h, taken);
        canvas.setFont(normal);
        x += width;
    }
    return height;
}

// A row grows to its tallest visible cell within WrapLine lines, and gives the height back once
// the column that made it tall has scrolled out of view.
void TDrawGridPro::fitRowHeight(GridCanvas& canvas, TCellEx& cell, int col, int row, int textHeight)
{
    const int current = rowHeight(row);
    const int lastVisible = leftCol() + visibleColCount();
    const int keyCol = rowAt(row)->KeyCol;
    const bool keyOutOfView = keyCol < leftCol() || keyCol > lastVisible;
    if (!TextDecode && textHeight > defaultRowHeight() && current > textHeight && !cell.Master && !cell.IsMaster
        && current == cell.Height && keyOutOfView) {
        setRowHeight(row, textHeight);
        cell.SetRowHeight(textHeight);
    } else if (current < textHeight && col < lastVisible
               && canvas.textHeight(cell.Text) * m_wrapLine >= textHeight) {
        setRowHeight(row, textHeight);
        cell.SetRowHeight(textHeight);
    }
}

// ---- editing and input ----

bool TDrawGridPro::selectCell(int col, int row)
{
    bool canSelect = true;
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
    return cell && cell->NumbersOnly ? numbersOnlyText(kept, inserted) : inserted;
}

void TDrawGridPro::keyPress(QChar& key)
{
    KeyPressEx(key);
}

void TDrawGridPro::KeyPressEx(QChar& Key)
{
    const TCellEx* cell = cellAt(col(), row());
    if (cell && cell->NumbersOnly) {
        const bool control = Key == QChar(8) || Key == QChar(13);
        if (!control && numbersOnlyText(cell->Text, QString(Key)).isEmpty())
            Key = QChar();
    }
    if (OnKeyPress)
        OnKeyPress(this, Key);
}

void TDrawGridPro::keyReleaseEvent(QKeyEvent* event)
{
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
    m_titleClick = r <= m_fixedRows - 1;
    if (!m_titleClick)
        FMakeSpecialSelect();
    else if (m_colSort)
        titleClick(c, r);
    if (OnMouseDown)
        OnMouseDown(this, Button, Shift, X, Y);
}

// A click on the last title row turns its column's direction; every title click sorts by it.
void TDrawGridPro::titleClick(int col, int row)
{
    if (!m_columns || col < 0)
        return;
    if (row == m_fixedRows - 1) {
        if (const TCellEx* cell = cellAt(col, row); cell && cell->Master) {
            col = cell->Master->Col;
            row = cell->Master->Row->Index;
        }
        m_columns->SetKind(col, flipped(m_columns->GetKind(col)));
    }
    SortCol(col, m_columns->GetKind(col), row);
}

// The second press of a double click is a press too, as on the first.
void TDrawGridPro::mouseDoubleClickEvent(QMouseEvent* event)
{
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
            cell = cell->Master ? cell->Master : cell;
            if (title && title->Master)
                title = title->Master;
            text = (title ? title->Text : cell->Text) + QStringLiteral(" :\n") + cell->Text;
            if (TextDecode)
                text = plainMarkupText(text);
        }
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
    const TCellEx* master = FCheckSpecialSelect(cellAt(c, r), r, c, special);
    if (!master || !special)
        return;
    setSelection(mergedArea(*master));
}
