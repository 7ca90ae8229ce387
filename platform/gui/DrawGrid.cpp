/*
 * Draws and edits a grid with fixed rows and columns at the top and left and a scrollable rest
 * that starts at m_topRow and m_leftCol. Free functions turn lists of sizes into positions, for
 * rows and columns alike. Keys, clicks and wheel steps lead to moveCurrent, which asks selectCell,
 * updates the current cell and the selection and scrolls. Painting runs from paintEvent through
 * paintArea and paintCell to the virtual drawCell. One line editor lies over the current cell; it
 * is closed before that cell changes, and its edits go to setEditText as they are made.
 */
#include "platform/gui/DrawGrid.h"

#include "platform/gui/Application.h"
#include "platform/system/Exception.h"

#include <QApplication>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QScopedValueRollback>
#include <QScrollBar>
#include <QToolTip>
#include <QWheelEvent>

#include <algorithm>
#include <cstdlib>

namespace {

// A border can be caught up to 2 pixels to either side, so 5 positions in a row hit it.
constexpr int sizingMargin = 2;
// One notch of a common mouse wheel as Qt reports it, in eighths of a degree: 120 is 15 degrees.
constexpr int wheelStep = 120;

const QColor fixedLineColor{0, 0, 0};
const QColor dataLineColor = colours::silver;

// Rows and columns follow the same rules; these work on the sizes of either, each size followed
// by a grid line.

// The room the cells from first up to (not including) last take.
int extent(const QVector<int>& sizes, int first, int last, int lineWidth)
{
    // The line after the last cell is counted too: sizes 10, 20 and 30 with a line of 1 give 11 +
    // 21 = 32 for cells 0 and 1. An empty range gives 0.
    int total = 0;
    for (int i = first; i < last; ++i)
        total += sizes[i] + lineWidth;
    return total;
}

// Where the cell starts, or -1 when it is outside the grid or scrolled out of view.
int leadingEdge(const QVector<int>& sizes, int index, int fixed, int firstShown, int lineWidth)
{
    // Take sizes of 20, a line of 1, one fixed cell and firstShown 3: cell 0 starts at 0, cell 3
    // at 21 and cell 4 at 42, while cells 1 and 2 are scrolled out and give -1.
    if (index < 0 || index >= sizes.size() || (index >= fixed && index < firstShown))
        return -1;
    if (index < fixed)
        return extent(sizes, 0, index, lineWidth);
    return extent(sizes, 0, fixed, lineWidth) + extent(sizes, firstShown, index, lineWidth);
}

// Where the cell starts with the view as it stands, also when it is scrolled out: a cell before the
// view starts before the fixed cells' end.
int virtualLeadingEdge(const QVector<int>& sizes, int index, int fixed, int firstShown, int lineWidth)
{
    if (index < fixed)
        return extent(sizes, 0, index, lineWidth);
    if (index >= firstShown)
        return extent(sizes, 0, fixed, lineWidth) + extent(sizes, firstShown, index, lineWidth);
    // In a grid with sizes of 20, a line of 1, one fixed cell and firstShown 3, cell 2 starts at
    // 21 - 21 = 0 and cell 1 at 21 - 42 = -21. A result may thus be negative without meaning that
    // the cell does not exist.
    return extent(sizes, 0, fixed, lineWidth) - extent(sizes, index, firstShown, lineWidth);
}

// Calls visit with each cell in view order (fixed cells, then from firstShown on) and where it
// starts, until visit answers true or the cells start beyond limit; answers the cell visit stopped
// at, or -1. Linear in the cells passed, so hit tests stay cheap on long grids.
template <class Visit>
int walkShown(const QVector<int>& sizes, int fixed, int firstShown, int lineWidth, int limit, Visit visit)
{
    int start = 0;
    const int count = static_cast<int>(sizes.size());
    for (int i = 0; i < count && start <= limit; ++i) {
        // Jumps from the last fixed cell to the first one shown. start stays as it is, because
        // cells scrolled out take no room. The jump can pass the end, hence the second test of i.
        if (i >= fixed && i < firstShown)
            i = firstShown;
        if (i >= count)
            break;
        if (visit(i, start))
            return i;
        start += sizes[i] + lineWidth;
    }
    return -1;
}

// The cell whose room (its size and the grid line after it) holds position, or -1.
int cellAt(const QVector<int>& sizes, int position, int fixed, int firstShown, int lineWidth)
{
    return walkShown(sizes, fixed, firstShown, lineWidth, position,
                     [&](int i, int start) { return position >= start && position < start + sizes[i] + lineWidth; });
}

// The cell whose far border lies within the sizing margin of position, or -1.
int borderAt(const QVector<int>& sizes, int position, int fixed, int firstShown, int lineWidth)
{
    // The limit reaches the margin further, since a border just after position counts too. When
    // narrow cells put two borders within reach, the first one wins.
    return walkShown(sizes, fixed, firstShown, lineWidth, position + sizingMargin,
                     [&](int i, int start) { return std::abs(position - (start + sizes[i])) <= sizingMargin; });
}

// The highest first scrollable cell that still leaves no room unused after the last cell.
int lastFirstShown(const QVector<int>& sizes, int fixed, int lineWidth, int room)
{
    // Adds cells from the end backwards until one no longer fits. Ten cells of 20 with a line of 1
    // and no fixed ones in a room of 100: cells 9 to 6 take 84, cell 5 would make 105, so the
    // answer is 6.
    const int count = static_cast<int>(sizes.size());
    int used = 0;
    int first = count - 1;
    while (first >= fixed) {
        used += sizes[first] + lineWidth;
        if (used > room)
            break;
        --first;
    }
    // The clamp still answers the last cell when that cell alone is too large for the room, and
    // fixed when there is no scrollable cell.
    return std::clamp(first + 1, fixed, std::max(fixed, count - 1));
}

// How many cells from firstShown on fit whole between start and end.
int wholeCellsShown(const QVector<int>& sizes, int firstShown, int lineWidth, int start, int end)
{
    // A cell counts when its own pixels fit; the line after it may fall outside. From 0 to 41, two
    // cells of 20 with a line of 1 between them fit exactly.
    int position = start;
    int count = 0;
    for (int i = firstShown; i < sizes.size(); ++i) {
        position += sizes[i];
        if (position > end)
            break;
        ++count;
        position += lineWidth;
    }
    return count;
}

// The first scrollable cell to show so that index is in view: unchanged when it is already,
// index itself when it lies before the view, else the lowest one that still shows index whole.
int firstShowing(const QVector<int>& sizes, int index, int fixed, int firstShown, int lineWidth, int room)
{
    if (index < fixed)
        return firstShown;
    if (index < firstShown)
        return index;
    // Walks back from index for as long as the cells before it fit together with it. For index 9,
    // sizes of 20, a line of 1 and a room of 100, cells 9 to 6 take 83 and cell 5 would make 104,
    // so first is 6.
    int first = index;
    int used = sizes[index];
    while (first > fixed && used + lineWidth + sizes[first - 1] <= room) {
        used += lineWidth + sizes[first - 1];
        --first;
    }
    // A cell already whole in view gives a first at or before firstShown; the larger of the two
    // then leaves the view where it is.
    return std::max(first, firstShown);
}

} // namespace

