/*
 * Finds grid rows by cell text or tag and reorders the data rows by the keys of one column. The
 * searches share one text comparison, and a search asked to select makes its hit the current row
 * and scrolls to it. A sort passes from a title click or a property change through SortCol, which
 * moves the sort icon, to FSortCol, which raises the event, and on to sortRows, which rearranges
 * the row objects. The icon's position and the title image it replaced are shared state, so the
 * old title has to get its image back before another title takes the icon.
 */
#include "components/DrawGridPro.h"

#include "components/GridCellRules.h"
#include "platform/gui/ImageList.h"

#include <algorithm>
#include <cmath>
#include <compare>
#include <span>

using namespace PDrawGridPro;

namespace {

// The test is a range, so it holds only while the sorting kinds stand together in the enumeration
// with cstNonePro directly after them.
bool sortingKind(int kind)
{
    return kind >= cstTextUpPro && kind < cstNonePro;
}

TSortTypPro flipped(TSortTypPro kind)
{
    if (!sortingKind(kind))
        return kind;
    // Even kinds sort up and the odd kind after each sorts down, so 4 becomes 5 and 5 becomes 4.
    // setSortIcon reads the direction from the same parity, so a new kind has to come as such a
    // pair.
    return static_cast<TSortTypPro>(kind % 2 == 0 ? kind + 1 : kind - 1);
}

// One group of rows that a sort moves together: rows joined by areas that span them.
struct SortGroup {
    int first;
    int count;
    // Points into the grid's cells and owns nothing; for a row covered by an area it is the area's
    // head cell.
    const TCellEx* key;
    // A view into the shared key buffer, valid only as long as that buffer does not grow.
    std::span<const std::uint16_t> text;
};

// Compares unit by unit; a key that is the beginning of another goes first, so 5 7 stands before 5
// 7 1.
int compareKeys(std::span<const std::uint16_t> a, std::span<const std::uint16_t> b)
{
    const auto order = std::lexicographical_compare_three_way(a.begin(), a.end(), b.begin(), b.end());
    return order < 0 ? -1 : (order > 0 ? 1 : 0);
}

// Compares instead of subtracting, because the difference of two pointer-sized numbers may
// overflow or not fit an int.
int compareNumbers(std::intptr_t a, std::intptr_t b)
{
    return a < b ? -1 : (b < a ? 1 : 0);
}

// Whole numbers only: values less than a unit apart may still order apart, but the order is one.
int compareValues(double a, double b)
{
    // Rounding goes down, not towards zero: 2.1 and 2.9 tie at 2, while -0.5 becomes -1 and stands
    // before 0.5.
    const double left = std::floor(a);
    const double right = std::floor(b);
    return left < right ? -1 : (right < left ? 1 : 0);
}

// Negative when a goes first. A downward kind reverses its upward result as a whole, so in the
// two-key kinds both keys turn round, and a tie stays 0 in either direction.
int compareGroups(const SortGroup& a, const SortGroup& b, int kind)
{
    const auto text = [&] { return compareKeys(a.text, b.text); };
    const auto tag = [&] { return compareNumbers(a.key->Tag, b.key->Tag); };
    switch (kind) {
    case cstTextUpPro: return text();
    case cstTextDownPro: return -text();
    case cstTagUpPro: return tag();
    case cstTagDownPro: return -tag();
    // The second key counts only when the first one ties.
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

// ---- search ----

bool TDrawGridPro::matches(const TCellEx& cell, const QString& wanted, bool ignoreCase, bool partial,
                           TPosFindPro pos) const
{
    // Only the cell's text is folded here, so callers must hand over wanted already trimmed and in
    // upper case. Ignoring case thus ignores outer spaces too: a cell " Ab " equals "AB".
    const QString text = ignoreCase ? cell.Text.trimmed().toUpper() : cell.Text;
    if (!partial)
        return text == wanted;
    // Every text contains the empty one, so an empty partial search would hit each row. A
    // whole-text search for an empty text still finds empty cells.
    if (wanted.isEmpty())
        return false;
    if (pos == pfBeginPro)
        return text.startsWith(wanted);
    if (pos == pfAnywherePro)
        return text.contains(wanted);
    return false;
}

// Collects every matching row number, as decimal text and in rising order; Find2Value relies on
// that order.
QStringList TDrawGridPro::FFindKey(const int& ACol, const QString& Text, const bool& IgnoreCase, const bool& Partial,
                                   const TPosFindPro& Pos, const int& FromRow)
{
    QStringList found;
    // A start row among the titles gives an empty result; it is not moved down to the first data
    // row.
    if (!m_rows || FromRow < m_fixedRows)
        return found;
    const QString wanted = IgnoreCase ? Text.trimmed().toUpper() : Text;
    for (int r = FromRow; r < m_rows->Count(); ++r) {
        const TCellEx* cell = cellAt(ACol, r);
        // Cells covered by an area are passed over, so the area's text is found once, at its head.
        if (cell && !cell->Master && matches(*cell, wanted, IgnoreCase, Partial, Pos))
            found.append(QString::number(r));
    }
    return found;
}

// Uses the same tests as FFindKey but stops at the first hit, and without Select leaves the
// current row alone.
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
            // Scrolls by the current row, so setRow has to come first.
            FSetRowPos();
            repaintGrid();
        }
        return true;
    }
    return false;
}

