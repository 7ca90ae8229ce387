/*
 * Keeps a grid of cell objects on top of the DrawGrid base, which holds the row and column counts,
 * heights and selection. Cells are made lazily from a prototype shared by rows made alike, and
 * changing a count throws the cell array away and builds a new one, while AddRow, DelRow, AddCol
 * and DelCol edit it in place. Repaints pass through canRepaint, so a change made under a
 * BusyGuard, between Hold and Set, or while the cells are being rebuilt draws nothing until its
 * end. PrepareData fills the rows from a data set through the column bindings, and mouse and key
 * events arrive through the Ex methods, which then call the On handlers.
 */
#include "components/DrawGridEx.h"

#include "components/DrawGridExParts.h"
#include "components/GridCellRules.h"
#include "components/TextMarkup.h"
#include "platform/db/Table.h"
#include "platform/gui/Application.h"
#include "platform/gui/ImageList.h"
#include "platform/system/Fonts.h"

#include <QFontMetrics>
#include <QMouseEvent>
#include <QRegularExpression>

#include <algorithm>

namespace {

// A hint is shown only below this length, counted over the title, the separator and the cell text
// together: 299 characters still show, 300 give no hint.
constexpr int hintLimit = 300;

} // namespace

using namespace drawGridExParts;

// ---- TCell ----

TCell::TCell(TDrawGridEx* grid) : Font(grid ? grid->font() : QFont())
{
    InitFromGrid(grid);
}

// Puts the cell back to the state of a new one, so its text, Data, Tag and spans are lost. Font,
// colour, wrapping, alignment and TextDecode come from the grid as it is now; without a grid the
// cell wraps, aligns left and takes the window colour.
void TCell::InitFromGrid(TDrawGridEx* grid)
{
    Grid = grid;
    Text.clear();
    if (grid)
        Font = grid->font();
    FontColor = colours::windowText;
    Format = DT_EXTERNALLEADING | DT_NOPREFIX | DT_END_ELLIPSIS;
    Color = grid ? grid->color() : colours::window;
    NumbersOnly = false;
    ImageIndex = -1;
    TextDecode = grid && grid->TextDecode;
    ColSpan = 1;
    RowSpan = 1;
    Data = nullptr;
    Tag = -1;
    Format =
        withAlignment(withWordWrap(Format, grid ? grid->WordWrap() : true), grid ? grid->CellAlignment : taLeftJustify);
}

// Asks for a repaint on each call. Code that fills many cells writes Text directly and repaints
// once at the end.
void TCell::FSetText(const QString& text)
{
    Text = text;
    Invalidate();
}

void TCell::FSetWordWrap(bool wrap)
{
    Format = withWordWrap(Format, wrap);
    Invalidate();
}

void TCell::FSetAlignment(TAlignment alignment)
{
    Format = withAlignment(Format, alignment);
    Invalidate();
}

bool TCell::FGetWordWrap() const
{
    return Format & DT_WORDBREAK;
}

TAlignment TCell::FGetAlignment() const
{
    return alignmentOf(Format);
}

void TCell::Invalidate()
{
    if (Grid)
        Grid->InvalidateCellObject(this);
}

// Copies only the look. Text, Tag, Data, the spans and TextDecode stay as they are, so
// fillRowFromRecord can apply a column's template before it sets the cell's content.
void TCell::AssignStyle(const TCell* Template)
{
    if (!Template)
        return;
    Font = Template->Font;
    FontColor = Template->FontColor;
    Format = Template->Format;
    Color = Template->Color;
    ImageIndex = Template->ImageIndex;
    NumbersOnly = Template->NumbersOnly;
}

TGridColumn::TGridColumn(TDrawGridEx* grid)
    : SortTyp(grid ? grid->ColSortTyp() : cstTextUp),
      Binding(std::make_unique<TPropertyDB>()),
      Template(std::make_unique<TCell>(grid))
{
}

// ---- life of the grid ----

TDrawGridEx::TDrawGridEx(QWidget* parent) : DrawGrid(parent)
{
    setFont(mappedFont(QStringLiteral("Arial"), 8));
    // The title font is derived from the grid font, so the grid font has to be set first. The cell
    // array comes last in this constructor because its cells take their font and colours from
    // these settings.
    m_fixedFont.Font = font();
    m_fixedFont.Font.setBold(true);
    DrawGrid::setRowCount(m_rowCount);
    DrawGrid::setColCount(m_colCount);
    DrawGrid::setFixedRows(m_fixedRows);
    DrawGrid::setFixedCols(m_fixedCols);
    DrawGrid::setFixedColor(m_fixedColor);
    setDefaultRowHeight(18);
    setOptions(goFixedVertLine | goFixedHorzLine | goVertLine | goHorzLine | goRangeSelect | goDrawFocusSelected
               | goColSizing | goRowMoving | goEditing);
    FSetHintValue(true);
    FInitializeCellArray();
}

TDrawGridEx::~TDrawGridEx()
{
    // Clearing the flag keeps FDestroyCellArray from moving the selection in a grid that is being
    // destroyed.
    m_loaded = false;
    FDestroyCellArray();
    FDestroyColumnArray();
}