DrawGrid::DrawGrid(QWidget* parent) : QAbstractScrollArea(parent)
{
    m_colWidths.fill(m_defaultColWidth, 5);
    m_rowHeights.fill(m_defaultRowHeight, 5);
    setFocusPolicy(Qt::StrongFocus);
    // Without tracking, Qt sends moves only while a button is down, and the sizing cursors would
    // not appear over the borders.
    viewport()->setMouseTracking(true);
    // Every pixel of a cell is painted by drawCell, so nothing needs erasing first.
    viewport()->setAttribute(Qt::WA_OpaquePaintEvent);
    viewport()->setAutoFillBackground(false);
    // The bars count rows and columns, not pixels, so a single step is one cell.
    horizontalScrollBar()->setSingleStep(1);
    verticalScrollBar()->setSingleStep(1);
    updateScrollBars();
}

DrawGrid::~DrawGrid() = default;

// ---- structure ----

void DrawGrid::setColCount(int count)
{
    count = std::max(0, count);
    if (count == colCount())
        return;
    // The editor is closed while m_col and m_row still name the cell it belongs to.
    closeEditor(false);
    m_colWidths.resize(count, m_defaultColWidth);
    // A grid that has columns keeps at least one of them scrollable: cutting it to 3 columns with
    // 4 fixed leaves 2 fixed.
    if (m_fixedCols >= count)
        m_fixedCols = std::max(0, count - 1);
    structureChanged();
}

void DrawGrid::setRowCount(int count)
{
    count = std::max(0, count);
    if (count == rowCount())
        return;
    closeEditor(false);
    m_rowHeights.resize(count, m_defaultRowHeight);
    if (m_fixedRows >= count)
        m_fixedRows = std::max(0, count - 1);
    structureChanged();
}

void DrawGrid::setFixedCols(int count)
{
    // A count that would leave no scrollable column is refused here, whereas setColCount lowers
    // the fixed count by itself. In a grid without columns even 0 throws.
    if (count < 0 || count >= colCount())
        throw Exception(QStringLiteral("Liczba stałych kolumn musi być mniejsza od liczby kolumn"));
    closeEditor(false);
    m_fixedCols = count;
    structureChanged();
}

void DrawGrid::setFixedRows(int count)
{
    if (count < 0 || count >= rowCount())
        throw Exception(QStringLiteral("Liczba stałych wierszy musi być mniejsza od liczby wierszy"));
    closeEditor(false);
    m_fixedRows = count;
    structureChanged();
}

// Brings the current cell, the selection and the view back into range after a count has changed.
// selectCell is not asked, and a selected range shrinks to the current cell. In a grid without
// data cells the current cell rests on the first index after the fixed ones, which isDataCell
// rejects.
void DrawGrid::structureChanged()
{
    m_col = std::clamp(m_col, m_fixedCols, std::max(m_fixedCols, colCount() - 1));
    m_row = std::clamp(m_row, m_fixedRows, std::max(m_fixedRows, rowCount() - 1));
    m_anchorCol = m_col;
    m_anchorRow = m_row;
    applySelection(QRect(m_col, m_row, 1, 1));
    clampView();
    updateScrollBars();
    invalidateGrid();
}

void DrawGrid::setDefaultColWidth(int width)
{
    m_defaultColWidth = std::max(0, width);
    // Replaces the width of each column, also those set one by one through setColWidth.
    m_colWidths.fill(m_defaultColWidth);
    updateScrollBars();
    invalidateGrid();
}

void DrawGrid::setDefaultRowHeight(int height)
{
    m_defaultRowHeight = std::max(0, height);
    m_rowHeights.fill(m_defaultRowHeight);
    updateScrollBars();
    invalidateGrid();
}

int DrawGrid::colWidth(int col) const
{
    return col >= 0 && col < colCount() ? m_colWidths[col] : 0;
}

void DrawGrid::setColWidth(int col, int width)
{
    // The stored width is compared with the clamped one, so a border dragged on below 0 causes no
    // further repaints.
    if (col < 0 || col >= colCount() || m_colWidths[col] == std::max(0, width))
        return;
    m_colWidths[col] = std::max(0, width);
    updateScrollBars();
    // A new width moves the columns after it, so an open editor has to follow its cell.
    placeEditor();
    invalidateGrid();
}

