/*
 * Works on a document table held as rows of shared cell objects: widths, splitting, merging,
 * stepping from cell to cell, and ranges, borders and shading. A WordCell holds its cell data and
 * a remembered row, and place() finds the current position again before an operation relies on it.
 * Split and Merge measure the affected rows, reshape them through the helpers, then let
 * changedRows() tell the model how the length changed. Positions count from 0 inside and from 1
 * for callers.
 */
#include "platform/word/WordDocument.h"

#include "platform/system/Exception.h"
#include "platform/word/WordModel.h"

#include <algorithm>

namespace {

using Place = WordCellIndex;

// Width, merge state and look are taken over, but the text is one empty paragraph made from the
// first one of cell. So cell must hold at least one paragraph, which moveContent() ensures by
// leaving one behind.
CellPtr copyWithoutContent(const WordCellData& cell)
{
    auto copy = std::make_shared<WordCellData>();
    copy->width = cell.width;
    copy->verticalMerge = cell.verticalMerge;
    std::copy(std::begin(cell.borders), std::end(cell.borders), std::begin(copy->borders));
    copy->shading = cell.shading;
    copy->direction = cell.direction;
    copy->paragraphs.append(newEmptyParagraph(*cell.paragraphs.first()));
    return copy;
}

// Moves the content of from behind the content of into; from keeps one empty paragraph.
void moveContent(WordCellData& into, WordCellData& from)
{
    if (!cellHasContent(from))
        return;
    // An empty target has its blank paragraph replaced instead of kept ahead of the moved text.
    if (!cellHasContent(into))
        into.paragraphs = from.paragraphs;
    else
        into.paragraphs += from.paragraphs;
    from.paragraphs = {newEmptyParagraph(*into.paragraphs.first())};
}

// Merges the cells first..last of one row into the first.
void mergeInRow(WordRowData& row, int first, int last)
{
    const CellPtr target = row.cells.at(first);
    for (int c = first + 1; c <= last; ++c) {
        // Each pass takes the cell at first + 1, because removeAt() shifts the rest left. With
        // first 1 and last 3, both passes read index 2; widths 50, 60 and 70 end up as one cell of
        // 180.
        const CellPtr cell = row.cells.at(first + 1);
        target->width += cell->width;
        moveContent(*target, *cell);
        // Entry 3 is taken over at each step, so the merged cell ends with that of the last cell
        // and keeps its other borders.
        target->borders[3] = cell->borders[3];
        row.cells.removeAt(first + 1);
    }
}

void splitColumns(WordTableData& table, Place place, int columns)
{
    QList<Place> places = {place};
    // The top cell of a vertical merge is split in the rows below it as well, so that the columns
    // still line up.
    if (table.rows.at(place.row).cells.at(place.column)->verticalMerge == 1)
        places += continuationBelow(table, place);
    for (const Place& p : places) {
        WordRowData& row = table.rows[p.row];
        const CellPtr cell = row.cells.at(p.column);
        // Divide first, so the copies take the reduced width: 90 split into 3 gives three cells of
        // 30. The copies also carry the merge state, so a merged column becomes several merged
        // columns.
        cell->width /= columns;
        for (int i = 1; i < columns; ++i)
            row.cells.insert(p.column + i, copyWithoutContent(*cell));
    }
}

// Splits into rows; returns where the cells of the new rows stand.
QList<Place> splitRows(WordTableData& table, Place place, int rows)
{
    const CellPtr cell = table.rows.at(place.row).cells.at(place.column);
    if (cell->verticalMerge == 2)
        throw Exception(QString::fromUtf8("Błąd podziału komórki tabeli: komórka jest scalona z komórką powyżej"));
    // A cell that already spans rows is divided among them and no row is added. With 6 rows split
    // into 3, size is 2 and groups start at 0, 2 and 4; the cells between keep state 2 and
    // continue the nearest start above. With 3 rows split into 3, each cell stands alone with
    // state 0.
    if (cell->verticalMerge == 1) {
        const QList<Place> group = QList<Place>{place} + continuationBelow(table, place);
        if (group.size() % rows != 0)
            throw Exception(QString::fromUtf8("Błąd podziału komórki tabeli: %1 wierszy scalonych nie dzieli się na %2")
                                .arg(group.size())
                                .arg(rows));
        const qsizetype size = group.size() / rows;
        QList<Place> tops;
        for (qsizetype i = 0; i < group.size(); i += size) {
            table.rows[group.at(i).row].cells.at(group.at(i).column)->verticalMerge = size > 1 ? 1 : 0;
            tops.append(group.at(i));
        }
        return tops;
    }
    QList<Place> tops = {place};
    // This copies the cell pointers, not the cells, so marking other below also marks the cell in
    // the table. A reference would not do, because inserting into table.rows can move the rows.
    const WordRowData original = table.rows.at(place.row);
    for (int k = 1; k < rows; ++k) {
        WordRowData row;
        for (qsizetype c = 0; c < original.cells.size(); ++c) {
            const CellPtr& other = original.cells.at(c);
            CellPtr copy = copyWithoutContent(*other);
            // Only the split cell gets separate new cells. Its neighbours must still look like one
            // cell beside them, so a plain neighbour becomes the top of a vertical merge and the
            // new cells continue it.
            if (c == place.column) {
                copy->verticalMerge = 0;
            } else {
                if (other->verticalMerge == 0)
                    other->verticalMerge = 1;
                copy->verticalMerge = 2;
            }
            row.cells.append(copy);
        }
        table.rows.insert(place.row + k, row);
        tops.append({place.row + k, place.column});
    }
    return tops;
}

// Makes the cells right of column absorb delta, the amount by which that cell grew; a negative
// delta widens them.
void adjustRightOf(WordRowData& row, int column, double delta, WordRulerStyle ruler)
{
    QList<CellPtr> right = row.cells.mid(column + 1);
    if (right.isEmpty() || ruler == WordRulerStyle::AdjustNone)
        return;
    if (ruler == WordRulerStyle::AdjustFirstColumn) {
        right.first()->width = std::max(1.0, right.first()->width - delta);
        return;
    }
    double total = 0;
    for (const CellPtr& cell : right)
        total += cell->width;
    // The floor of 1 point per cell applies to the sum. For widths 40 and 60 with delta 20,
    // remaining is 80: the proportional ruler gives 32 and 48, the other one 40 each.
    const double remaining = std::max(double(right.size()), total - delta);
    for (const CellPtr& cell : right)
        cell->width =
            ruler == WordRulerStyle::AdjustProportional ? cell->width * remaining / total : remaining / right.size();
}

// The length of rows first..last.
int rowsLength(const WordTableData& table, int first, int last)
{
    int length = 0;
    for (int r = first; r <= last && r < table.rows.size(); ++r)
        length += rowLength(table.rows.at(r));
    return length;
}

} // namespace