// Ends the set-up phase. From here on a rebuild first returns the selection to the first data
// cell, and the sort icon setters check their index against the image list.
void TDrawGridEx::Loaded()
{
    FDestroyCellArray();
    FInitializeCellArray();
    m_loaded = true;
    repaintGrid();
}

// Stricter than FGetCanUse by one condition: a grid whose DefaultDrawing is off still takes input
// but is not repainted from here.
bool TDrawGridEx::canRepaint() const
{
    return m_cellsReady && !m_busy && DefaultDrawing && !m_held;
}

void TDrawGridEx::repaintGrid()
{
    if (canRepaint())
        invalidateGrid();
}

bool TDrawGridEx::FGetCanUse() const
{
    return m_cellsReady && !m_busy && !m_held;
}

bool TDrawGridEx::isTitle(int col, int row) const
{
    return col < m_fixedCols || row < m_fixedRows;
}

// Brings the cell into being on first access as a copy of its row's prototype, even though the
// method is const; peek reads without doing so. Bounds come from the array itself, so the answer
// is null while the cells are torn down. The pointer stays valid when other rows are added or
// deleted, because each cell is allocated on its own.
TCell* TDrawGridEx::cellAt(int col, int row) const
{
    if (row < 0 || col < 0 || row >= static_cast<int>(m_cells.size())
        || col >= static_cast<int>(m_cells[row].cells.size()))
        return nullptr;
    std::unique_ptr<TCell>& cell = m_cells[row].cells[col];
    if (!cell)
        cell = std::make_unique<TCell>(*m_cells[row].prototype);
    return cell.get();
}

// Asks the memory for what a loop down a column reads some rows ahead: each row's cells, its cell and the
// cell's text lie in blocks of their own, and waiting for each in turn costs more than the keys.
void TDrawGridEx::prefetchCell(int col, int row) const
{
    // The three distances form a pipeline, each stage needing what the one before has fetched. For
    // row 30 the slot in its cell array is requested at row 6, the cell at row 14 and the text at
    // row 22. Near the end of the list the stages drop out one by one.
    constexpr int ahead = 8;
    const int rows = static_cast<int>(m_cells.size());
    if (row + 3 * ahead < rows)
        __builtin_prefetch(m_cells[row + 3 * ahead].cells.data() + col);
    if (row + 2 * ahead < rows)
        __builtin_prefetch(m_cells[row + 2 * ahead].cells[col].get());
    if (row + ahead < rows)
        __builtin_prefetch(peek(col, row + ahead).Text.constData());
}

// The cell as it reads, without bringing it into being; the position must lie in the grid.
const TCell& TDrawGridEx::peek(int col, int row) const
{
    const Row& cells = m_cells[row];
    const std::unique_ptr<TCell>& cell = cells.cells[col];
    return cell ? *cell : *cells.prototype;
}

// Remembers the position handed out, so that a setter called on the cell right afterwards can
// repaint just that cell through InvalidateCellObject.
TCell* TDrawGridEx::FGetCell(int ACol, int ARow)
{
    TCell* cell = cellAt(ACol, ARow);
    if (cell) {
        m_lastRow = ARow;
        m_lastCol = ACol;
    }
    return cell;
}

// Takes ownership of the new cell and hands back the one it replaces. If the position is outside
// the grid or Cell is null, nothing changes and the caller gets its own argument back.
std::unique_ptr<TCell> TDrawGridEx::FSetCell(int ACol, int ARow, std::unique_ptr<TCell> Cell)
{
    if (!cellAt(ACol, ARow) || !Cell)
        return Cell;
    m_lastRow = ARow;
    m_lastCol = ACol;
    Cell->Grid = this;
    std::swap(m_cells[ARow].cells[ACol], Cell);
    return Cell;
}

TGridColumn* TDrawGridEx::FGetColumn(int Index) const
{
    if (Index < 0 || Index >= static_cast<int>(m_columns.size()))
        return nullptr;
    return m_columns[Index].get();
}

std::unique_ptr<TGridColumn> TDrawGridEx::FSetColumn(int Index, std::unique_ptr<TGridColumn> Column)
{
    if (!FGetColumn(Index) || !Column)
        return Column;
    std::swap(m_columns[Index], Column);
    return Column;
}

// A cell does not know its position, so the last one fetched or set is tried first. When a caller
// keeps an older pointer and changes that cell, the whole grid is repainted instead.
void TDrawGridEx::InvalidateCellObject(const TCell* cell)
{
    if (!canRepaint())
        return;
    if (cellAt(m_lastCol, m_lastRow) == cell)
        invalidateCell(m_lastCol, m_lastRow);
    else
        invalidateGrid();
}

void TDrawGridEx::InvalidateSelEx()
{
    if (canRepaint())
        invalidateCell(col(), row());
}

void TDrawGridEx::InvalidateFixedEx()
{
    if (!canRepaint())
        return;
    for (int c = 0; c < std::min(m_fixedCols, m_colCount); ++c)
        invalidateCol(c);
    for (int r = 0; r < std::min(m_fixedRows, m_rowCount); ++r)
        invalidateRow(r);
}

// ---- the cell array ----

void TDrawGridEx::makeTitleCell(TCell& cell) const
{
    cell.Format |= DT_SINGLELINE;
    cell.Color = m_fixedColor;
    cell.Font = m_fixedFont.Font;
    cell.FontColor = m_fixedFont.FontColor;
}