int DrawGrid::rowHeight(int row) const
{
    return row >= 0 && row < rowCount() ? m_rowHeights[row] : 0;
}

void DrawGrid::setRowHeight(int row, int height)
{
    if (row < 0 || row >= rowCount() || m_rowHeights[row] == std::max(0, height))
        return;
    m_rowHeights[row] = std::max(0, height);
    updateScrollBars();
    placeEditor();
    invalidateGrid();
}

void DrawGrid::setGridLineWidth(int width)
{
    m_gridLineWidth = std::max(0, width);
    updateScrollBars();
    invalidateGrid();
}

void DrawGrid::setOptions(GridOptions options)
{
    m_options = options;
    if (!(m_options & goEditing))
        closeEditor(false);
    // The selection is applied again because goRowSelect may have just been set, which widens it
    // to whole rows. When the option is cleared, the wide selection stays until the next move.
    applySelection(m_selection);
    invalidateGrid();
}

void DrawGrid::setColor(const QColor& color)
{
    m_color = color;
    invalidateGrid();
}

void DrawGrid::setFixedColor(const QColor& color)
{
    m_fixedColor = color;
    invalidateGrid();
}

// ---- current cell and selection ----

bool DrawGrid::isDataCell(int col, int row) const
{
    // The -1 that mouseToCell gives for a miss fails here as well, so callers need no test of
    // their own.
    return col >= m_fixedCols && col < colCount() && row >= m_fixedRows && row < rowCount();
}

void DrawGrid::setCol(int col)
{
    setCurrentCell(col, m_row);
}

void DrawGrid::setRow(int row)
{
    setCurrentCell(m_col, row);
}

bool DrawGrid::setCurrentCell(int col, int row)
{
    return moveCurrent(col, row, false);
}

bool DrawGrid::moveCurrent(int col, int row, bool extend)
{
    if (!isDataCell(col, row))
        return false;
    // selectCell is asked only for a real change and before anything is altered, so a refusal
    // leaves the cell, the selection and the editor as they were.
    if ((col != m_col || row != m_row) && !selectCell(col, row))
        return false;
    // Must come before m_col and m_row change: closeEditor repaints the cell they name.
    if (col != m_col || row != m_row)
        closeEditor(false);
    m_col = col;
    m_row = row;
    // A plain move takes the anchor along. An extending one leaves it, and the selection spans
    // both cells: from an anchor at column 2, row 3 to column 4, row 1 it covers columns 2 to 4
    // and rows 1 to 3.
    if (!extend || !(m_options & goRangeSelect)) {
        m_anchorCol = col;
        m_anchorRow = row;
    }
    applySelection(QRect(QPoint(std::min(m_anchorCol, col), std::min(m_anchorRow, row)),
                         QPoint(std::max(m_anchorCol, col), std::max(m_anchorRow, row))));
    scrollIntoView(col, row);
    return true;
}

void DrawGrid::setSelection(const QRect& cells)
{
    // Neither asks selectCell nor scrolls. A range that reaches outside the data cells is ignored
    // as a whole. The anchor goes to its top left cell and the current cell to its bottom right
    // one.
    const QRect wanted = cells.normalized();
    if (!isDataCell(wanted.left(), wanted.top()) || !isDataCell(wanted.right(), wanted.bottom()))
        return;
    if (QPoint(m_col, m_row) != wanted.bottomRight())
        closeEditor(false);
    m_anchorCol = wanted.left();
    m_anchorRow = wanted.top();
    m_col = wanted.right();
    m_row = wanted.bottom();
    applySelection(wanted);
}

void DrawGrid::applySelection(const QRect& cells)
{
    QRect selection = cells.normalized();
    if (m_options & goRowSelect) {
        // QRect takes its right edge as the last column inside, so this is the last index and not
        // the count.
        selection.setLeft(m_fixedCols);
        selection.setRight(std::max(m_fixedCols, colCount() - 1));
    }
    m_selection = selection;
    invalidateGrid();
}

// ---- view ----

int DrawGrid::fixedWidth() const
{
    return extent(m_colWidths, 0, m_fixedCols, m_gridLineWidth);
}

int DrawGrid::fixedHeight() const
{
    return extent(m_rowHeights, 0, m_fixedRows, m_gridLineWidth);
}

int DrawGrid::colLeft(int col) const
{
    return leadingEdge(m_colWidths, col, m_fixedCols, m_leftCol, m_gridLineWidth);
}

int DrawGrid::rowTop(int row) const
{
    return leadingEdge(m_rowHeights, row, m_fixedRows, m_topRow, m_gridLineWidth);
}

int DrawGrid::lastTopRow() const
{
    return lastFirstShown(m_rowHeights, m_fixedRows, m_gridLineWidth, viewport()->height() - fixedHeight());
}

int DrawGrid::lastLeftCol() const
{
    return lastFirstShown(m_colWidths, m_fixedCols, m_gridLineWidth, viewport()->width() - fixedWidth());
}

int DrawGrid::visibleRowCount() const
{
    return wholeCellsShown(m_rowHeights, m_topRow, m_gridLineWidth, fixedHeight(), viewport()->height());
}

int DrawGrid::visibleColCount() const
{
    return wholeCellsShown(m_colWidths, m_leftCol, m_gridLineWidth, fixedWidth(), viewport()->width());
}

void DrawGrid::clampView()
{
    // std::clamp needs a lower bound that is not above the upper one; lastTopRow and lastLeftCol
    // never answer less than the fixed count.
    m_topRow = std::clamp(m_topRow, m_fixedRows, lastTopRow());
    m_leftCol = std::clamp(m_leftCol, m_fixedCols, lastLeftCol());
}