// ---- cell

WordCell::WordCell(WordModel* model, std::shared_ptr<WordTableData> table, std::shared_ptr<WordCellData> cell, int row)
    : m_model(model), m_table(std::move(table)), m_cell(std::move(cell)), m_row(row)
{
}

// Looks the cell up by identity, since rows and cells may have been inserted or removed after this
// object was made. Throws when the cell has left the table, as cells swallowed by a merge do, or
// when there is none, as after Next() at the end.
std::pair<int, int> WordCell::place() const
{
    if (m_cell) {
        const int row = rowOf(*m_table, m_cell, m_row);
        if (row >= 0) {
            m_row = row;
            return {row, int(m_table->rows.at(row).cells.indexOf(m_cell))};
        }
    }
    throw Exception(QString::fromUtf8("Błąd tabeli dokumentu: komórka nie istnieje"));
}

void WordCell::check() const
{
    place();
}

// Rows first..first + after - 1 replaced rows that were before characters long.
void WordCell::changedRows(int first, int before, int after) const
{
    // Call this after the change: rowsLength() measures the new rows, and the difference from
    // before, possibly negative, is reported.
    WordStory& story = m_model->storyOf(m_table);
    m_model->changed(story, m_model->blockOf(m_table), first, rowsLength(*m_table, first, first + after - 1) - before);
}

int WordCell::RowIndex() const
{
    return place().first + 1;
}

int WordCell::ColumnIndex() const
{
    return place().second + 1;
}

WordCell WordCell::Next() const
{
    const auto [row, column] = place();
    if (column + 1 < m_table->rows.at(row).cells.size())
        return WordCell(m_model, m_table, m_table->rows.at(row).cells.at(column + 1), row);
    // Rows without cells are skipped. Past the last cell the result holds a null cell, and its
    // methods that need a place throw.
    for (qsizetype r = row + 1; r < m_table->rows.size(); ++r)
        if (!m_table->rows.at(r).cells.isEmpty())
            return WordCell(m_model, m_table, m_table->rows.at(r).cells.first(), int(r));
    return WordCell(m_model, m_table, nullptr, row);
}