// Searches both columns in full and takes the topmost row found in both: rows 3, 5, 8 and rows 5,
// 8 give row 5.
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
    // Covered cells are not passed over here, unlike in the text searches. Without rows the loop
    // ends at once and the answer is -1.
    for (int r = m_fixedRows; m_rows && r < m_rows->Count(); ++r) {
        const TCellEx* cell = cellAt(ACol, r);
        if (cell && cell->Tag == ATag)
            return r;
    }
    return -1;
}

void TDrawGridPro::FSetRowPos()
{
    // The distance from the top row to the current one: with row 14 current and row 10 on top it
    // is 4, and it is negative when the current row lies above.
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
    // The title cell may no longer exist, and then there is nothing to put back. The icon's
    // position is left as it is, for the callers to set anew or clear.
    if (TCellEx* title = cellAt(m_iconCol, m_iconRow))
        title->ImageIndex = m_savedTitleImage;
}

// The icon's title: its image kept for later and replaced by the icon of the kind's direction.
void TDrawGridPro::setSortIcon(int col, int titleRow, int kind)
{
    TCellEx* title = cellAt(col, titleRow);
    m_iconCol = col;
    m_iconRow = titleRow;
    // Has to be read before the icon goes in. A second call on the same title without
    // restoreIconTitle between would save the icon itself as the title's image.
    m_savedTitleImage = title ? title->ImageIndex : 0;
    if (title && sortingKind(kind))
        title->ImageIndex = kind % 2 == 0 ? m_colIconUp : m_colIconDown;
}