// Compares just the fields that InitFromGrid derives from the grid; the others start with fixed
// values in a new cell. A setting that InitFromGrid newly takes from the grid has to be added
// here, or new rows would go on sharing an outdated prototype.
static bool sameStyle(const TCell& a, const TCell& b)
{
    return a.Font == b.Font && a.FontColor == b.FontColor && a.Format == b.Format && a.Color == b.Color
        && a.TextDecode == b.TextDecode;
}

// A new row's cells read as a cell initialised from the grid as it stands; rows made alike share it.
TDrawGridEx::Row TDrawGridEx::newRow()
{
    const TCell fresh(this);
    // Replacing the prototype leaves earlier rows alone: they hold the old one through their
    // shared pointer, so a later change of the grid's font does not reach their untouched cells.
    if (!m_prototype || !sameStyle(*m_prototype, fresh))
        m_prototype = std::make_shared<const TCell>(fresh);
    Row row{m_prototype, {}};
    // The slots start out null, so a data cell nobody has touched costs one pointer.
    row.cells.resize(static_cast<size_t>(m_colCount));
    return row;
}

// Does nothing while an array exists, so callers destroy the old one first. Title cells are
// created here at once, and data cells mostly wait for their first access.
void TDrawGridEx::FInitializeCellArray()
{
    if (m_cellsReady)
        return;
    m_cells.clear();
    m_cells.reserve(static_cast<size_t>(m_rowCount));
    for (int r = 0; r < m_rowCount; ++r) {
        m_cells.push_back(newRow());
        for (int c = 0; c < m_colCount; ++c) {
            if (isTitle(c, r)) {
                cellAt(c, r)->Format |= DT_SINGLELINE;
                cellAt(c, r)->Color = m_fixedColor;
            }
        }
    }
    setDefaultRowHeight(defaultRowHeight());
    FSetAutoNumber(m_autoNumberRow);
    FSetFixedFont(m_fixedFont);
    FSetColSort(m_colSort);
    // Set last, because the setters above end in canRepaint, which stays false until the array is
    // complete.
    m_cellsReady = true;
}

// Does nothing on a hidden or disabled grid. With one title row and no data rows the target row is
// min(1, 0) = 0, the last row there is.
void TDrawGridEx::moveToFirstDataCell()
{
    if (!isVisible() || !isEnabled())
        return;
    setCurrentCell(m_fixedCols, std::min(m_fixedRows, m_rowCount - 1));
    setTopRow(0);
    setLeftCol(0);
}

void TDrawGridEx::FDestroyCellArray()
{
    if (!m_cellsReady)
        return;
    // The selection moves while the cells still exist. After the clear below, each pointer
    // obtained from FGetCell is dangling.
    if (m_loaded)
        moveToFirstDataCell();
    m_cellsReady = false;
    m_cells.clear();
}

void TDrawGridEx::FInitializeColumnArray()
{
    if (!m_columns.empty())
        return;
    for (int c = 0; c < m_colCount; ++c)
        m_columns.push_back(std::make_unique<TGridColumn>(this));
}

void TDrawGridEx::FDestroyColumnArray()
{
    m_columns.clear();
}

// An empty list keeps its title rows: the base lowers its fixed rows to fit and gets them back
// with the next larger count.
void TDrawGridEx::setBaseRows(int count)
{
    DrawGrid::setRowCount(count);
    // With one title row, a count of 1 gives the base min(1, 0) = 0 fixed rows and a count of 5
    // gives it 1 again, while m_fixedRows stays 1 throughout.
    const int fixed = std::min(m_fixedRows, std::max(0, count - 1));
    if (fixedRows() != fixed)
        DrawGrid::setFixedRows(fixed);
}

void TDrawGridEx::rebuildCells()
{
    FDestroyCellArray();
    FInitializeCellArray();
    repaintGrid();
}

// Discards the column objects as well as the cells, so bindings, templates and sort directions
// must be set again afterwards. At least one column stays scrollable: 2 fixed columns with a count
// of 2 become 1. Both arrays go before the count changes and are rebuilt from the new one.
void TDrawGridEx::FSetColCount(int count)
{
    count = std::max(1, count);
    FDestroyColumnArray();
    FDestroyCellArray();
    m_colCount = count;
    DrawGrid::setColCount(count);
    m_fixedCols = std::min(m_fixedCols, count - 1);
    FInitializeCellArray();
    FInitializeColumnArray();
    repaintGrid();
}

// Loses the text of every cell, even when the count stays the same; the columns with their
// bindings survive. AddRow and DelRow change the count and keep the contents.
void TDrawGridEx::FSetRowCount(int count)
{
    count = std::max(1, count);
    FDestroyCellArray();
    m_rowCount = count;
    setBaseRows(count);
    FInitializeCellArray();
    repaintGrid();
}

void TDrawGridEx::FSetFixedCols(int count)
{
    DrawGrid::setFixedCols(count);
    FDestroyCellArray();
    m_fixedCols = count;
    FInitializeCellArray();
    repaintGrid();
}

void TDrawGridEx::FSetFixedRows(int count)
{
    DrawGrid::setFixedRows(count);
    FDestroyCellArray();
    m_fixedRows = count;
    FInitializeCellArray();
    repaintGrid();
}

