/*
 * Finds rows by the text or tag of a column and sorts the data rows below the fixed title rows. A
 * search walks the column downwards and, when asked, moves the selection to its hit. A sort runs
 * from SortCol, which settles the kind and the title icons, to FSortCol, which collects one value
 * per data row, sorts a list of row places and then moves the whole rows into that order.
 * m_sortedCol and m_savedTitleImage belong together: the old title's image has to go back before
 * another column is recorded. Repaints wait until the busy guard has gone.
 */
#include "components/DrawGridEx.h"

#include "components/DrawGridExParts.h"
#include "platform/system/SortKey.h"

#include <QLocale>
#include <QtEndian>

#include <algorithm>
#include <cstring>

using namespace drawGridExParts;

namespace {

QString localeDecimalPoint()
{
    return QLocale().decimalPoint();
}

// The number of a sort key: every digit, a minus sign before anything else was taken and the first
// decimal separator; all else is dropped, and nothing readable is 0 ("5-3" reads 53, "1 200" 1200).
double sortNumber(const QString& text)
{
    const QString point = localeDecimalPoint();
    QString taken;
    bool pointTaken = false;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar ch = text.at(i);
        if (ch >= QLatin1Char('0') && ch <= QLatin1Char('9')) {
            taken += ch;
        } else if (ch == QLatin1Char('-') && taken.isEmpty()) {
            taken += ch;
        } else if (!pointTaken && QStringView(text).mid(i).startsWith(point)) {
            taken += QLatin1Char('.');
            pointTaken = true;
            // The loop steps over one character itself, so this skips just the rest of a longer
            // separator.
            i += point.size() - 1;
        }
    }
    bool ok = false;
    const double value = taken.toDouble(&ok);
    return ok ? value : 0.0;
}

// The data rows' sort values, by their place among the data rows; the keys lie one after another
// in one buffer.
struct SortValues {
    SortKey keyBuffer;
    std::vector<std::uint32_t> keyStarts; // one more than the rows
    std::vector<int> tags;
    std::vector<double> numbers;

    // The buffer is turned big-endian once, so that comparing bytes compares the keys' values.
    void makeComparable()
    {
        // Call this once, after the last key is in: on a little-endian machine a second call would
        // swap the bytes back.
        for (std::uint16_t& value : keyBuffer)
            value = qToBigEndian(value);
    }
    // The shared length is compared first, then the shorter key wins. Lengths count 16-bit units,
    // hence 2 * common bytes: units {5, 7} against {5, 7, 1} compare 4 equal bytes, and 2 < 3 puts
    // the first key ahead. Reading a + 1 relies on the closing entry in keyStarts.
    bool keyLess(int a, int b) const
    {
        const std::uint32_t lengthA = keyStarts[a + 1] - keyStarts[a];
        const std::uint32_t lengthB = keyStarts[b + 1] - keyStarts[b];
        // An empty buffer has no data pointer, and memcmp may not be given none.
        const std::uint32_t common = std::min(lengthA, lengthB);
        const int order =
            common == 0 ? 0 : std::memcmp(keyBuffer.data() + keyStarts[a], keyBuffer.data() + keyStarts[b], 2 * common);
        return order < 0 || (order == 0 && lengthA < lengthB);
    }
    bool keyEqual(int a, int b) const { return !keyLess(a, b) && !keyLess(b, a); }
};

// std::sort keeps no order among equals, so rows that tie may change places.
template <class Less>
void sortOrder(std::vector<int>& order, Less less)
{
    std::sort(order.begin(), order.end(), less);
}

// Orders the data rows by the kind's table; each kind gets its own comparison, done inline.
void sortRows(std::vector<int>& order, const SortValues& v, int kind)
{
    const auto& t = v.tags;
    const auto& n = v.numbers;
    const auto keyThenTag = [&](int a, int b) { return v.keyLess(a, b) || (v.keyEqual(a, b) && t[a] < t[b]); };
    const auto tagThenKey = [&](int a, int b) { return t[a] < t[b] || (t[a] == t[b] && v.keyLess(a, b)); };
    switch (kind) {
    case cstTextUp: sortOrder(order, [&](int a, int b) { return v.keyLess(a, b); }); break;
    // Descending kinds swap the arguments instead of negating the result. A negated test would
    // call two equal rows less than each other, which std::sort does not allow.
    case cstTextDown: sortOrder(order, [&](int a, int b) { return v.keyLess(b, a); }); break;
    case cstTagUp: sortOrder(order, [&](int a, int b) { return t[a] < t[b]; }); break;
    case cstTagDown: sortOrder(order, [&](int a, int b) { return t[b] < t[a]; }); break;
    case cstTextTagUp: sortOrder(order, keyThenTag); break;
    case cstTextTagDown: sortOrder(order, [&](int a, int b) { return keyThenTag(b, a); }); break;
    case cstTagTextUp: sortOrder(order, tagThenKey); break;
    case cstTagTextDown: sortOrder(order, [&](int a, int b) { return tagThenKey(b, a); }); break;
    case cstDoubleUp:
        // std::tie compares the numbers first and lets the tags decide between equal ones.
        sortOrder(order, [&](int a, int b) { return std::tie(n[a], t[a]) < std::tie(n[b], t[b]); });
        break;
    case cstDoubleDown:
        sortOrder(order, [&](int a, int b) { return std::tie(n[b], t[b]) < std::tie(n[a], t[a]); });
        break;
    default: break;
    }
}

} // namespace

