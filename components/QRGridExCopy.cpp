// The report table's copies of the screen grids.
#include "components/QRGridExCopy.h"

#include "components/DrawGridEx.h"
#include "components/DrawGridPro.h"
#include "components/QRGridEx.h"
#include "components/StringGrid.h"
#include "platform/system/NumberFormat.h"

#include <cmath>
#include <functional>
#include <utility>
#include <vector>

using PDrawGridPro::TCellEx;

// Fills a report table from a screen grid: text, looks, proportional column widths and, for
// TDrawGridEx and TDrawGridPro, the merged areas. For those two, a Splitting built from the grid
// tells decompose how to cut it into a four-level TSmallCell tree. FFillOutGrid then turns the
// levels into rows, items, cells and pieces, and each piece copies its source cell as the copy
// options allow. A TStringGrid needs no tree and maps cell for cell. The tree lives only during
// the copy, and its destructor frees siblings in a loop, so a long list of bands does not nest one
// destructor call per node.
TSmallCell::~TSmallCell()
{
    std::unique_ptr<TSmallCell> next = std::move(Next);
    while (next)
        next = std::move(next->Next);
}

namespace {

// Half-open range of row or column indexes in the grid's own numbering; {0, 2} holds indexes 0 and
// 1 and is followed by a span starting at 2.
struct Span {
    int start;
    int end; // exclusive
};
using Spans = std::vector<Span>;

// Ranges that start at every index that opens one (the first always does), each up to the next.
Spans byOpening(int start, int end, const std::function<bool(int)>& opens)
{
    Spans spans;
    for (int i = start; i < end; ++i) {
        // The empty test comes first, so opens is not asked about the first index and the spans
        // cover the whole range without gaps. With start 0, end 4 and only index 2 opening, they
        // are {0, 2} and {2, 4}.
        if (spans.empty() || opens(i))
            spans.push_back({i, i + 1});
        else
            spans.back().end = i + 1;
    }
    return spans;
}

// Ranges that end at every index that closes one; what follows the last closing index forms a
// range only when keepTail is set.
Spans byClosing(int start, int end, const std::function<bool(int)>& closes, bool keepTail)
{
    Spans spans;
    int first = start;
    for (int i = start; i < end; ++i) {
        // With start 0, end 4 and indexes 1 and 2 closing, the spans are {0, 2} and {2, 3}; index
        // 3 is left over and either becomes {3, 4} or is dropped, depending on keepTail.
        if (closes(i)) {
            spans.push_back({first, i + 1});
            first = i + 1;
        }
    }
    if (keepTail && first < end)
        spans.push_back({first, end});
    return spans;
}

// The parent must have no children yet, as the first node is assigned straight to parent.Child.
// Ownership runs forward through Child and Next, while Prev is a plain back pointer. Returns the
// first child, or null when there are no spans, which ends the caller's loop at once.
TSmallCell* addChildren(TSmallCell& parent, const Spans& spans, int level)
{
    TSmallCell* last = nullptr;
    for (const Span& span : spans) {
        auto node = std::make_unique<TSmallCell>();
        node->Level = level;
        node->Start = span.start;
        node->End = span.end;
        TSmallCell* raw = node.get();
        raw->Prev = last ? last : &parent;
        (last ? last->Next : parent.Child) = std::move(node);
        last = raw;
        ++parent.Count;
    }
    return parent.Child.get();
}

// How one grid splits at each level: bands of rows, groups of their columns, bands of rows
// inside a group, groups of columns inside those, and the source cell of an inner group.
struct Splitting {
    std::function<Spans()> bands;
    std::function<Spans(Span rows)> groups;
    std::function<Spans(Span rows, Span cols)> innerBands;
    std::function<Spans(Span rows, Span cols)> innerGroups;
    std::function<void(TSmallCell& node, Span rows, Span cols)> source;
};

// The root's children are the bands.
std::unique_ptr<TSmallCell> decompose(const Splitting& split)
{
    auto root = std::make_unique<TSmallCell>();
    // Start and End stay absolute grid indexes at each level, so a callback can look cells up
    // without adding offsets.
    for (TSmallCell* band = addChildren(*root, split.bands(), 1); band; band = band->Next.get()) {
        const Span rows{band->Start, band->End};
        for (TSmallCell* group = addChildren(*band, split.groups(rows), 2); group; group = group->Next.get()) {
            const Span cols{group->Start, group->End};
            // Inside one group the merges of other columns no longer matter, so rows can part
            // again. If column 0 is merged over rows 0 and 1 but column 1 is not, the band is {0,
            // 2}; the group of column 0 keeps one inner band {0, 2}, and that of column 1 gets {0,
            // 1} and {1, 2}.
            for (TSmallCell* inner = addChildren(*group, split.innerBands(rows, cols), 3); inner;
                 inner = inner->Next.get()) {
                const Span innerRows{inner->Start, inner->End};
                for (TSmallCell* piece = addChildren(*inner, split.innerGroups(innerRows, cols), 4); piece;
                     piece = piece->Next.get())
                    split.source(*piece, innerRows, {piece->Start, piece->End});
            }
        }
    }
    return root;
}

// Every existing cell of the rectangle passes the test.
template <class Cell>
bool allCells(Span cols, Span rows, const std::function<Cell*(int, int)>& cellAt,
              const std::function<bool(const Cell&)>& test)
{
    // Missing cells count as passing, and so does an empty rectangle; a row or column without
    // cells therefore opens or closes a range of its own.
    for (int r = rows.start; r < rows.end; ++r)
        for (int c = cols.start; c < cols.end; ++c)
            if (const Cell* cell = cellAt(c, r); cell && !test(*cell))
                return false;
    return true;
}

// The TDrawGridEx merges: a covered cell has span 0 in the merge's direction, the last cell of
// the run closes it.
Splitting exSplitting(TDrawGridEx& grid)
{
    // The callbacks copy cellAt and the tests but reach the grid by reference, so a Splitting must
    // not outlive its grid.
    const std::function<TCell*(int, int)> cellAt = [&grid](int c, int r) { return grid.FGetCell(c, r); };
    const std::function<bool(const TCell&)> rowClosed = [](const TCell& cell) { return cell.RowSpan != 0; };
    const std::function<bool(const TCell&)> colClosed = [](const TCell& cell) { return cell.ColSpan != 0; };
    const int cols = grid.ColCount();
    Splitting split;
    split.bands = [&grid, cellAt, rowClosed, cols] {
        return byClosing(
            0, grid.RowCount(),
            [&](int r) {
                // One cell with RowSpan 0 keeps the row from closing. If column 0 has RowSpan 0 in
                // row 0 and 2 in row 1, only row 1 closes and the band is {0, 2}. No tail is kept
                // here, so trailing rows that nothing closes are left out of the report.
                return allCells<TCell>({0, cols}, {r, r + 1}, cellAt, rowClosed);
            },
            false);
    };
    split.groups = [cellAt, colClosed, cols](Span rows) {
        return byClosing(
            0, cols,
            [&](int c) {
                // Only the rows of this band are tested, so a merge in another band does not join
                // columns here. An unclosed tail is kept, so that each column of the band belongs
                // to some group.
                return allCells<TCell>({c, c + 1}, rows, cellAt, colClosed);
            },
            true);
    };
    split.innerBands = [cellAt, rowClosed](Span rows, Span cols) {
        return byClosing(
            rows.start, rows.end,
            [&](int r) {
                return allCells<TCell>(cols, {r, r + 1}, cellAt, rowClosed);
            },
            true);
    };
    split.innerGroups = [cellAt, colClosed](Span rows, Span cols) {
        return byClosing(
            cols.start, cols.end,
            [&](int c) {
                return allCells<TCell>({c, c + 1}, rows, cellAt, colClosed);
            },
            true);
    };
    split.source = [cellAt](TSmallCell& node, Span rows, Span cols) {
        // The bottom right cell is the one that closes the run in both directions, and the covered
        // cells before it carry span 0, so it stands for the whole rectangle.
        node.SourceEx = cellAt(cols.end - 1, rows.end - 1);
    };
    return split;
}

// The TDrawGridPro merges: a covered cell points at its area's master, the area's top-left cell.
bool coveredAlongRow(const TCellEx& cell)
{
    // This holds only in the area's top row. In an area of two by two, the top right cell is
    // covered along its row, the bottom right one is not; the column still fails the test, because
    // it is made over all rows of the band.
    return cell.Master && cell.Master->Row == cell.Row;
}

// Cells in the top row of an area pass as well as unmerged ones, so it is an area's lower rows
// that keep a new band from opening.
bool notCoveredFromAbove(const TCellEx& cell)
{
    return !cell.Master || cell.Master->Row == cell.Row;
}

// Works from the other end than exSplitting: the master sits at the top left, so ranges are found
// by the row or column that opens them, and a piece takes its source from its top left cell. The
// grid must outlive the result here too.
Splitting proSplitting(TDrawGridPro& grid)
{
    const std::function<TCellEx*(int, int)> cellAt = [&grid](int c, int r) { return grid.cellAt(c, r); };
    const std::function<bool(const TCellEx&)> notAlongRow = [](const TCellEx& cell) { return !coveredAlongRow(cell); };
    const std::function<bool(const TCellEx&)> fromAbove = notCoveredFromAbove;
    const int cols = grid.ColCount();
    Splitting split;
    split.bands = [&grid, cellAt, fromAbove, cols] {
        int last = -1;
        // The report ends at the last row whose first cell exists and is active; rows after it are
        // not copied.
        for (int r = 0; r < grid.RowCount(); ++r)
            if (const TCellEx* cell = cellAt(0, r); cell && cell->Row->Active)
                last = r;
        return byOpening(0, last + 1, [&](int r) {
            const TCellEx* first = cellAt(0, r);
            // An inactive row before that end opens no band and so joins the one above it. Row 0
            // opens a band in either case, since byOpening does not ask about the first index.
            return first && first->Row->Active && allCells<TCellEx>({0, cols}, {r, r + 1}, cellAt, fromAbove);
        });
    };
    split.groups = [cellAt, notAlongRow, cols](Span rows) {
        return byOpening(0, cols, [&](int c) { return allCells<TCellEx>({c, c + 1}, rows, cellAt, notAlongRow); });
    };
    split.innerBands = [cellAt, fromAbove](Span rows, Span cols) {
        return byOpening(rows.start, rows.end, [&](int r) {
            return allCells<TCellEx>(cols, {r, r + 1}, cellAt, fromAbove);
        });
    };
    split.innerGroups = [cellAt, notAlongRow](Span rows, Span cols) {
        return byOpening(cols.start, cols.end, [&](int c) {
            return allCells<TCellEx>({c, c + 1}, rows, cellAt, notAlongRow);
        });
    };
    split.source = [cellAt](TSmallCell& node, Span rows, Span cols) {
        node.SourcePro = cellAt(cols.start, rows.start);
    };
    return split;
}

int widthOf(const DrawGrid& grid, int start, int end)
{
    int sum = 0;
    for (int c = start; c < end; ++c)
        sum += grid.colWidth(c);
    return sum;
}

// The share of the band's width that columns of the given width take, rounded up; the last of a
// run takes what the others leave.
int shareOf(int columnsWidth, int bandWidth, int gridWidth)
{
    // Columns 100 wide in a grid of 300 and a band of 500 give 166.67, so 167. The product is
    // formed in double and cannot overflow int. gridWidth must not be 0; FFillOutGrid passes 1 for
    // a grid without width.
    return static_cast<int>(std::ceil(double(columnsWidth) * bandWidth / gridWidth));
}

// copFont takes the whole font with its colour and makes the two finer options moot. Without it,
// style and size are copied separately, and the piece keeps its own family and colour.
void copyFont(TQRInCell& piece, const TGridCopyOptionsEx& options, const QFont& font, const QColor& colour)
{
    if (options.count(copFont)) {
        piece.Font = font;
        piece.FontColor = colour;
        return;
    }
    if (options.count(copFontStyle)) {
        piece.Font.setBold(font.bold());
        piece.Font.setItalic(font.italic());
        piece.Font.setUnderline(font.underline());
        piece.Font.setStrikeOut(font.strikeOut());
    }
    if (options.count(copFontSize)) {
        // QFont reports a point size of -1 when the size was set in pixels, so the pixel size is
        // copied then.
        if (font.pointSizeF() > 0)
            piece.Font.setPointSizeF(font.pointSizeF());
        else
            piece.Font.setPixelSize(font.pixelSize());
    }
}

// The band in custom mode, its model built from the grid's decomposition.
void copyDecomposed(TQRGridEx& band, DrawGrid& grid, int columns, const QColor& colour, const Splitting& split)
{
    band.DataType = dtCustom;
    band.DebugOut = false;
    band.FSetDefaultColCount(columns);
    band.Font = grid.font();
    band.Color = colour;
    // The tree is owned here and freed on return. FFillOutGrid gets plain pointers into it and
    // must not keep them; the source cells themselves still belong to the grid.
    const std::unique_ptr<TSmallCell> root = decompose(split);
    band.FFillOutGrid(&grid, root->Count, root->Child.get());
}

} // namespace