// The bars follow once per turn of the event loop, however many rows a caller adds meanwhile.
void DrawGrid::updateScrollBars()
{
    // The view is put in range at once, because a paint or a hit test may come before the queued
    // call does.
    clampView();
    if (m_barsPending)
        return;
    m_barsPending = true;
    // With the grid as context, Qt drops the call if the grid is destroyed first.
    QMetaObject::invokeMethod(this, &DrawGrid::syncScrollBars, Qt::QueuedConnection);
}

void DrawGrid::syncScrollBars()
{
    // Cleared before the work, so a change made while the bars are being set queues another round.
    m_barsPending = false;
    clampView();
    // Setting a range or a value makes the bars call scrollContentsBy, which ignores them while
    // this flag is up. The range goes before the value, because a bar cuts its value to its range.
    const QScopedValueRollback syncing(m_syncingBars, true);
    QScrollBar* vertical = verticalScrollBar();
    vertical->setRange(m_fixedRows, lastTopRow());
    vertical->setPageStep(std::max(1, visibleRowCount()));
    vertical->setValue(m_topRow);
    QScrollBar* horizontal = horizontalScrollBar();
    horizontal->setRange(m_fixedCols, lastLeftCol());
    horizontal->setPageStep(std::max(1, visibleColCount()));
    horizontal->setValue(m_leftCol);
}

void DrawGrid::setTopRow(int row)
{
    row = std::clamp(row, m_fixedRows, lastTopRow());
    if (row == m_topRow)
        return;
    m_topRow = row;
    {
        // The bar only follows here; without the flag its change would come back through
        // scrollContentsBy.
        const QScopedValueRollback syncing(m_syncingBars, true);
        verticalScrollBar()->setValue(row);
    }
    placeEditor();
    invalidateGrid();
    // The hook comes last, when the bar and the editor already match the new top row.
    topLeftChanged();
}

void DrawGrid::setLeftCol(int col)
{
    col = std::clamp(col, m_fixedCols, lastLeftCol());
    if (col == m_leftCol)
        return;
    m_leftCol = col;
    {
        const QScopedValueRollback syncing(m_syncingBars, true);
        horizontalScrollBar()->setValue(col);
    }
    placeEditor();
    invalidateGrid();
    topLeftChanged();
}

void DrawGrid::scrollRows(int rows)
{
    setTopRow(m_topRow + rows);
}

void DrawGrid::scrollContentsBy(int dx, int dy)
{
    // The scroll bars count rows and columns; the view follows the bar the user moved.
    if (m_syncingBars)
        return;
    // dx and dy only tell which bar moved; how far is read from the bar, which holds a row or
    // column number.
    if (dy != 0)
        setTopRow(verticalScrollBar()->value());
    if (dx != 0)
        setLeftCol(horizontalScrollBar()->value());
}

void DrawGrid::scrollIntoView(int col, int row)
{
    // Each direction is settled by itself. A cell already whole in view moves neither, so
    // topLeftChanged is not called.
    const int top =
        firstShowing(m_rowHeights, row, m_fixedRows, m_topRow, m_gridLineWidth, viewport()->height() - fixedHeight());
    if (top != m_topRow)
        setTopRow(top);
    const int left =
        firstShowing(m_colWidths, col, m_fixedCols, m_leftCol, m_gridLineWidth, viewport()->width() - fixedWidth());
    if (left != m_leftCol)
        setLeftCol(left);
}

QRect DrawGrid::cellRect(int col, int row) const
{
    // The rectangle leaves out the grid lines. A cell that is scrolled out gives an empty one,
    // while one cut by the far edge of the viewport keeps its full size.
    const int x = colLeft(col);
    const int y = rowTop(row);
    if (x < 0 || y < 0)
        return {};
    return QRect(x, y, m_colWidths[col], m_rowHeights[row]);
}

QRect DrawGrid::virtualCellRect(int col, int row) const
{
    if (col < 0 || col >= colCount() || row < 0 || row >= rowCount())
        return {};
    return QRect(virtualLeadingEdge(m_colWidths, col, m_fixedCols, m_leftCol, m_gridLineWidth),
                 virtualLeadingEdge(m_rowHeights, row, m_fixedRows, m_topRow, m_gridLineWidth), m_colWidths[col],
                 m_rowHeights[row]);
}

void DrawGrid::mouseToCell(const QPoint& pos, int& col, int& row) const
{
    col = cellAt(m_colWidths, pos.x(), m_fixedCols, m_leftCol, m_gridLineWidth);
    row = cellAt(m_rowHeights, pos.y(), m_fixedRows, m_topRow, m_gridLineWidth);
    // A miss in one direction makes both -1, so a caller can test either of them.
    if (col < 0 || row < 0) {
        col = -1;
        row = -1;
    }
}

// Whether the row or column can lie in the view at all; saves walking a long grid for one far away.
bool DrawGrid::mayBeShown(int col, int row) const
{
    // The visible counts hold whole cells only; the <= admits one more that the edge cuts off.
    // With top row 10 and 5 whole rows, rows up to 15 pass.
    return (row < m_fixedRows || row <= m_topRow + visibleRowCount())
        && (col < m_fixedCols || col <= m_leftCol + visibleColCount());
}

void DrawGrid::invalidateCell(int col, int row)
{
    if (!mayBeShown(col, row))
        return;
    const QRect rect = cellRect(col, row);
    if (!rect.isEmpty())
        viewport()->update(rect.adjusted(0, 0, m_gridLineWidth, m_gridLineWidth));
}