WordCell WordCell::Previous() const
{
    const auto [row, column] = place();
    if (column > 0)
        return WordCell(m_model, m_table, m_table->rows.at(row).cells.at(column - 1), row);
    for (qsizetype r = row - 1; r >= 0; --r)
        if (!m_table->rows.at(r).cells.isEmpty())
            return WordCell(m_model, m_table, m_table->rows.at(r).cells.last(), int(r));
    return WordCell(m_model, m_table, nullptr, row);
}

WordRange WordCell::Range() const
{
    const auto [row, column] = place();
    const int start = m_model->cellStart(m_table, row, column);
    // target() hands on m_row without a lookup, and place() above has just refreshed it.
    return WordRange(m_model, &m_model->storyOf(m_table), start, start + cellLength(*m_cell), target());
}

WordCellTarget WordCell::target() const
{
    return WordCellTarget{m_cell, m_table, m_row};
}

double WordCell::Width() const
{
    check();
    return m_cell->width;
}

void WordCell::SetWidth(double points)
{
    if (points < 1)
        throw Exception(QString::fromUtf8("Błąd tabeli dokumentu: niedozwolona szerokość komórki %1").arg(points));
    const auto [row, column] = this->place();
    const Place place{row, column};
    QList<Place> merged;
    if (m_cell->verticalMerge == 1)
        merged = continuationBelow(*m_table, place);
    m_cell->width = points;
    for (const Place& p : merged)
        m_table->rows[p.row].cells.at(p.column)->width = points;
}

void WordCell::SetWidth(double points, WordRulerStyle ruler)
{
    if (points < 1)
        throw Exception(QString::fromUtf8("Błąd tabeli dokumentu: niedozwolona szerokość komórki %1").arg(points));
    // A cell merged vertically is one cell: every row it spans takes the width.
    const auto [row, column] = this->place();
    const Place place{row, column};
    QList<Place> places = {place};
    if (m_cell->verticalMerge == 1)
        places += continuationBelow(*m_table, place);
    for (const Place& p : places) {
        WordRowData& row = m_table->rows[p.row];
        const double delta = points - row.cells.at(p.column)->width;
        row.cells.at(p.column)->width = points;
        adjustRightOf(row, p.column, delta, ruler);
    }
}

void WordCell::Split(int rows, int columns)
{
    const auto [row, column] = this->place();
    if (rows < 1 || columns < 1 || rows > 32767 || columns > 63)
        throw Exception(
            QString::fromUtf8("Błąd podziału komórki tabeli: niedozwolony podział %1 x %2").arg(rows).arg(columns));
    const Place place{row, column};
    // span counts the rows the cell covers. Afterwards the count is span plus the rows added:
    // splitting a plain cell into 3 gives 1 + 2 = 3, while dividing a merge of 4 rows in 2 adds
    // none and stays 4.
    const int span = 1 + (m_cell->verticalMerge == 1 ? int(continuationBelow(*m_table, place).size()) : 0);
    const int before = rowsLength(*m_table, row, row + span - 1);
    const qsizetype rowsBefore = m_table->rows.size();
    const QList<Place> tops = rows > 1 ? splitRows(*m_table, place, rows) : QList<Place>{place};
    if (columns > 1)
        for (const Place& p : tops)
            splitColumns(*m_table, p, columns);
    changedRows(row, before, span + int(m_table->rows.size() - rowsBefore));
}