// An option that is off leaves the piece's present value alone, so a table can keep its own looks
// and take only the text. Without a Grid there are no options to consult, and nothing is copied.
void TQRInCell::CopyFromCell(const TCell* cell)
{
    if (!cell || !Grid)
        return;
    const TGridCopyOptionsEx& options = Grid->CopyOptions();
    copyFont(*this, options, cell->Font, cell->FontColor);
    if (options.count(copText))
        Text = cell->Text;
    if (options.count(copAlignment)) {
        Alignment = cell->FGetAlignment();
        TextOrient = POZIOM;
    }
    if (options.count(copColor))
        Color = cell->Color;
    if (options.count(copWordWrap))
        WordWrap = cell->FGetWordWrap();
    if (options.count(copTextDecode))
        TextDecode = cell->TextDecode;
}

void TQRInCell::CopyFromCellEx(const TCellEx* cell)
{
    if (!cell || !Grid)
        return;
    const TGridCopyOptionsEx& options = Grid->CopyOptions();
    copyFont(*this, options, cell->Font, cell->FontColor);
    if (options.count(copText)) {
        // In number mode the value is formatted by its column and Text follows as a suffix: a
        // formatted 12.50 and the Text " kg" give "12.50 kg". Without a Grid there is no column
        // format to ask for, so Text stands alone.
        Text = cell->NumberMode && cell->Grid
            ? formatFloat(cell->Grid->FGetColumnFormat(cell->Col), cell->Value) + cell->Text
            : cell->Text;
    }
    if (options.count(copAlignment)) {
        Alignment = cell->FGetAlignment();
        TextOrient = POZIOM;
    }
    if (options.count(copColor))
        Color = cell->Color;
    if (options.count(copWordWrap))
        WordWrap = cell->FGetWordWrap();
    // Decoding needs both the table's consent and a ~ or ^ in the cell's own Text; the formatted
    // number is not looked at. CopyFromCell takes over the cell's flag instead.
    if (options.count(copTextDecode))
        TextDecode =
            Grid->TextDecode && (cell->Text.contains(QLatin1Char('~')) || cell->Text.contains(QLatin1Char('^')));
}