void DrawGrid::invalidateRow(int row)
{
    // The first data column always passes its half of the test, so the row alone decides.
    if (!mayBeShown(m_fixedCols, row))
        return;
    const int y = rowTop(row);
    if (y >= 0)
        viewport()->update(QRect(0, y, viewport()->width(), m_rowHeights[row] + m_gridLineWidth));
}

void DrawGrid::invalidateCol(int col)
{
    if (!mayBeShown(col, m_fixedRows))
        return;
    const int x = colLeft(col);
    if (x >= 0)
        viewport()->update(QRect(x, 0, m_colWidths[col] + m_gridLineWidth, viewport()->height()));
}

void DrawGrid::invalidateGrid()
{
    viewport()->update();
}

// ---- painting ----

GridDrawState DrawGrid::stateOf(int col, int row) const
{
    GridDrawState state;
    // The fixed test comes first, so a fixed cell never carries the focused or selected state.
    if (col < m_fixedCols || row < m_fixedRows)
        return gdFixed;
    const bool current = col == m_col && row == m_row;
    if (current && hasFocus())
        state |= gdFocused;
    if (m_selection.contains(col, row)) {
        // The focused cell shows as selected only when the grid is told so.
        if (!(state & gdFocused) || (m_options & (goDrawFocusSelected | goRowSelect)))
            state |= gdSelected;
    }
    return state;
}

void DrawGrid::paintEvent(QPaintEvent* event)
{
    QPainter painter(viewport());
    // The viewport is marked opaque and Qt clears nothing, so the room after the last row and
    // column has to be filled here.
    painter.fillRect(event->rect(), m_color);
    painter.setFont(font());
    GridCanvas canvas(painter);
    const int fixedW = fixedWidth();
    const int fixedH = fixedHeight();
    const QRect all = viewport()->rect();
    // Spans include their last index. With no fixed columns the span is 0 to -1, which paintArea
    // skips.
    const Span fixedColSpan{0, m_fixedCols - 1};
    const Span fixedRowSpan{0, m_fixedRows - 1};
    const Span colSpan{m_leftCol, colCount() - 1};
    const Span rowSpan{m_topRow, rowCount() - 1};
    // The corner, the top band, the left band and the data are painted apart, each clipped to its
    // own rectangle, so that drawing in one area cannot spill into another.
    paintArea(canvas, event->rect(), fixedColSpan, fixedRowSpan, QRect(0, 0, fixedW, fixedH), true);
    paintArea(canvas, event->rect(), colSpan, fixedRowSpan, QRect(fixedW, 0, all.width() - fixedW, fixedH), true);
    paintArea(canvas, event->rect(), fixedColSpan, rowSpan, QRect(0, fixedH, fixedW, all.height() - fixedH), true);
    paintArea(canvas, event->rect(), colSpan, rowSpan,
              QRect(fixedW, fixedH, all.width() - fixedW, all.height() - fixedH), false);
}

void DrawGrid::paintArea(GridCanvas& canvas, const QRect& dirty, Span cols, Span rows, const QRect& clip, bool fixed)
{
    if (cols.first > cols.last || rows.first > rows.last || clip.isEmpty() || !clip.intersects(dirty))
        return;
    QPainter& painter = canvas.painter();
    painter.save();
    painter.setClipRect(clip);
    const bool vertLines = m_options & (fixed ? goFixedVertLine : goVertLine);
    const bool horzLines = m_options & (fixed ? goFixedHorzLine : goHorzLine);
    const QColor lineColor = fixed ? fixedLineColor : dataLineColor;
    // Lines first, so that a cell painting over its neighbours covers them.
    for (int pass = 0; pass < 2; ++pass) {
        for (int r = rows.first; r <= rows.last; ++r) {
            const int y = rowTop(r);
            // Positions grow with the index, so the first row past the clip ends the loop and long
            // grids cost only what is shown.
            if (y > clip.bottom())
                break;
            for (int c = cols.first; c <= cols.last; ++c) {
                const QRect cell = cellRect(c, r);
                if (cell.left() > clip.right())
                    break;
                const QRect withLines = cell.adjusted(0, 0, m_gridLineWidth, m_gridLineWidth);
                // The test includes the lines, so a cell is also visited when only its line needs
                // painting.
                if (!withLines.intersects(dirty))
                    continue;
                if (pass == 0) {
                    // QRect::right() is the last pixel inside: a cell at 0 with width 20 has right
                    // 19, and its line starts at 20. Both lines take in the corner where they
                    // meet.
                    if (vertLines && m_gridLineWidth > 0)
                        painter.fillRect(QRect(cell.right() + 1, cell.top(), m_gridLineWidth, withLines.height()),
                                         lineColor);
                    if (horzLines && m_gridLineWidth > 0)
                        painter.fillRect(QRect(cell.left(), cell.bottom() + 1, withLines.width(), m_gridLineWidth),
                                         lineColor);
                } else if (!(editorMode() && c == m_col && r == m_row)) {
                    // The cell under the open editor is left out, because the editor covers it.
                    paintCell(canvas, c, r, cell);
                }
            }
        }
    }
    painter.restore();
}

// Every cell starts from the grid's font and colours, whatever the cell before it left behind. A
// fault in one cell's painting must not escape the paint event (a box opened inside it would
// repaint recursively): the cell stays as far as it got and the fault is reported afterwards.
void DrawGrid::paintCell(GridCanvas& canvas, int col, int row, const QRect& rect)
{
    canvas.setFont(font());
    canvas.setFontColor(colours::windowText);
    canvas.setBrushColor(m_color);
    canvas.setPenColor(colours::windowText);
    QPainter& painter = canvas.painter();
    // Whatever drawCell does to the pen, the clip or the transform ends with the restore below,
    // which runs after an exception too.
    painter.save();
    try {
        drawCell(canvas, col, row, rect, stateOf(col, row));
    } catch (...) {
        reportPaintFault(std::current_exception());
    }
    painter.restore();
}