// Does the work of FSetColCount and FSetRowCount with a single rebuild, and likewise drops
// contents and bindings.
void TDrawGridEx::SetCount(const int& columns, const int& rows)
{
    FDestroyColumnArray();
    FDestroyCellArray();
    m_colCount = std::max(1, columns);
    m_rowCount = std::max(1, rows);
    DrawGrid::setColCount(m_colCount);
    m_fixedCols = std::min(m_fixedCols, m_colCount - 1);
    setBaseRows(m_rowCount);
    FInitializeCellArray();
    FInitializeColumnArray();
    repaintGrid();
}

// The numbers are made once and shared by the cells that show them, as rows are renumbered after
// every sort, append and delete.
void TDrawGridEx::numberRows(int fromRow)
{
    if (m_fixedCols < 1 || m_cells.empty())
        return;
    // With one title row and 4 rows in all, count is 3 and rows 1 to 3 show "1" to "3". The list
    // of numbers only grows, so a shorter grid reuses its beginning. With numbering off, the same
    // loop blanks column 0 of these rows.
    const int count = m_rowCount - m_fixedRows;
    while (static_cast<int>(m_numbers.size()) < count)
        m_numbers.push_back(QString::number(m_numbers.size() + 1));
    for (int r = std::max(fromRow, m_fixedRows); r < m_rowCount; ++r) {
        prefetchCell(0, r);
        cellAt(0, r)->Text = m_autoNumberRow ? m_numbers[r - m_fixedRows] : QString();
    }
}

void TDrawGridEx::FSetAutoNumber(bool Value)
{
    m_autoNumberRow = Value;
    if (m_fixedCols < 1 || m_cells.empty())
        return;
    {
        const BusyGuard busy(m_busy);
        numberRows(m_fixedRows);
    }
    if (canRepaint())
        invalidateCol(0);
}

void TDrawGridEx::AddRow()
{
    {
        // The guard has a block of its own so that it is gone before canRepaint is asked; inside
        // the block the answer would be false and the new row would not be drawn.
        const BusyGuard busy(m_busy);
        m_cells.push_back(newRow());
        // The new row is already in the array but not yet counted, so its index is the old
        // m_rowCount.
        for (int c = 0; c < std::min(m_fixedCols, m_colCount); ++c)
            makeTitleCell(*cellAt(c, m_rowCount));
        ++m_rowCount;
        setBaseRows(m_rowCount);
        if (m_autoNumberRow)
            numberRows(m_rowCount - 1);
    }
    if (canRepaint())
        invalidateRow(m_rowCount - 1);
}

bool TDrawGridEx::DelRow(const int& row)
{
    // The last data row cannot be deleted: with one title row and one data row, 2 - 1 is below 2
    // and the call returns false.
    if (m_rowCount - m_fixedRows < 2 || row < 0 || row >= m_rowCount)
        return false;
    {
        const BusyGuard busy(m_busy);
        m_cells.erase(m_cells.begin() + row);
        --m_rowCount;
        setBaseRows(m_rowCount);
        if (m_autoNumberRow)
            numberRows(row);
    }
    repaintGrid();
    return true;
}

void TDrawGridEx::AddCol(const QString& title)
{
    {
        const BusyGuard busy(m_busy);
        // Creates the objects of the existing columns if there are none yet; otherwise the one
        // pushed next would land at index 0 instead of at the new column's index.
        FInitializeColumnArray();
        m_columns.push_back(std::make_unique<TGridColumn>(this));
        for (int r = 0; r < m_rowCount; ++r) {
            auto cell = std::make_unique<TCell>(this);
            if (r < m_fixedRows)
                makeTitleCell(*cell);
            m_cells[r].cells.push_back(std::move(cell));
        }
        if (m_fixedRows > 0)
            m_cells[0].cells.back()->Text = title;
        ++m_colCount;
        DrawGrid::setColCount(m_colCount);
        numberRows(m_fixedRows);
    }
    if (canRepaint())
        invalidateCol(m_colCount - 1);
}

bool TDrawGridEx::DelCol(const int& column)
{
    if (m_colCount - m_fixedCols < 2 || column < 0 || column >= m_colCount)
        return false;
    {
        const BusyGuard busy(m_busy);
        if (column < static_cast<int>(m_columns.size()))
            m_columns.erase(m_columns.begin() + column);
        for (Row& cells : m_cells)
            cells.cells.erase(cells.cells.begin() + column);
        --m_colCount;
        DrawGrid::setColCount(m_colCount);
        // The sorted column has to keep pointing at the same data: with column 4 sorted, deleting
        // column 2 makes it 3, and deleting column 4 itself leaves none sorted.
        if (m_sortedCol == column)
            m_sortedCol = -1;
        else if (m_sortedCol > column)
            --m_sortedCol;
        numberRows(m_fixedRows);
    }
    repaintGrid();
    return true;
}

// ---- rows and columns of texts and styles ----

QStringList TDrawGridEx::FGetCols(int column) const
{
    QStringList texts;
    // The range check sits in the loop condition, so a column outside the grid gives an empty
    // list. Reading through peek creates no cells.
    for (int r = 0; column >= 0 && column < m_colCount && r < m_rowCount; ++r)
        texts.append(peek(column, r).Text);
    return texts;
}