void TDrawGridPro::SortCol(const int& ACol, const int& AKind, const int& ATitleRow)
{
    if (AKind == cstNonePro)
        return;
    // Any negative title row means the last one, so with two fixed rows it is row 1.
    const int titleRow = ATitleRow < 0 ? m_fixedRows - 1 : ATitleRow;
    // Kind -2 shows the icon of the column's stored kind and leaves the rows as they are, since
    // only kinds from 0 up reach FSortCol.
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
    // The handler runs before any row moves, and also for a column past the last or a kind that
    // does not sort, because those are turned away only afterwards.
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
    // The group count spares rows without areas the scan of their cells.
    return row.GroupCount > 0
        && std::any_of(row.Cells.begin(), row.Cells.end(), [&row, firstDataRow](const auto& cell) {
               // With an area headed in row 4 and reaching row 6, rows 5 and 6 continue the group
               // and row 4 starts it. The test reads row indexes, so it has to run before sortRows
               // renumbers the rows.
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
    // Key i runs from starts[i] to starts[i + 1], and one closing entry ends the last key: lengths
    // 3, 0 and 2 give 0, 3, 3, 5.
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
        // The first data row never continues a group, so there is a group to extend whenever a
        // later row does.
        continues.push_back(r > m_fixedRows && continuesGroup(row, m_fixedRows));
    }
    for (const TCellEx* cell : keyCells) {
        starts.push_back(buffer.size());
        appendPolishSortKey(cell->Text, buffer);
    }
    starts.push_back(buffer.size());
    // Built only now that the buffer has its final size, because appending could move its storage
    // from under the views. A group sorts by the key of its first row alone.
    std::vector<SortGroup> groups;
    for (std::size_t i = 0; i < keyCells.size(); ++i) {
        if (continues[i])
            ++groups.back().count;
        else
            groups.push_back({m_fixedRows + static_cast<int>(i), 1, keyCells[i],
                              std::span<const std::uint16_t>(buffer.data() + starts[i], starts[i + 1] - starts[i])});
    }
    // The sort is stable, so groups with equal keys keep their present order, as do all groups
    // under a kind that compareGroups does not know.
    if (groups.size() > 1)
        std::stable_sort(groups.begin(), groups.end(),
                         [kind](const SortGroup& a, const SortGroup& b) { return compareGroups(a, b, kind) < 0; });
    // Only the owning pointers move; the row objects keep their addresses, so pointers from cells
    // to their rows stay good.
    std::vector<std::unique_ptr<TRowColumn>> sorted;
    sorted.reserve(rows.size());
    for (int r = 0; r < m_fixedRows && r < m_rows->Count(); ++r)
        sorted.push_back(std::move(rows[r]));
    for (const SortGroup& group : groups) {
        for (int r = group.first; r < group.first + group.count; ++r) {
            TRowColumn& row = *rows[r];
            // The number of rows already placed is this row's new position; with two title rows
            // the first data row gets index 2.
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
    // Without a title row there is no place for the icon, so sorting stays off.
    m_colSort = Value && m_fixedRows > 0;
    if (m_colSort) {
        if (m_iconCol >= 0)
            restoreIconTitle();
        setSortIcon(0, m_fixedRows - 1, m_defColSortTyp);
        SortCol(0, m_defColSortTyp, -2);
    } else {
        if (m_iconCol >= 0)
            restoreIconTitle();
        // Column -1 says that no title carries the icon, and later calls then skip the restoring.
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
    // The column that carries the icon is sorted again at once by the new default.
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
    // The title gets its image back while m_iconCol still names its column.
    if (m_iconCol >= 0 && m_fixedRows > 0)
        restoreIconTitle();
    m_iconCol = -1;
    m_savedTitleImage = -1;
    m_imageList = nullptr;
}

void TDrawGridPro::FSetColIconUp(int Value)
{
    // Until the grid is loaded any number is taken, as the image list may not be set yet.
    // Afterwards it must be in the list, so with four images 0 to 3 are kept and anything else
    // becomes -1.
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

// A click on the last title row turns its column's direction; every title click sorts by it.
void TDrawGridPro::titleClick(int col, int row)
{
    if (!m_columns || col < 0)
        return;
    if (row == m_fixedRows - 1) {
        // A click on a covered title cell counts for the area's head, so the head's column is the
        // one turned and sorted.
        if (const TCellEx* cell = cellAt(col, row); cell && cell->Master) {
            col = cell->Master->Col;
            row = cell->Master->Row->Index;
        }
        // Turned before SortCol reads the kind, so this click already sorts in the new direction;
        // a kind that does not sort stays as it is.
        m_columns->SetKind(col, flipped(m_columns->GetKind(col)));
    }
    SortCol(col, m_columns->GetKind(col), row);
}