// With no merges to honour, each grid cell becomes one item with one cell and one piece; the calls
// to front() rely on SetItemCount having made both. Of the copy options only copColor is read
// here, so the text comes over in any case.
TQRGridEx& TQRGridEx::operator=(const TStringGrid& grid)
{
    DataType = dtCustom;
    DebugOut = false;
    FSetRowCount(grid.rowCount());
    Font = grid.font();
    Color = grid.color();
    FSetRowCount(grid.rowCount());
    const int total = widthOf(grid, 0, grid.colCount());
    const int gridWidth = total > 0 ? total : 1;
    for (int r = 0; r < grid.rowCount(); ++r) {
        TQRRowItem* row = RowAt(r);
        row->SetItemCount(grid.colCount());
        for (int c = 0; c < grid.colCount(); ++c) {
            TQRItemEx& item = *row->Items[std::size_t(c)];
            // Widths are cut down here, not rounded up as in shareOf: three columns of 100 in a
            // band of 500 become 166 each.
            item.Width = static_cast<int>(double(grid.colWidth(c)) / gridWidth * Width());
            TQRInCell& piece = *item.Cells.front()->Pieces.front();
            piece.Text = grid.Cells(c, r);
            if (m_copyOptions.count(copColor))
                piece.Color = r < grid.fixedRows() || c < grid.fixedCols() ? grid.fixedColor() : grid.color();
        }
    }
    return *this;
}