// ---- search ----

bool TDrawGridEx::matches(const QString& cellText, const QString& wanted, bool normalise, bool byPosition,
                          TPosFind position) const
{
    // The cell's text alone is normalised here; the callers prepare the wanted text once, before
    // their loops.
    const QString text = normalise ? cellText.trimmed().toUpper() : cellText;
    if (!byPosition)
        return text == wanted;
    // Every text starts with an empty one, so without this an empty search by position would match
    // each row. An exact search for an empty text still finds empty cells.
    if (wanted.isEmpty())
        return false;
    if (position == pfBegin)
        return text.startsWith(wanted);
    if (position == pfAnywhere)
        return text.contains(wanted);
    return false;
}

// Gives the matching row numbers as strings, topmost first. A bad column or a start inside the
// title rows gives an empty list.
QStringList TDrawGridEx::FFindKey(const int& column, const QString& text, const bool& normalise, const bool& byPosition,
                                  const TPosFind& position, const int& fromRow)
{
    QStringList rows;
    if (column < 0 || column >= m_colCount || fromRow < m_fixedRows)
        return rows;
    const QString wanted = normalise ? text.trimmed().toUpper() : text;
    for (int r = fromRow; r < m_rowCount; ++r) {
        prefetchCell(column, r);
        if (matches(peek(column, r).Text, wanted, normalise, byPosition, position))
            rows.append(QString::number(r));
    }
    return rows;
}

bool TDrawGridEx::FindValue(const int& column, const QString& text, const bool& normalise, const bool& byPosition,
                            const TPosFind& position, const int& fromRow, const bool& select)
{
    if (column < 0 || column >= m_colCount || fromRow < m_fixedRows)
        return false;
    int found = -1;
    {
        const BusyGuard busy(m_busy);
        const QString wanted = normalise ? text.trimmed().toUpper() : text;
        for (int r = fromRow; r < m_rowCount && found < 0; ++r) {
            prefetchCell(column, r);
            if (matches(peek(column, r).Text, wanted, normalise, byPosition, position))
                found = r;
        }
    }
    return selectFound(found, select);
}

// Both lists run downwards, so the first shared number is the topmost row that fits both: {3, 5,
// 8} and {5, 8} give 5. A bad column makes its list empty, and nothing is found.
bool TDrawGridEx::Find2Value(const int& column1, const int& column2, const QString& text1, const QString& text2,
                             const bool& normalise1, const bool& byPosition1, const bool& normalise2,
                             const bool& byPosition2, const TPosFind& position1, const TPosFind& position2,
                             const int& fromRow, const bool& select)
{
    int found = -1;
    {
        const BusyGuard busy(m_busy);
        const QStringList first = FFindKey(column1, text1, normalise1, byPosition1, position1, fromRow);
        const QStringList second = FFindKey(column2, text2, normalise2, byPosition2, position2, fromRow);
        for (const QString& row : first) {
            if (second.contains(row)) {
                found = row.toInt();
                break;
            }
        }
    }
    return selectFound(found, select);
}

bool TDrawGridEx::selectFound(int found, bool select)
{
    if (found >= 0 && select) {
        {
            // Guards may nest, since each puts back the value it found. This one ends before
            // FSetRowPos raises its own and before the repaint.
            const BusyGuard busy(m_busy);
            setRow(found);
        }
        FSetRowPos();
        repaintGrid();
    }
    return found >= 0;
}

int TDrawGridEx::FindTag(const int& column, const int& tag)
{
    if (column < 0 || column >= m_colCount)
        return -1;
    for (int r = m_fixedRows; r < m_rowCount; ++r)
        if (peek(column, r).Tag == tag)
            return r;
    return -1;
}

void TDrawGridEx::FSetRowPos()
{
    const BusyGuard busy(m_busy);
    setTopRow(row());
}

// ---- sorting ----

void TDrawGridEx::restoreSortedTitleImage(int titleRow)
{
    // The image goes into the title row passed in, so the caller must name the row it was taken
    // from.
    if (TCell* title = cellAt(m_sortedCol, titleRow))
        title->ImageIndex = m_savedTitleImage;
}

// The icon follows the column's stored SortTyp, not the kind the sort was asked for. Even kinds
// get the up icon, odd ones the down icon.
void TDrawGridEx::setTitleSortIcon(int column, int titleRow)
{
    const TGridColumn* object = FGetColumn(column);
    TCell* title = cellAt(column, titleRow);
    if (object && title && sortingKind(object->SortTyp))
        title->ImageIndex = object->SortTyp % 2 == 0 ? m_colIconUp : m_colIconDown;
}