// Starts at row 0, so the first texts go into the title rows. Surplus texts are dropped, rows
// beyond the list keep their text, and all row heights return to the default.
void TDrawGridEx::FSetCols(int column, const QStringList& texts)
{
    if (column < 0 || column >= m_colCount)
        return;
    {
        const BusyGuard busy(m_busy);
        for (int r = 0; r < std::min<int>(m_rowCount, texts.size()); ++r)
            cellAt(column, r)->Text = texts[r];
        FResetRows(true);
    }
    if (canRepaint())
        invalidateCol(column);
}

QStringList TDrawGridEx::FGetRows(int row) const
{
    QStringList texts;
    for (int c = 0; row >= 0 && row < m_rowCount && c < m_colCount; ++c)
        texts.append(peek(c, row).Text);
    return texts;
}

void TDrawGridEx::FSetRows(int row, const QStringList& texts)
{
    if (row < 0 || row >= m_rowCount)
        return;
    {
        const BusyGuard busy(m_busy);
        for (int c = 0; c < std::min<int>(m_colCount, texts.size()); ++c)
            cellAt(c, row)->Text = texts[c];
        setRowHeight(row, defaultRowHeight());
    }
    if (canRepaint())
        invalidateRow(row);
}

// Changes every data cell of the column with the grid busy; false for a column the grid lacks.
bool TDrawGridEx::changeColumn(int column, const std::function<void(TCell&)>& change)
{
    if (column < 0 || column >= m_colCount)
        return false;
    // While the guard lives, setters such as FSetAlignment repaint nothing cell by cell. It ends
    // on return, so the callers can test canRepaint after this call and repaint once.
    const BusyGuard busy(m_busy);
    for (int r = m_fixedRows; r < m_rowCount; ++r)
        change(*cellAt(column, r));
    return true;
}

// Changes every cell of the row from the first scrollable column on, likewise.
bool TDrawGridEx::changeRow(int row, const std::function<void(TCell&)>& change)
{
    if (row < 0 || row >= m_rowCount)
        return false;
    const BusyGuard busy(m_busy);
    for (int c = m_fixedCols; c < m_colCount; ++c)
        change(*cellAt(c, row));
    return true;
}

void TDrawGridEx::SetColAlignment(const int& column, const TAlignment& alignment)
{
    if (changeColumn(column, [&](TCell& cell) { cell.FSetAlignment(alignment); }) && canRepaint())
        invalidateCol(column);
}

void TDrawGridEx::SetColFont(const int& column, const TFont& font)
{
    const auto setFont = [&](TCell& cell) {
        cell.Font = font.Font;
        cell.FontColor = font.FontColor;
    };
    if (changeColumn(column, setFont) && canRepaint())
        invalidateCol(column);
}

void TDrawGridEx::SetRowFont(const int& row, const TFont& font)
{
    const auto setFont = [&](TCell& cell) {
        cell.Font = font.Font;
        cell.FontColor = font.FontColor;
    };
    if (changeRow(row, setFont) && canRepaint())
        invalidateRow(row);
}

void TDrawGridEx::SetColColor(const int& column, const QColor& colour)
{
    if (changeColumn(column, [&](TCell& cell) { cell.Color = colour; }))
        repaintGrid();
}

void TDrawGridEx::SetRowColor(const int& row, const QColor& colour)
{
    if (changeRow(row, [&](TCell& cell) { cell.Color = colour; }))
        repaintGrid();
}

void TDrawGridEx::FResetRows(const bool& allRows)
{
    const BusyGuard busy(m_busy);
    if (allRows) {
        for (int r = 0; r < rowCount(); ++r)
            setRowHeight(r, defaultRowHeight());
        return;
    }
    // Goes one row past the visible count to include a row cut off at the bottom: with top row 5
    // and 10 visible, rows 5 to 15 are reset.
    for (int r = topRow(); r <= std::min(rowCount() - 1, topRow() + visibleRowCount()); ++r)
        setRowHeight(r, defaultRowHeight());
}

// ---- title merges ----

void TDrawGridEx::ScalRow(const int& column, const int& firstRow, const int& lastRow)
{
    TCell* master = cellAt(column, lastRow);
    if (!m_customTitle || !master || !cellAt(column, firstRow))
        return;
    master->Format = (master->Format & ~quint32(DT_SINGLELINE)) | DT_WORDBREAK;
    const int span = lastRow - firstRow;
    if (span >= 1 && span < largestSpan) {
        master->RowSpan = static_cast<unsigned char>(span + 1);
        for (int r = firstRow; r < lastRow; ++r) {
            cellAt(column, r)->Text.clear();
            cellAt(column, r)->RowSpan = 0;
        }
    }
    if (canRepaint())
        invalidateGrid();
}

// The same merge sideways: the rightmost cell keeps its text and carries ColSpan, and the cells to
// its left get an empty text and ColSpan 0.
void TDrawGridEx::ScalCol(const int& row, const int& firstColumn, const int& lastColumn)
{
    TCell* master = cellAt(lastColumn, row);
    if (!m_customTitle || !master || !cellAt(firstColumn, row))
        return;
    master->Format = (master->Format & ~quint32(DT_SINGLELINE)) | DT_WORDBREAK;
    const int span = lastColumn - firstColumn;
    if (span >= 1 && span < largestSpan) {
        master->ColSpan = static_cast<unsigned char>(span + 1);
        for (int c = firstColumn; c < lastColumn; ++c) {
            cellAt(c, row)->Text.clear();
            cellAt(c, row)->ColSpan = 0;
        }
    }
    if (canRepaint())
        invalidateGrid();
}