// Once per grid: a fault in painting comes back at every repaint.
void DrawGrid::reportPaintFault(std::exception_ptr fault)
{
    if (m_paintFaultReported)
        return;
    m_paintFaultReported = true;
    // The queued call opens the box only after the paint event is over. The captured exception_ptr
    // keeps the exception alive until then.
    QMetaObject::invokeMethod(
        this,
        [fault] {
            try {
                // reportCurrentException works only inside a catch block, so the stored exception
                // is thrown again to get there.
                std::rethrow_exception(fault);
            } catch (...) {
                reportCurrentException();
            }
        },
        Qt::QueuedConnection);
}

void DrawGrid::drawCell(GridCanvas& canvas, int, int, const QRect& rect, GridDrawState state)
{
    // Paints the background alone, and fixed goes before selected. A subclass that draws contents
    // has to fill the whole rectangle as well.
    if (state & gdFixed)
        canvas.fillRect(rect, m_fixedColor);
    else if (state & gdSelected)
        canvas.fillRect(rect, palette().color(QPalette::Highlight));
    else
        canvas.fillRect(rect, m_color);
}

// ---- hooks ----

bool DrawGrid::selectCell(int, int)
{
    // moveCurrent asks this before it changes the cell; an override that answers false keeps the
    // current cell where it is.
    return true;
}

bool DrawGrid::canEditCell(int, int)
{
    // Asked by openEditor each time it is about to show the editor; false keeps the editor shut
    // for that cell.
    return true;
}

QString DrawGrid::getEditText(int, int)
{
    return {};
}

void DrawGrid::setEditText(int, int, const QString&)
{
}

QString DrawGrid::filterEditText(int, int, const QString&, const QString& inserted)
{
    // The answer takes the place of the inserted text: an empty string drops it, a changed one is
    // put in instead.
    return inserted;
}

// An override may change the character or set it to null. A null is swallowed while the editor is
// open and does not open it otherwise.
void DrawGrid::keyPress(QChar&)
{
}

bool DrawGrid::mouseWheelDown(Qt::KeyboardModifiers, const QPoint&)
{
    // True tells wheelEvent that the step is used up; false lets it move the current row.
    return false;
}

bool DrawGrid::mouseWheelUp(Qt::KeyboardModifiers, const QPoint&)
{
    return false;
}

void DrawGrid::topLeftChanged()
{
}

// ---- editor ----

bool DrawGrid::editorMode() const
{
    // The editor is made once and hidden between edits, so its visibility serves as the mode and
    // no second flag can disagree with it.
    return m_editor && m_editor->isVisible();
}

void DrawGrid::setEditorMode(bool on)
{
    if (on)
        openEditor(nullptr);
    else
        closeEditor(false);
}

void DrawGrid::openEditor(const QString* firstKey)
{
    if (!(m_options & goEditing) || (m_options & goRowSelect) || !isDataCell(m_col, m_row)
        || !canEditCell(m_col, m_row))
        return;
    // Must come before the geometry is set: cellRect is empty for a cell that is scrolled out.
    scrollIntoView(m_col, m_row);
    if (!m_editor) {
        m_editor = new QLineEdit(viewport());
        m_editor->setFrame(false);
        // The filter lets editorKey see each key press before the line edit does.
        m_editor->installEventFilter(this);
        connect(m_editor, &QLineEdit::textEdited, this, &DrawGrid::editorEdited);
    }
    m_editor->setFont(font());
    m_updatingEditor = true;
    // m_editorOriginal is what Escape puts back; m_editorText is the last accepted text, against
    // which editorEdited finds the next change.
    m_editorOriginal = getEditText(m_col, m_row);
    m_editor->setText(m_editorOriginal);
    m_editorText = m_editorOriginal;
    m_updatingEditor = false;
    m_editor->setGeometry(cellRect(m_col, m_row));
    m_editor->show();
    m_editor->setFocus();
    if (firstKey) {
        // The key that opened the editor replaces the old text and is stored at once. Escape still
        // brings the old text back, as m_editorOriginal keeps it.
        m_editor->setText(*firstKey);
        m_editorText = *firstKey;
        setEditText(m_col, m_row, *firstKey);
    } else {
        // With everything selected, the next key typed replaces the old text.
        m_editor->selectAll();
    }
    invalidateCell(m_col, m_row);
}

void DrawGrid::closeEditor(bool restore)
{
    if (!editorMode())
        return;
    // Edits were stored as they were made, so a plain close has nothing to save. Only restore
    // writes, and only when the text differs from the original.
    if (restore && m_editor->text() != m_editorOriginal) {
        m_updatingEditor = true;
        m_editor->setText(m_editorOriginal);
        m_editorText = m_editorOriginal;
        m_updatingEditor = false;
        setEditText(m_col, m_row, m_editorOriginal);
    }
    // Read before hiding, since a hidden widget loses the focus. The grid takes it over so that
    // the arrow keys keep working.
    const bool hadFocus = m_editor->hasFocus();
    m_editor->hide();
    if (hadFocus)
        setFocus();
    invalidateCell(m_col, m_row);
}