// A kind of -2 stands for the column's own kind, and a negative titleRow for the last fixed row,
// so two fixed rows give row 1.
void TDrawGridEx::SortCol(const int& column, int kind, int titleRow)
{
    if (kind == cstNone || column < 0 || column >= m_colCount)
        return;
    {
        const BusyGuard busy(m_busy);
        if (titleRow < 0)
            titleRow = m_fixedRows - 1;
        if (kind == -2 && FGetColumn(column))
            kind = FGetColumn(column)->SortTyp;
        if (m_colSortIcon) {
            // Putting the old image back comes before saving the new one. When the same column is
            // sorted again, the reverse order would save the sort icon as its original image.
            if (m_sortedCol >= 0)
                restoreSortedTitleImage(titleRow);
            if (titleRow >= 0 && cellAt(column, titleRow)) {
                m_sortedCol = column;
                m_savedTitleImage = cellAt(column, titleRow)->ImageIndex;
            }
            setTitleSortIcon(column, titleRow);
        }
        // A -2 that found no column object is still negative here and sorts nothing.
        if (kind >= 0)
            FSortCol(column, kind);
        if (m_autoNumberRow)
            numberRows(m_fixedRows);
    }
    repaintGrid();
}

void TDrawGridEx::FSortCol(const int& column, const int& kind)
{
    if (kind == cstNone)
        return;
    m_lastColSort = column;
    // The handler runs before the rows move and before the range checks, so it is also told of
    // kinds that sort nothing, except cstNone.
    if (OnSortColumnClickEx)
        OnSortColumnClickEx(this, m_lastColSort, static_cast<TSortTyp>(kind));
    if (!sortingKind(kind) || column < 0 || column >= m_colCount)
        return;
    const bool numeric = kind == cstDoubleUp || kind == cstDoubleDown;
    const bool byText = !numeric && kind != cstTagUp && kind != cstTagDown;
    const int rows = std::max(0, m_rowCount - m_fixedRows);
    SortValues values;
    values.tags.reserve(static_cast<size_t>(rows));
    values.keyStarts.reserve(static_cast<size_t>(rows) + 1);
    values.numbers.reserve(numeric ? static_cast<size_t>(rows) : 0);
    std::vector<int> order(static_cast<size_t>(rows));
    for (int i = 0; i < rows; ++i) {
        prefetchCell(column, m_fixedRows + i);
        const TCell& cell = peek(column, m_fixedRows + i);
        order[i] = i;
        values.tags.push_back(cell.Tag);
        // Each row notes where its key begins, even when no key is added. Keys of 3 and 2 units
        // give starts 0, 3 and, after the loop, 5; the second key is then 5 - 3 = 2 units long.
        values.keyStarts.push_back(static_cast<std::uint32_t>(values.keyBuffer.size()));
        if (byText)
            appendPolishSortKey(cell.Text, values.keyBuffer);
        if (numeric)
            values.numbers.push_back(sortNumber(cell.Text));
    }
    values.keyStarts.push_back(static_cast<std::uint32_t>(values.keyBuffer.size()));
    values.makeComparable();
    sortRows(order, values, kind);
    std::vector<Row> sorted;
    sorted.reserve(m_cells.size());
    for (int r = 0; r < m_fixedRows && r < m_rowCount; ++r)
        sorted.push_back(std::move(m_cells[r]));
    // The order holds places among the data rows, so the fixed rows are added back: with one title
    // row, {2, 0, 1} takes rows 3, 1 and 2.
    for (const int i : order)
        sorted.push_back(std::move(m_cells[m_fixedRows + i]));
    m_cells = std::move(sorted);
    FResetRows(false);
}

void TDrawGridEx::FSetColSort(bool on)
{
    m_colSort = on && m_fixedRows > 0;
    const int titleRow = m_fixedRows - 1;
    if (m_colSort) {
        // Column 0 and its image are recorded before SortCol runs, because with sort icons on
        // SortCol begins by putting the saved image back into m_sortedCol.
        m_sortedCol = 0;
        if (TCell* title = cellAt(0, titleRow)) {
            m_savedTitleImage = title->ImageIndex;
            if (sortingKind(m_colSortTyp))
                title->ImageIndex = m_colSortTyp % 2 == 0 ? m_colIconUp : m_colIconDown;
        }
        SortCol(0, m_colSortTyp, -2);
    } else {
        if (m_sortedCol >= 0)
            restoreSortedTitleImage(titleRow);
        // Switching off restores the title but leaves the rows in their sorted order; -1 means
        // that no column is recorded.
        m_sortedCol = -1;
        m_savedTitleImage = -1;
    }
    repaintGrid();
}

void TDrawGridEx::FSetColSortTyp(TSortTyp kind)
{
    m_colSortTyp = kind;
    // A new kind takes effect at once if a column is recorded as sorted; otherwise it is just
    // stored.
    if (m_sortedCol >= 0)
        SortCol(m_sortedCol, m_colSortTyp, -2);
}