// ---- hold and set ----

void TDrawGridEx::Hold()
{
    // Has to run before setEnabled(false) below, because the move is skipped on a disabled grid.
    moveToFirstDataCell();
    // Holds do not nest: a second one changes nothing more, and a single Set ends them. Going on
    // here would save the already cleared DefaultDrawing, and Set would then leave drawing off.
    if (m_held)
        return;
    m_held = true;
    m_savedDrawing = DefaultDrawing;
    DefaultDrawing = false;
    setEnabled(false);
    viewport()->setUpdatesEnabled(false);
}

// Repaints the grid once, whatever the fill changed meanwhile.
void TDrawGridEx::Set()
{
    setEnabled(true);
    if (m_held) {
        m_held = false;
        DefaultDrawing = m_savedDrawing;
    }
    viewport()->setUpdatesEnabled(true);
    repaintGrid();
}

// ---- properties ----

void TDrawGridEx::FSetFixedFont(const TFont& Value)
{
    {
        const BusyGuard busy(m_busy);
        for (int r = 0; r < static_cast<int>(m_cells.size()); ++r) {
            bool titleRow = false;
            for (int c = 0; c < static_cast<int>(m_cells[r].cells.size()); ++c) {
                if (!isTitle(c, r))
                    continue;
                cellAt(c, r)->Font = Value.Font;
                cellAt(c, r)->FontColor = Value.FontColor;
                titleRow = true;
            }
            // In a grid with fixed columns each row has a title cell, so a change of the title
            // font resets the heights of all rows, not just those of the title rows.
            if (titleRow)
                setRowHeight(r, defaultRowHeight());
        }
        m_fixedFont = Value;
    }
    repaintGrid();
}

void TDrawGridEx::FSetFixedColor(const QColor& Value)
{
    {
        const BusyGuard busy(m_busy);
        m_fixedColor = Value;
        DrawGrid::setFixedColor(Value);
        for (int r = 0; r < static_cast<int>(m_cells.size()); ++r)
            for (int c = 0; c < static_cast<int>(m_cells[r].cells.size()); ++c)
                if (isTitle(c, r))
                    cellAt(c, r)->Color = Value;
    }
    repaintGrid();
}

void TDrawGridEx::FSetSelectedColor(const QColor& Value)
{
    m_selectedColor = Value;
    InvalidateSelEx();
}

// Leaves the Format of existing cells as it is; the new value reaches cells initialised from the
// grid later, such as those of rows added or rebuilt.
void TDrawGridEx::FSetWordWrap(bool Value)
{
    m_wordWrap = Value;
    FResetRows(true);
    repaintGrid();
}

void TDrawGridEx::FSetWrapLine(int Value)
{
    m_wrapLine = Value;
    FResetRows(true);
    repaintGrid();
}

void TDrawGridEx::FSetHintValue(bool Value)
{
    m_hintValue = Value;
    setShowHint(Value);
}

void TDrawGridEx::FSetCustomTitle(bool Value)
{
    m_customTitle = Value;
    InvalidateFixedEx();
}

// Passing null also ends the sort display. The sorted column's title image is restored first,
// while m_sortedCol and m_savedTitleImage still hold their values.
void TDrawGridEx::FSetImageList(ImageList* Value)
{
    if (Value) {
        m_imageList = Value;
        return;
    }
    m_colIconUp = -1;
    m_colIconDown = -1;
    m_colSortIcon = false;
    if (m_sortedCol >= 0 && m_fixedRows > 0)
        restoreSortedTitleImage(m_fixedRows - 1);
    m_sortedCol = -1;
    m_savedTitleImage = -1;
    m_imageList = nullptr;
}

void TDrawGridEx::FSetColIconUp(int Value)
{
    // Before Loaded any index is accepted, since the image list may be assigned later. Afterwards
    // it must exist in the list: with 4 images, 3 is kept and 4 becomes -1, meaning no icon.
    const bool valid = !m_loaded || (m_imageList && Value >= 0 && Value < m_imageList->count());
    m_colIconUp = valid ? Value : -1;
}

void TDrawGridEx::FSetColIconDown(int Value)
{
    const bool valid = !m_loaded || (m_imageList && Value >= 0 && Value < m_imageList->count());
    m_colIconDown = valid ? Value : -1;
}

// Switching the icons off forgets both icon indexes, so switching them on again needs new ones.
// Unlike FSetImageList(nullptr), it keeps m_sortedCol.
void TDrawGridEx::FSetColSortIcon(bool Value)
{
    m_colSortIcon = Value;
    if (Value)
        return;
    m_colIconUp = -1;
    m_colIconDown = -1;
    if (m_sortedCol >= 0 && m_fixedRows > 0)
        restoreSortedTitleImage(m_fixedRows - 1);
    m_savedTitleImage = -1;
}

// ---- input ----

bool TDrawGridEx::selectCell(int col, int row)
{
    if (OnSelectCell) {
        bool canSelect = true;
        OnSelectCell(this, col, row, canSelect);
        return canSelect;
    }
    return SelectCellEx(col, row);
}