// What the user put into the editor (typed, pasted or dropped) passes filterEditText first.
void DrawGrid::editorEdited(const QString& text)
{
    if (m_updatingEditor)
        return;
    // Finds what was put in by taking off the start and end that the old and new texts share. From
    // "12.5" to "12x.5" the prefix is 2 and the suffix 2, which leaves "x".
    const QString& before = m_editorText;
    qsizetype prefix = 0;
    while (prefix < before.size() && prefix < text.size() && before[prefix] == text[prefix])
        ++prefix;
    qsizetype suffix = 0;
    // The suffix may not reach into the prefix: from "aa" to "aaa" the prefix is 2 and the suffix
    // 0, so one "a" counts as inserted.
    while (suffix < before.size() - prefix && suffix < text.size() - prefix
           && before[before.size() - 1 - suffix] == text[text.size() - 1 - suffix])
        ++suffix;
    const QString inserted = text.mid(prefix, text.size() - prefix - suffix);
    QString result = text;
    if (!inserted.isEmpty()) {
        // The filter gets the text without the insertion, so it can judge both together. A pure
        // deletion inserts nothing and is stored unfiltered.
        const QString accepted = filterEditText(m_col, m_row, text.left(prefix) + text.right(suffix), inserted);
        if (accepted != inserted) {
            result = text.left(prefix) + accepted + text.right(suffix);
            const QScopedValueRollback updating(m_updatingEditor, true);
            m_editor->setText(result);
            // setText moves the cursor to the end, so it is put back right after the accepted
            // part.
            m_editor->setCursorPosition(static_cast<int>(prefix + accepted.size()));
        }
    }
    m_editorText = result;
    setEditText(m_col, m_row, result);
}

void DrawGrid::placeEditor()
{
    if (!editorMode())
        return;
    const QRect rect = cellRect(m_col, m_row);
    // An empty rectangle means that the cell is scrolled out or has no size. The editor closes
    // without undoing anything, as the text is already stored.
    if (rect.isEmpty()) {
        closeEditor(false);
        return;
    }
    m_editor->setGeometry(rect);
}

// Enter, Escape and Backspace reach keyPress as their control characters, as typed keys do.
QChar DrawGrid::typedCharacter(const QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter: return QChar(13);
    case Qt::Key_Escape: return QChar(27);
    case Qt::Key_Backspace: return QChar(8);
    default: break;
    }
    const QString text = event->text();
    // Only the first character counts. Text that does not print, such as that of a Ctrl
    // combination, gives a null character, which callers leave to Qt.
    return !text.isEmpty() && text[0].isPrint() ? text[0] : QChar();
}

bool DrawGrid::editorKey(QKeyEvent* event)
{
    // True means that the key is used up and the line edit never sees it. Up, Down, the page keys
    // and Tab close the editor, keep its text and move on; Left, Right, Home and End stay with the
    // editor for its cursor.
    switch (event->key()) {
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
    case Qt::Key_Tab: closeEditor(false); return navigate(event);
    default: break;
    }
    const QChar typed = typedCharacter(event);
    if (typed.isNull())
        return false;
    // keyPress works on a copy, so the code below can tell whether it changed the character.
    QChar key = typed;
    keyPress(key);
    if (key.isNull())
        return true;
    if (key == QChar(27)) {
        closeEditor(true);
        return true;
    }
    if (key == QChar(13)) {
        closeEditor(false);
        return true;
    }
    if (key != typed) {
        // The changed character is inserted in place of the typed one, for example a point for a
        // comma.
        m_editor->insert(QString(key));
        // When the insertion has already passed through editorEdited, both texts agree and it is
        // not handled twice.
        if (m_editor->text() != m_editorText)
            editorEdited(m_editor->text());
        return true;
    }
    return false;
}

bool DrawGrid::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_editor && event->type() == QEvent::KeyPress)
        return editorKey(static_cast<QKeyEvent*>(event));
    return QAbstractScrollArea::eventFilter(watched, event);
}

// ---- input ----

bool DrawGrid::navigate(QKeyEvent* event)
{
    const bool extend = event->modifiers() & Qt::ShiftModifier;
    // At least one row, so the page keys still move when no row fits whole.
    const int page = std::max(1, visibleRowCount());
    const int lastRow = rowCount() - 1;
    const int lastCol = colCount() - 1;
    switch (event->key()) {
    // The limits keep the target among the data cells. At an edge the target is the current cell
    // itself, and the key still counts as handled.
    case Qt::Key_Up: moveCurrent(m_col, std::max(m_fixedRows, m_row - 1), extend); return true;
    case Qt::Key_Down: moveCurrent(m_col, std::min(lastRow, m_row + 1), extend); return true;
    case Qt::Key_Left: moveCurrent(std::max(m_fixedCols, m_col - 1), m_row, extend); return true;
    case Qt::Key_Right: moveCurrent(std::min(lastCol, m_col + 1), m_row, extend); return true;
    case Qt::Key_PageUp: moveCurrent(m_col, std::max(m_fixedRows, m_row - page), extend); return true;
    case Qt::Key_PageDown: moveCurrent(m_col, std::min(lastRow, m_row + page), extend); return true;
    case Qt::Key_Home:
        // With Ctrl this goes to the first row of the same column, without it to the first data
        // column of the same row; End mirrors both.
        if (event->modifiers() & Qt::ControlModifier)
            moveCurrent(m_col, m_fixedRows, extend);
        else
            moveCurrent(m_fixedCols, m_row, extend);
        return true;
    case Qt::Key_End:
        if (event->modifiers() & Qt::ControlModifier)
            moveCurrent(m_col, lastRow, extend);
        else
            moveCurrent(lastCol, m_row, extend);
        return true;
    case Qt::Key_Tab:
        if (!(m_options & goTabs))
            return false;
        // After the last column Tab goes on at the first data column of the next row. On the very
        // last cell nothing moves, but the key is still used up.
        if (m_col < lastCol)
            moveCurrent(m_col + 1, m_row, false);
        else if (m_row < lastRow)
            moveCurrent(m_fixedCols, m_row + 1, false);
        return true;
    default: return false;
    }
}