void WordCell::Merge(const WordCell& other)
{
    const auto [aRow, aColumn] = place();
    const auto [bRow, bColumn] = other.place();
    if (other.m_table != m_table)
        throw Exception(QString::fromUtf8("Błąd scalania komórek tabeli: komórki należą do różnych tabel"));
    const Place a{aRow, aColumn};
    const Place b{bRow, bColumn};
    if (a.row == b.row) {
        const int before = rowsLength(*m_table, a.row, a.row);
        mergeInRow(m_table->rows[a.row], std::min(a.column, b.column), std::max(a.column, b.column));
        changedRows(a.row, before, 1);
        return;
    }
    const WordRowData& rowA = m_table->rows.at(a.row);
    const WordRowData& rowB = m_table->rows.at(b.row);
    // Rows may be cut into columns differently, so the area is found by horizontal position, not
    // column number. Merging a cell from 0 to 50 with one from 0 to 100 gives [0, 100), and a row
    // with cells of 50 and 50 contributes both.
    const double left = std::min(leftOf(rowA, a.column), leftOf(rowB, b.column));
    const double right = std::max(leftOf(rowA, a.column) + m_cell->width, leftOf(rowB, b.column) + other.m_cell->width);
    const int top = std::min(a.row, b.row);
    const int bottom = std::max(a.row, b.row);
    // Every row must hold cells that fill [left, right) exactly.
    QList<std::pair<int, int>> spans;
    for (int r = top; r <= bottom; ++r) {
        const WordRowData& row = m_table->rows.at(r);
        int first = -1;
        int last = -1;
        double x = 0;
        for (qsizetype c = 0; c < row.cells.size(); ++c) {
            const double end = x + row.cells.at(c)->width;
            if (sameEdge(x, left))
                first = int(c);
            if (sameEdge(end, right))
                last = int(c);
            x = end;
        }
        // A missing edge at left or right means a cell sticks out of the area. All rows are
        // checked before the first is merged, so a refusal leaves the table unchanged.
        if (first < 0 || last < first)
            throw Exception(QString::fromUtf8("Błąd scalania komórek tabeli: komórki nie tworzą prostokąta"));
        spans.append({first, last});
    }
    const int before = rowsLength(*m_table, top, bottom);
    for (int r = top; r <= bottom; ++r)
        mergeInRow(m_table->rows[r], spans.at(r - top).first, spans.at(r - top).second);
    const CellPtr target = m_table->rows.at(top).cells.at(spans.first().first);
    if (target->verticalMerge == 0)
        target->verticalMerge = 1;
    // Going downwards keeps the text in reading order. The lower cells stay in their rows as
    // continuations without text.
    for (int r = top + 1; r <= bottom; ++r) {
        const CellPtr cell = m_table->rows.at(r).cells.at(spans.at(r - top).first);
        moveContent(*target, *cell);
        cell->verticalMerge = 2;
    }
    changedRows(top, before, bottom - top + 1);
}

WordShading WordCell::Shading()
{
    // A cell's shading and borders are the cell's own: no position is needed to set them.
    check();
    return WordShading(m_model, &m_model->storyOf(m_table), 0, 0, false, target());
}

WordBorders WordCell::Borders()
{
    check();
    return WordBorders(m_model, &m_model->storyOf(m_table), 0, 0, target());
}

// ---- table

WordTable::WordTable(WordModel* model, std::shared_ptr<WordTableData> table) : m_model(model), m_table(std::move(table))
{
}

int WordTable::RowsCount() const
{
    return static_cast<int>(m_table->rows.size());
}

double WordTable::ColumnsWidth() const
{
    // -1 marks that no cell has been seen, and is also the result for a table without cells.
    // 9999999 is returned as soon as a width differs from the one before it.
    double width = -1;
    for (const WordRowData& row : m_table->rows)
        for (const CellPtr& cell : row.cells) {
            if (width >= 0 && !sameEdge(width, cell->width))
                return 9999999;
            width = cell->width;
        }
    return width;
}

void WordTable::SetColumnWidth(int column, double points)
{
    if (points < 1)
        throw Exception(QString::fromUtf8("Błąd tabeli dokumentu: niedozwolona szerokość kolumny %1").arg(points));
    bool found = false;
    // The column is counted by index in each row, and rows too short for it are skipped: column 3
    // in rows of 4, 2 and 3 cells changes the first and third. Only a column found in no row is an
    // error.
    for (WordRowData& row : m_table->rows)
        if (column >= 1 && column <= row.cells.size()) {
            row.cells.at(column - 1)->width = points;
            found = true;
        }
    if (!found)
        throw Exception(QString::fromUtf8("Błąd tabeli dokumentu: nie ma kolumny nr %1").arg(column));
}

WordCell WordTable::Cell(int row, int column) const
{
    if (row < 1 || row > m_table->rows.size() || column < 1 || column > m_table->rows.at(row - 1).cells.size())
        throw Exception(QString::fromUtf8("Błąd tabeli dokumentu: nie ma komórki (%1, %2)").arg(row).arg(column));
    return WordCell(m_model, m_table, m_table->rows.at(row - 1).cells.at(column - 1), row - 1);
}

WordRange WordTable::Range() const
{
    WordStory& story = m_model->storyOf(m_table);
    const int start = m_model->blockStart(story, m_model->blockOf(m_table));
    return WordRange(m_model, &story, start, start + m_model->tableLength(*m_table));
}

WordBorders WordTable::Borders()
{
    // The table's borders are its cells' own: no position is needed to set them.
    return WordBorders(m_model, &m_model->storyOf(m_table), 0, 0, WordCellTarget{nullptr, m_table});
}