// An empty list's title row is the base's data row; it is still a title here.
bool TDrawGridEx::canEditCell(int col, int row)
{
    return !isTitle(col, row);
}

bool TDrawGridEx::SelectCellEx(int, int)
{
    return true;
}

QString TDrawGridEx::getEditText(int col, int row)
{
    return GetEditTextEx(col, row);
}

void TDrawGridEx::setEditText(int col, int row, const QString& value)
{
    SetEditTextEx(col, row, value);
}

QString TDrawGridEx::GetEditTextEx(int ACol, int ARow)
{
    TCell* cell = cellAt(ACol, ARow);
    if (!FGetCanUse() || !cell || isTitle(ACol, ARow))
        return {};
    QString value = cell->Text;
    // Makes the row 2 higher than the default while it is being edited, 20 with the height set in
    // the constructor.
    setRowHeight(ARow, defaultRowHeight() + 2);
    if (OnGetEditText)
        OnGetEditText(this, ACol, ARow, value);
    return value;
}

void TDrawGridEx::SetEditTextEx(int ACol, int ARow, const QString& Value)
{
    TCell* cell = cellAt(ACol, ARow);
    if (!FGetCanUse() || !cell || isTitle(ACol, ARow))
        return;
    // Stored before the handler runs, so a handler that reads the cell finds the new text.
    cell->Text = Value;
    if (OnSetEditText)
        OnSetEditText(this, ACol, ARow, Value);
}

QString TDrawGridEx::filterEditText(int col, int row, const QString& kept, const QString& inserted)
{
    const TCell* cell = cellAt(col, row);
    return cell && cell->NumbersOnly ? numbersOnlyText(kept, inserted) : inserted;
}

void TDrawGridEx::keyPress(QChar& key)
{
    KeyPressEx(key);
}

// Number filtering comes first, so OnKeyPress receives the key as the filter left it.
void TDrawGridEx::KeyPressEx(QChar& Key)
{
    const TCell* cell = cellAt(col(), row());
    if (cell && cell->NumbersOnly)
        Key = numbersOnlyKey(cell->Text, Key);
    if (OnKeyPress)
        OnKeyPress(this, Key);
}

void TDrawGridEx::mouseMoveEvent(QMouseEvent* event)
{
    DrawGrid::mouseMoveEvent(event);
    const QPoint pos = event->position().toPoint();
    MouseMoveEx(event->modifiers(), pos.x(), pos.y());
}

// The hint joins the lowest title of the column with the cell's text, for instance "Name :" above
// "Smith". Over titles, fixed columns or empty space the text stays empty, which clears the
// earlier hint. Whether markup is stripped depends on the title cell's TextDecode alone.
void TDrawGridEx::MouseMoveEx(Qt::KeyboardModifiers Shift, int X, int Y)
{
    if (!FGetCanUse())
        return;
    if (m_hintValue && m_fixedRows > 0) {
        int c = -1;
        int r = -1;
        mouseToCell(QPoint(X, Y), c, r);
        QString text;
        if (c >= m_fixedCols && r >= m_fixedRows && cellAt(c, r)) {
            const TCell& title = peek(c, m_fixedRows - 1);
            text = title.Text + QStringLiteral(" :\n") + peek(c, r).Text;
            if (title.TextDecode)
                text = plainMarkupText(text);
        }
        setHint(!text.isEmpty() && text.size() < hintLimit ? text : QString());
    }
    if (OnMouseMove)
        OnMouseMove(this, Shift, X, Y);
}

void TDrawGridEx::mousePressEvent(QMouseEvent* event)
{
    DrawGrid::mousePressEvent(event);
    const QPoint pos = event->position().toPoint();
    MouseDownEx(event->button(), event->modifiers(), pos.x(), pos.y());
}

// The title row under the press, or -1 below the titles.
int TDrawGridEx::titleClickRow(int y) const
{
    int top = 0;
    for (int r = 0; r < m_fixedRows && r < m_rowCount; ++r) {
        const int bottom = top + rowHeight(r) + gridLineWidth();
        if (y >= top && y < bottom)
            return r;
        top = bottom;
    }
    return -1;
}

void TDrawGridEx::MouseDownEx(Qt::MouseButton Button, Qt::KeyboardModifiers Shift, int X, int Y)
{
    if (!FGetCanUse())
        return;
    HourglassCursor hourglass;
    int c = -1;
    int r = -1;
    mouseToCell(QPoint(X, Y), c, r);
    const int titleRow = c >= 0 ? titleClickRow(Y) : -1;
    // Kept for DblClickEx, which runs after the second press and uses it to ignore double clicks
    // on titles.
    m_titleClick = titleRow >= 0;
    TGridColumn* column = FGetColumn(c);
    if (m_titleClick && column) {
        // The direction flips before the sort, so the click already sorts the new way. Without
        // sort icons, or on a higher title row, SortTyp stays and repeated clicks sort in the same
        // direction.
        if (m_colSortIcon && titleRow == m_fixedRows - 1)
            column->SortTyp = reversed(column->SortTyp);
        if (m_colSort)
            SortCol(c, column->SortTyp, titleRow);
    }
    if (OnMouseDown)
        OnMouseDown(this, Button, Shift, X, Y);
}