void DrawGrid::keyPressEvent(QKeyEvent* event)
{
    if (editorMode()) {
        // A key that reaches the grid while the editor is open is passed on to it, and so meets
        // editorKey in the event filter first.
        QApplication::sendEvent(m_editor, event);
        return;
    }
    if (navigate(event))
        return;
    if (event->key() == Qt::Key_F2) {
        openEditor(nullptr);
        return;
    }
    const QChar typed = typedCharacter(event);
    if (typed.isNull()) {
        QAbstractScrollArea::keyPressEvent(event);
        return;
    }
    QChar key = typed;
    keyPress(key);
    // Tests the character that keyPress left, not the one typed. Enter, Escape and Backspace are
    // control characters, so they reach keyPress but open no editor.
    if (key.isPrint() && (m_options & goEditing)) {
        const QString first(key);
        openEditor(&first);
    }
}

int DrawGrid::colBorderAt(const QPoint& pos) const
{
    // Columns are sized only within the fixed rows. Without fixed rows that band has no height, so
    // no column border can be caught.
    if (!(m_options & goColSizing) || pos.y() >= fixedHeight())
        return -1;
    return borderAt(m_colWidths, pos.x(), m_fixedCols, m_leftCol, m_gridLineWidth);
}

int DrawGrid::rowBorderAt(const QPoint& pos) const
{
    if (!(m_options & goRowSizing) || pos.x() >= fixedWidth())
        return -1;
    return borderAt(m_rowHeights, pos.y(), m_fixedRows, m_topRow, m_gridLineWidth);
}

void DrawGrid::mousePressEvent(QMouseEvent* event)
{
    setFocus();
    if (event->button() != Qt::LeftButton)
        return;
    const QPoint pos = event->position().toPoint();
    m_sizingCol = colBorderAt(pos);
    // In the corner a column border wins over a row border, so at most one of the two indexes is
    // set.
    m_sizingRow = m_sizingCol < 0 ? rowBorderAt(pos) : -1;
    if (m_sizingCol >= 0 || m_sizingRow >= 0) {
        // Moves are measured from the press, so rounding or clamping on the way does not add up: a
        // press at 100 on a width of 64 and a move to 110 give 74.
        m_sizingStart = m_sizingCol >= 0 ? pos.x() : pos.y();
        m_sizingOrigin = m_sizingCol >= 0 ? m_colWidths[m_sizingCol] : m_rowHeights[m_sizingRow];
        return;
    }
    int col = -1;
    int row = -1;
    mouseToCell(pos, col, row);
    if (!isDataCell(col, row))
        return;
    // A click on the cell that is already current opens the editor on it.
    if (col == m_col && row == m_row && (m_options & goEditing) && !editorMode()) {
        openEditor(nullptr);
        return;
    }
    moveCurrent(col, row, event->modifiers() & Qt::ShiftModifier);
    m_selecting = true;
}

void DrawGrid::mouseMoveEvent(QMouseEvent* event)
{
    const QPoint pos = event->position().toPoint();
    if (m_sizingCol >= 0) {
        setColWidth(m_sizingCol, m_sizingOrigin + pos.x() - m_sizingStart);
        return;
    }
    if (m_sizingRow >= 0) {
        setRowHeight(m_sizingRow, m_sizingOrigin + pos.y() - m_sizingStart);
        return;
    }
    if (m_selecting && (event->buttons() & Qt::LeftButton) && (m_options & goRangeSelect)) {
        int col = -1;
        int row = -1;
        mouseToCell(pos, col, row);
        // Acts only when the pointer has entered another data cell, so a move inside the same cell
        // does not repeat the selection.
        if (isDataCell(col, row) && (col != m_col || row != m_row))
            moveCurrent(col, row, true);
        return;
    }
    if (colBorderAt(pos) >= 0)
        viewport()->setCursor(Qt::SplitHCursor);
    else if (rowBorderAt(pos) >= 0)
        viewport()->setCursor(Qt::SplitVCursor);
    else
        viewport()->unsetCursor();
}

void DrawGrid::mouseReleaseEvent(QMouseEvent*)
{
    m_sizingCol = -1;
    m_sizingRow = -1;
    m_selecting = false;
}

void DrawGrid::wheelEvent(QWheelEvent* event)
{
    // Fine wheels and touchpads send parts of a notch, so the rest is kept for the next event:
    // three events of 50 make 150, which is one step with 30 left over.
    m_wheelDelta += event->angleDelta().y();
    const QPoint pos = event->position().toPoint();
    while (m_wheelDelta >= wheelStep) {
        m_wheelDelta -= wheelStep;
        // The hook goes first, and the row moves only when it answers false and a data row is left
        // above.
        if (!mouseWheelUp(event->modifiers(), pos) && m_row > m_fixedRows)
            setRow(m_row - 1);
    }
    while (m_wheelDelta <= -wheelStep) {
        m_wheelDelta += wheelStep;
        if (!mouseWheelDown(event->modifiers(), pos) && m_row < rowCount() - 1)
            setRow(m_row + 1);
    }
    event->accept();
}

bool DrawGrid::viewportEvent(QEvent* event)
{
    if (event->type() == QEvent::ToolTip) {
        const auto* help = static_cast<QHelpEvent*>(event);
        if (m_showHint && !m_hint.isEmpty())
            QToolTip::showText(help->globalPos(), m_hint, viewport());
        else
            QToolTip::hideText();
        // The event counts as handled with or without a hint, so the base class does not act on
        // it.
        return true;
    }
    return QAbstractScrollArea::viewportEvent(event);
}

void DrawGrid::resizeEvent(QResizeEvent* event)
{
    QAbstractScrollArea::resizeEvent(event);
    // This clamps the view at once, so placeEditor works with the settled top row and left column.
    updateScrollBars();
    placeEditor();
}