TQRGridEx& TQRGridEx::operator=(TDrawGridEx& grid)
{
    copyDecomposed(*this, grid, grid.ColCount(), grid.color(), exSplitting(grid));
    TextDecode = grid.TextDecode;
    return *this;
}

// Unlike the TDrawGridEx copy, this one does not take TextDecode from the grid. CopyFromCellEx
// reads the flag of its Grid while copying, so it counts as it stands at the time of the
// assignment.
TQRGridEx& TQRGridEx::operator=(TDrawGridPro& grid)
{
    copyDecomposed(*this, grid, grid.ColCount(), grid.Color(), proSplitting(grid));
    return *this;
}

// Expects the first band, not the root, as tree. Rows, items, cells and pieces are addressed by
// position, so each counter advances with its sibling list, even past a node skipped for having no
// children.
void TQRGridEx::FFillOutGrid(DrawGrid* grid, const int& bandCount, TSmallCell* tree)
{
    if (!grid || !tree || bandCount <= 0)
        return;
    const int total = widthOf(*grid, 0, grid->colCount());
    const int gridWidth = total > 0 ? total : 1;
    const int bandWidth = Width();
    FSetRowCount(bandCount);
    int j = 0;
    for (const TSmallCell* band = tree; band && j < bandCount; band = band->Next.get(), ++j) {
        // A TDrawGridEx without columns still yields bands, as allCells passes an empty rectangle,
        // but these have no groups.
        if (band->Count <= 0)
            continue;
        TQRRowItem& row = *RowAt(j);
        row.SetItemCount(band->Count);
        int used = 0;
        int k = 0;
        for (const TSmallCell* group = band->Child.get(); group; group = group->Next.get(), ++k) {
            TQRItemEx& item = *row.Items[std::size_t(k)];
            if (group->Count <= 0)
                continue;
            item.SetCellCount(group->Count);
            item.Group = 1;
            // Rounding up each group would overshoot the band, so the last takes the remainder:
            // columns of 100, 100 and 100 in a band of 500 give 167, 167 and 500 - 334 = 166. A
            // group whose columns have no width leaves its item's width as it was, and that width
            // still counts in used.
            if (group->Next) {
                if (const int columns = widthOf(*grid, group->Start, group->End); columns != 0)
                    item.Width = shareOf(columns, bandWidth, gridWidth);
            } else {
                item.Width = bandWidth - used;
            }
            used += item.Width;
            int l = 0;
            for (const TSmallCell* inner = group->Child.get(); inner; inner = inner->Next.get(), ++l) {
                if (inner->Count <= 0)
                    continue;
                TQRCellEx& cell = *item.Cells[std::size_t(l)];
                cell.SetInCellCount(inner->Count);
                int usedInItem = 0;
                int m = 0;
                for (const TSmallCell* part = inner->Child.get(); part; part = part->Next.get(), ++m) {
                    TQRInCell& piece = *cell.Pieces[std::size_t(m)];
                    // Pieces are scaled by the band and the whole grid, not by their item, so the
                    // same grid columns come out equally wide in cells stacked above each other.
                    // The last piece absorbs the rounding within the item.
                    if (part->Next) {
                        if (const int columns = widthOf(*grid, part->Start, part->End); columns != 0)
                            piece.Width = shareOf(columns, bandWidth, gridWidth);
                    } else {
                        piece.Width = item.Width - usedInItem;
                    }
                    usedInItem += piece.Width;
                    if (part->SourceEx)
                        piece.CopyFromCell(part->SourceEx);
                    else if (part->SourcePro)
                        piece.CopyFromCellEx(part->SourcePro);
                }
            }
        }
    }
}