// The second press of a double click is a press too, as on the first.
void TDrawGridEx::mouseDoubleClickEvent(QMouseEvent* event)
{
    mousePressEvent(event);
    DblClickEx();
}

void TDrawGridEx::DblClickEx()
{
    if (!m_titleClick && OnDblClick)
        OnDblClick(this);
}

// ---- data-set fill ----

void TDrawGridEx::FSetDataSet(TDataSet* Value)
{
    if (!Value)
        return;
    m_dataSet = Value;
    DataType = dtDataBaseEx;
}

// Expects the data set to stand on the record to show. A column without a data field, or whose
// field is not found, still gets its template style and Tag but keeps its text and skips
// OnFillDataCell. OnFillDataRow comes last, when all cells of the row are filled.
void TDrawGridEx::fillRowFromRecord(int row)
{
    for (int c = 0; c < m_colCount; ++c) {
        const TGridColumn* column = FGetColumn(c);
        if (!column)
            continue;
        TCell* cell = cellAt(c, row);
        const TPropertyDB& binding = *column->Binding;
        cell->AssignStyle(column->Template.get());
        if (!binding.TagField.isEmpty())
            if (TField* tag = m_dataSet->FindField(binding.TagField))
                cell->Tag = tag->AsInteger();
        TField* field = binding.DataField.isEmpty() ? nullptr : m_dataSet->FindField(binding.DataField);
        if (!field)
            continue;
        cell->Text = binding.Prefix
            + fieldValueText(*field, binding.Kind, binding.DateFormat, binding.Digits, binding.Precision,
                             binding.FloatFormat)
            + binding.Suffix;
        if (OnFillDataCell)
            OnFillDataCell(this, c, row, cell, field);
    }
    if (OnFillDataRow)
        OnFillDataRow(this, row);
}

// One row per record from the first on. A failure leaves an empty list (one blank data row), the
// data set closed and the grid usable, and reaches the window.
void TDrawGridEx::PrepareData()
{
    if (!m_dataSet || DataType != dtDataBaseEx)
        return;
    // Rebuilds just the cells. The columns must survive, because their bindings direct the fill
    // that follows.
    auto resize = [this](int rows) {
        FDestroyCellArray();
        m_rowCount = rows;
        setBaseRows(rows);
        FInitializeCellArray();
    };
    try {
        const BusyGuard busy(m_busy);
        if (!m_dataSet->Active())
            m_dataSet->Open();
        m_dataSet->First();
        const int records = m_dataSet->RecordCount();
        // Three records under one title row give 4 rows. The loop below also stops at Eof, so if
        // fewer records arrive than were counted, the remaining rows stay blank.
        resize(records > 0 ? records + m_fixedRows : m_fixedRows + 1);
        for (int r = m_fixedRows; records > 0 && r < m_rowCount && !m_dataSet->Eof(); ++r) {
            fillRowFromRecord(r);
            m_dataSet->Next();
        }
        m_dataSet->Close();
    } catch (...) {
        {
            // The guard of the try block has already been released when control gets here, so the
            // clean-up needs its own.
            const BusyGuard busy(m_busy);
            resize(m_fixedRows + 1);
        }
        // Open itself may be what failed, so the data set is closed only if it is active.
        if (m_dataSet->Active())
            m_dataSet->Close();
        repaintGrid();
        throw;
    }
    repaintGrid();
}

// Returns the width the column's titles need, or 0 if they are all empty. A wrapping title counts
// with its longest word, because it can break between words; a title flagged DT_SINGLELINE counts
// whole, even if DT_WORDBREAK is set too.
int TitleWidth(TDrawGridEx* grid, int col)
{
    int widest = 0;
    for (int row = 0; row < grid->FixedRows(); ++row) {
        const TCell* cell = grid->FGetCell(col, row);
        if (!cell || cell->Text.isEmpty())
            continue;
        const QFontMetrics metrics(cell->Font);
        const bool wrapped = (cell->Format & DT_WORDBREAK) && !(cell->Format & DT_SINGLELINE);
        const QStringList words = wrapped
            ? cell->Text.split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts)
            : QStringList{cell->Text};
        int need = 0;
        for (const QString& word : words)
            need = std::max(need, metrics.horizontalAdvance(word));
        if (grid->Images() && cell->ImageIndex >= 0)
            need += grid->Images()->width();
        widest = std::max(widest, need);
    }
    // The title's frame and the text's margin inside it.
    return widest > 0 ? widest + 5 : 0;
}

// Column 0 pays for what the others gain, so the total stays the same as long as its own title
// fits. With widths 300, 50 and 80 and titles needing 70 and 60 in columns 1 and 2, those become
// 70 and 80 and column 0 shrinks to 280. A first width of 0 or less leaves column 0 alone.
void SetColWidthsFittingTitles(TDrawGridEx* grid, const QList<int>& widths)
{
    int gained = 0;
    for (int col = 1; col < widths.size() && col < grid->ColCount(); ++col) {
        const int width = std::max(widths[col], TitleWidth(grid, col));
        gained += width - widths[col];
        grid->setColWidth(col, width);
    }
    if (!widths.isEmpty() && widths[0] > 0)
        grid->setColWidth(0, std::max(widths[0] - gained, TitleWidth(grid, 0)));
}
