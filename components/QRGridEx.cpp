/*
 * Prints a table on a report band from a model of rows, items, stacked cells and side-by-side
 * pieces. PrepareData has to run first: it fills the rows from the data set if asked, shares out
 * the widths and creates a pool with a frame and a memo for every piece of the widest row. Each
 * NeedDataEx call then lays out the row at the cursor with pairs taken from the pool in order, and
 * steps the cursor. The record of each pair says which item, cell and piece it shows, and the next
 * pair is placed by it.
 */
#include "components/QRGridEx.h"

#include "components/QRBorders.h"
#include "components/QRMakeWord.h"
#include "platform/db/Table.h"
#include "platform/gui/Application.h"
#include "platform/report/QuickRep.h"

#include <algorithm>

namespace {

// Place of one of count neighbours: 0 the only one, 1 first, 2 between, 3 last.
int placeAmong(int index, int count)
{
    if (count <= 1)
        return 0;
    // Three neighbours get 1, 2 and 3, and two get 1 and 3.
    return index == 0 ? 1 : index == count - 1 ? 3 : 2;
}

int piecesOf(const TQRItemEx& item)
{
    int pieces = 0;
    for (const auto& cell : item.Cells)
        if (cell)
            pieces += cell->PieceCount();
    return pieces;
}

// The number of pool pairs the row needs, one for each piece in any of its cells.
int piecesOf(const TQRRowItem& row)
{
    int pieces = 0;
    for (const auto& item : row.Items)
        if (item)
            pieces += piecesOf(*item);
    return pieces;
}

// Shares total out: every part but the last keeps its width, or takes an equal share, and the
// last takes what is left.
template <typename Parts>
void shareOut(Parts& parts, int total, bool equal)
{
    const int count = int(parts.size());
    if (count == 0)
        return;
    // The last part also takes the remainder of the division: 100 shared equally among three gives
    // 33, 33 and 34. Without equal shares, widths 30 and 50 leave 20 for the last.
    int used = 0;
    for (int i = 0; i + 1 < count; ++i) {
        if (!parts[std::size_t(i)])
            continue;
        if (equal)
            parts[std::size_t(i)]->Width = total / count;
        used += parts[std::size_t(i)]->Width;
    }
    if (parts.back())
        parts.back()->Width = total - used;
}

// Stores value at slot, destroying what was there; storing the object already there changes nothing.
template <typename T>
bool replaceAt(std::vector<std::unique_ptr<T>>& places, int index, T* value)
{
    // False means the value was not stored and still belongs to the caller; after true the vector
    // owns it.
    if (!value || index < 0 || index >= int(places.size()))
        return false;
    // Resetting a pointer to the object it already holds would destroy that object and keep its
    // address.
    if (places[std::size_t(index)].get() != value)
        places[std::size_t(index)].reset(value);
    return true;
}

template <typename T>
T* slotAt(const std::vector<std::unique_ptr<T>>& places, int index)
{
    // Null for an index out of range lets the lookups by row, item, cell and piece be chained
    // without range tests of their own.
    return index >= 0 && index < int(places.size()) ? places[std::size_t(index)].get() : nullptr;
}

} // namespace

// ---- model

TQRInCell::TQRInCell(TQRGridEx* grid) : Grid(grid)
{
    Reset();
}

// The font is not touched; SetInCellCount gives a new piece the grid's font afterwards.
void TQRInCell::Reset()
{
    Width = 20;
    Text.clear();
    FontColor = Qt::black;
    Alignment = taLeftJustify;
    Color = Qt::white;
    WordWrap = true;
    TextOrient = POZIOM;
    Tabulator = 0;
    TextDecode = true;
    DrawTop = DrawRight = DrawBottom = DrawLeft = true;
}

// Copies the text and the look; Width and Grid stay the target's own.
void TQRInCell::Assign(const TQRInCell& other)
{
    if (&other == this)
        return;
    Text = other.Text;
    Font = other.Font;
    FontColor = other.FontColor;
    Alignment = other.Alignment;
    Color = other.Color;
    WordWrap = other.WordWrap;
    TextOrient = other.TextOrient;
    Tabulator = other.Tabulator;
    TextDecode = other.TextDecode;
    DrawTop = other.DrawTop;
    DrawRight = other.DrawRight;
    DrawBottom = other.DrawBottom;
    DrawLeft = other.DrawLeft;
}

TQRCellEx::TQRCellEx(TQRGridEx* grid, bool equalSplit) : Grid(grid), EqualSplit(equalSplit)
{
    SetInCellCount(1);
}

// Throws away the present pieces with their texts, so pointers got from GetInCell before the call
// are no longer good.
void TQRCellEx::SetInCellCount(int count)
{
    Pieces.clear();
    for (int i = 0; i < count; ++i) {
        auto piece = std::make_unique<TQRInCell>(Grid);
        // Cells of a row's column settings are first made without a grid and so without its font.
        if (Grid)
            piece->Font = Grid->Font;
        Pieces.push_back(std::move(piece));
    }
}

TQRInCell* TQRCellEx::GetInCell(int index) const
{
    return slotAt(Pieces, index);
}

void TQRCellEx::Assign(const TQRCellEx& other)
{
    // Assigning a cell to itself would clear its pieces before they were read.
    if (&other == this)
        return;
    SetInCellCount(other.PieceCount());
    for (int i = 0; i < PieceCount(); ++i)
        if (Pieces[std::size_t(i)] && other.Pieces[std::size_t(i)])
            Pieces[std::size_t(i)]->Assign(*other.Pieces[std::size_t(i)]);
}

TQRItemEx::TQRItemEx(TQRGridEx* grid, TQRRowItem* row) : Grid(grid), Row(row)
{
    SetCellCount(1);
}

void TQRItemEx::SetCellCount(const int& count)
{
    Cells.clear();
    // The row's EqualWidths is read when the cell is made; a later change of it does not reach
    // existing cells. A column's template item has no row, so its cells do not split equally.
    for (int i = 0; i < count; ++i)
        Cells.push_back(std::make_unique<TQRCellEx>(Grid, Row && Row->EqualWidths));
}

TQRCellEx* TQRItemEx::GetCell(const int& index) const
{
    return slotAt(Cells, index);
}

void TQRItemEx::Assign(const TQRItemEx& other)
{
    if (&other == this)
        return;
    SetCellCount(other.CellCount());
    Width = other.Width;
    LeftMargin = other.LeftMargin;
    TopMargin = other.TopMargin;
    for (int i = 0; i < CellCount(); ++i)
        if (Cells[std::size_t(i)] && other.Cells[std::size_t(i)])
            Cells[std::size_t(i)]->Assign(*other.Cells[std::size_t(i)]);
}

TQRColumnEx::TQRColumnEx(TQRGridEx* grid) : Item(std::make_unique<TQRItemEx>(grid, nullptr))
{
}

void TQRColumnEx::Assign(const TQRColumnEx& other)
{
    if (&other == this)
        return;
    FieldName = other.FieldName;
    DisplayFormat = other.DisplayFormat;
    Digits = other.Digits;
    Precision = other.Precision;
    FloatFormat = other.FloatFormat;
    Kind = other.Kind;
    Item->Assign(*other.Item);
}

TQRRowItem::TQRRowItem(TQRGridEx* grid) : Grid(grid)
{
}

void TQRRowItem::SetItemCount(const int& count)
{
    Items.clear();
    Columns.clear();
    for (int i = 0; i < count; ++i) {
        // Each item has its column settings at the same index. They are made without a grid, and
        // fillFromDataSet copies the grid's default columns into them.
        Columns.push_back(std::make_unique<TQRColumnEx>(nullptr));
        Items.push_back(std::make_unique<TQRItemEx>(Grid, this));
    }
}

bool TQRRowItem::DeleteItems(const int& first, const int& count)
{
    // The range has to end before the last item: of five items, two can go from index 2 but not
    // from index 3.
    if (ItemCount() <= 0 || first < 0 || count < 1 || first + count >= ItemCount())
        return false;
    Items.erase(Items.begin() + first, Items.begin() + first + count);
    if (first + count <= int(Columns.size()))
        Columns.erase(Columns.begin() + first, Columns.begin() + first + count);
    return true;
}

void TQRRowItem::UpdateMetrics()
{
    if (Items.empty())
        return;
    MaxPieces = 0;
    for (const auto& item : Items) {
        if (!item)
            continue;
        // The largest number of pieces in one item; alignGroups uses it as the number of levels to
        // go through.
        MaxPieces = std::max(MaxPieces, piecesOf(*item));
        if (item->Group >= 0)
            MaxGroup = std::max(MaxGroup, item->Group);
    }
}

void TQRIdentifyCell::Reset()
{
    // -1 marks a pair that shows nothing; as groups count from 0, it is in none of them.
    Row = Item = Cell = Piece = Group = -1;
    LeftMargin = TopMargin = Width = Height = ItemWidth = VPos = HPos = 0;
}

// ---- band and its model

TQRGridEx::TQRGridEx(TQuickRep* report, TQRSubDetail* master)
    : TQRSubDetail(report, master),
      Font(report ? report->Font : QFont()),
      m_copyOptions{copText, copFontStyle, copFontSize, copAlignment, copTextDecode},
      m_makeWord(std::make_unique<TQRMakeWord>(this))
{
    Height = 19;
}

TQRGridEx::~TQRGridEx()
{
    m_makeWord.reset();
    m_rows.clear();
    m_columns.clear();
    // The pool holds its frames and memos by plain pointers, so they have to be deleted
    // explicitly.
    DeleteVisible();
}

void TQRGridEx::Loaded()
{
    InitializeRowArray();
}

std::vector<std::unique_ptr<TQRRowItem>> TQRGridEx::newRows(int count, int items)
{
    std::vector<std::unique_ptr<TQRRowItem>> rows;
    for (int i = 0; i < count; ++i) {
        rows.push_back(std::make_unique<TQRRowItem>(this));
        if (items > 0)
            rows.back()->SetItemCount(items);
    }
    return rows;
}

void TQRGridEx::InitializeRowArray()
{
    // Existing rows are left alone, which lets AddRow call this each time.
    if (m_rowsExist)
        return;
    m_rows = newRows(m_rowCount, 0);
    m_rowsExist = true;
}

void TQRGridEx::DestroyRowArray()
{
    m_rows.clear();
    m_rowsExist = false;
}

// Replaces all rows by empty ones without items, even when the count stays the same; a negative
// count becomes 0.
void TQRGridEx::FSetRowCount(int count)
{
    DestroyRowArray();
    m_rowCount = std::max(0, count);
    InitializeRowArray();
}

void TQRGridEx::FSetDefaultColCount(int count)
{
    if (count <= 0)
        return;
    // Also sets the column count to 0, so the new count has to be stored after it.
    DestroyColArray();
    m_defaultColCount = count;
    InitializeColArray();
}

void TQRGridEx::InitializeColArray()
{
    m_columns.clear();
    for (int i = 0; i < m_defaultColCount; ++i)
        m_columns.push_back(std::make_unique<TQRColumnEx>(this));
    m_colsExist = true;
}

void TQRGridEx::DestroyColArray()
{
    m_columns.clear();
    m_colsExist = false;
    m_defaultColCount = 0;
}

TQRColumnEx* TQRGridEx::FGetDefaultColumn(int index) const
{
    return m_colsExist ? slotAt(m_columns, index) : nullptr;
}

bool TQRGridEx::FSetDefaultColumn(int index, TQRColumnEx* column)
{
    return m_colsExist && replaceAt(m_columns, index, column);
}

void TQRGridEx::SetCopyOptions(TGridCopyOptionsEx options)
{
    // copFont stands for style and size together, so both are added beside it.
    if (options.count(copFont))
        options.insert({copFontStyle, copFontSize});
    m_copyOptions = std::move(options);
}

bool TQRGridEx::rowInRange(int row) const
{
    return m_rowsExist && row >= 0 && row < m_rowCount && row < int(m_rows.size());
}

TQRRowItem* TQRGridEx::RowAt(int index) const
{
    return rowInRange(index) ? m_rows[std::size_t(index)].get() : nullptr;
}

TQRRowItem* TQRGridEx::GetQRRow(int index)
{
    if (!rowInRange(index))
        return nullptr;
    // Reading a row here moves the cursor that NeedDataEx prints from; RowAt gives the row without
    // that effect.
    m_rowCursor = index;
    return m_rows[std::size_t(index)].get();
}

bool TQRGridEx::SetQRRow(int index, TQRRowItem* row)
{
    if (!rowInRange(index) || !row)
        return false;
    m_rowCursor = index;
    return replaceAt(m_rows, index, row);
}

TQRItemEx* TQRGridEx::GetQRItem(int row, int item) const
{
    const TQRRowItem* rowItem = RowAt(row);
    return rowItem ? slotAt(rowItem->Items, item) : nullptr;
}

TQRCellEx* TQRGridEx::GetQRCell(int row, int item, int cell) const
{
    const TQRItemEx* itemEx = GetQRItem(row, item);
    return itemEx ? itemEx->GetCell(cell) : nullptr;
}

TQRInCell* TQRGridEx::GetQRInCell(int row, int item, int cell, int piece) const
{
    const TQRCellEx* cellEx = GetQRCell(row, item, cell);
    return cellEx ? cellEx->GetInCell(piece) : nullptr;
}

bool TQRGridEx::SetQRItem(int row, int item, TQRItemEx* value)
{
    // Goes through RowAt, so the print cursor stays where it is. On true the grid owns the value
    // and the item it replaced is gone.
    TQRRowItem* rowItem = RowAt(row);
    return rowItem && replaceAt(rowItem->Items, item, value);
}

bool TQRGridEx::SetQRCell(int row, int item, int cell, TQRCellEx* value)
{
    TQRItemEx* itemEx = GetQRItem(row, item);
    return itemEx && replaceAt(itemEx->Cells, cell, value);
}

bool TQRGridEx::SetQRInCell(int row, int item, int cell, int piece, TQRInCell* value)
{
    TQRCellEx* cellEx = GetQRCell(row, item, cell);
    return cellEx && replaceAt(cellEx->Pieces, piece, value);
}

bool TQRGridEx::AddRow(const int& count)
{
    if (count < 1)
        return false;
    // Has to run while m_rowCount is still the old count, because it builds that many rows if none
    // exist yet.
    InitializeRowArray();
    for (auto& row : newRows(count, m_defaultColCount))
        m_rows.push_back(std::move(row));
    // Kept equal to the number of rows in the vector, as the range tests and the end of printing
    // go by it.
    m_rowCount += count;
    return true;
}

bool TQRGridEx::DelRow(const int& first, const int& count)
{
    // As with items, the range has to end before the last row: of four rows, rows 1 and 2 can go
    // together but rows 2 and 3 cannot.
    if (!m_rowsExist || m_rowCount < 1 || first < 0 || count < 1 || first + count >= m_rowCount)
        return false;
    m_rows.erase(m_rows.begin() + first, m_rows.begin() + first + count);
    m_rowCount -= count;
    return true;
}

bool TQRGridEx::InsertRow(const int& at, const int& count)
{
    // The place must be that of an existing row; rows are added at the end with AddRow.
    if (!m_rowsExist || at < 0 || at >= m_rowCount || count < 1)
        return false;
    auto added = newRows(count, m_defaultColCount);
    m_rows.insert(m_rows.begin() + at, std::make_move_iterator(added.begin()), std::make_move_iterator(added.end()));
    m_rowCount += count;
    return true;
}

// Swaps two blocks row by row, so with blocks apart the rows between them stay in place. When they
// overlap the effect is a shift: from 0 to 1 with count 2 turns A B C into B C A.
bool TQRGridEx::MoveRow(const int& from, const int& to, const int& count)
{
    if (!m_rowsExist || m_rowCount < 1 || from < 0 || to < 0 || from + count > m_rowCount || to + count > m_rowCount)
        return false;
    for (int i = 0; i < count; ++i)
        std::swap(m_rows[std::size_t(from + i)], m_rows[std::size_t(to + i)]);
    return true;
}

bool TQRGridEx::GetReady() const
{
    return m_rowsExist && m_rowCursor >= 0 && m_rowCursor < m_rowCount && m_prepared;
}

void TQRGridEx::BeforePrintEx(TQRBand* sender, bool& printBand)
{
    if (BeforePrint)
        BeforePrint(sender, printBand);
}

// ---- preparation

void TQRGridEx::PrepareData()
{
    // A cursor left by a run that was broken off goes away here.
    m_hourglass.reset();
    if (DataSet && DataType == dtDataBase)
        fillFromDataSet();
    // Needs the final rows, so it comes after the filling from the data set.
    shareWidths();
    int widest = 0;
    for (const auto& row : m_rows) {
        if (!row)
            continue;
        row->UpdateMetrics();
        // The pool serves one row at a time, so the widest row sets its size: rows of 3, 7 and 5
        // pieces need 7 pairs.
        widest = std::max(widest, piecesOf(*row));
    }
    DeleteVisible();
    if (widest > 0)
        CreateVisible(widest);
    // Set last, because a fill handler may have moved the cursor through GetQRRow.
    m_rowCursor = 0;
    m_prepared = true;
}

// One row per record from the first record on, whatever record the data set stood on; the data
// set is closed afterwards also when reading it fails.
void TQRGridEx::fillFromDataSet()
{
    TDataSet& data = *DataSet;
    try {
        if (!data.Active())
            data.Open();
        // Discards all rows set up before; the data set decides how many there are.
        FSetRowCount(data.RecordCount());
        if (m_defaultColCount > 0 && m_colsExist && m_rowsExist) {
            for (const auto& row : m_rows) {
                row->SetItemCount(m_defaultColCount);
                for (int i = 0; i < m_defaultColCount && i < row->ItemCount(); ++i) {
                    // Every row gets its own copy of the column settings and the template item, so
                    // a handler can change one row without touching the others.
                    row->Columns[std::size_t(i)]->Assign(*m_columns[std::size_t(i)]);
                    row->Items[std::size_t(i)]->Assign(*m_columns[std::size_t(i)]->Item);
                }
            }
        }
        data.First();
        for (int r = 0; r < int(m_rows.size()); ++r) {
            fillDataSetRow(r, *m_rows[std::size_t(r)]);
            data.Next();
        }
    } catch (...) {
        if (data.Active())
            data.Close();
        throw;
    }
    if (data.Active())
        data.Close();
}

void TQRGridEx::fillDataSetRow(int rowIndex, TQRRowItem& row)
{
    for (int i = 0; i < row.ItemCount(); ++i) {
        TQRItemEx* item = row.Items[std::size_t(i)].get();
        const TQRColumnEx* column = slotAt(row.Columns, i);
        // Only the first piece of an item's first cell takes the field's value.
        TQRInCell* piece = item && item->GetCell(0) ? item->GetCell(0)->GetInCell(0) : nullptr;
        if (!column || !piece)
            continue;
        // Runs before the field is read, so a text the handler puts in the piece is replaced when
        // the field gives one.
        if (OnQRFillDataItem)
            OnQRFillDataItem(this, i, rowIndex, item);
        const TField* field = DataSet->FindField(column->FieldName);
        if (!field)
            continue;
        // A kind that does not apply to the field writes nothing, leaving the piece's text.
        const QString text = fieldValueText(*field, column->Kind, column->DisplayFormat, column->Digits,
                                            column->Precision, column->FloatFormat);
        // For a text column an empty value is a real value and clears the piece; for the other
        // kinds empty means there is nothing to write.
        if (!text.isEmpty() || column->Kind == fkText)
            piece->Text = text;
    }
    if (OnQRFillDataRow)
        OnQRFillDataRow(this, rowIndex, &row);
}

void TQRGridEx::shareWidths()
{
    const int width = Width();
    for (const auto& row : m_rows) {
        if (!row)
            continue;
        // Item widths come first, since the pieces of each cell then share the width of their
        // item.
        shareOut(row->Items, width, row->EqualWidths);
        for (const auto& item : row->Items)
            if (item)
                for (const auto& cell : item->Cells)
                    if (cell)
                        shareOut(cell->Pieces, item->Width, cell->EqualSplit);
    }
}

// ---- the pool

void TQRGridEx::CreateVisible(const int& count)
{
    DeleteVisible();
    m_poolSize = count;
    if (count <= 0)
        return;
    for (int i = 0; i < count; ++i) {
        // Held by pointer so that its address stays the same while the vector grows; the pair and
        // both Tags keep that address.
        m_records.push_back(std::make_unique<TQRIdentifyCell>());
        TQRIdentifyCell* record = m_records.back().get();
        record->Reset();
        auto* frame = new TQRBorders(this);
        frame->Enabled = false;
        frame->Top = -1;
        frame->Height = 20;
        frame->Tag = reinterpret_cast<std::intptr_t>(record);
        auto* memo = new TQRMemoEx(this);
        memo->Font = Font;
        memo->Lines.clear();
        memo->Enabled = false;
        memo->AutoStretch = false;
        memo->AutoSize = false;
        memo->WordWrap = true;
        memo->Tabulator = 0;
        memo->DebugRect = DebugOut;
        memo->Top = 1;
        memo->Height = 15;
        memo->Tag = reinterpret_cast<std::intptr_t>(record);
        m_pool.push_back(PoolPair{frame, memo, record});
    }
    // The links are set in a second pass, when the following record exists.
    for (std::size_t i = 0; i < m_records.size(); ++i) {
        m_records[i]->Prev = i > 0 ? m_records[i - 1].get() : nullptr;
        m_records[i]->Next = i + 1 < m_records.size() ? m_records[i + 1].get() : nullptr;
    }
    m_poolExists = true;
}

// Puts every pair back to its starting state, so nothing of the row printed before shows through
// in the next one.
void TQRGridEx::EnabledVisible(const bool& visible)
{
    if (m_poolSize <= 0 || !m_poolExists)
        return;
    for (const PoolPair& pair : m_pool) {
        pair.record->Reset();
        pair.frame->Top = -1;
        pair.frame->Height = 20;
        pair.frame->Enabled = Frame && visible;
        pair.frame->Frame.DrawTop = pair.frame->Frame.DrawBottom = true;
        pair.frame->Frame.DrawLeft = pair.frame->Frame.DrawRight = true;
        pair.memo->Enabled = visible;
        pair.memo->Top = 2;
        pair.memo->Height = 15;
    }
}

void TQRGridEx::DeleteVisible()
{
    if (m_poolSize <= 0 || !m_poolExists)
        return;
    for (const PoolPair& pair : m_pool) {
        delete pair.memo;
        delete pair.frame;
    }
    m_pool.clear();
    m_records.clear();
    m_poolSize = 0;
    m_poolExists = false;
}

const TQRGridEx::PoolPair* TQRGridEx::pair(int index) const
{
    // Null for -1 as well, which is how SetWidth and SetHeight learn that a pair is the first.
    return index >= 0 && index < int(m_pool.size()) ? &m_pool[std::size_t(index)] : nullptr;
}

// ---- printing

void TQRGridEx::NeedDataEx(TQRSubDetail* sender, bool& moreData)
{
    if (!m_rowsExist) {
        moreData = false;
        return;
    }
    moreData = m_rowCursor >= 0 && m_rowCursor < m_rowCount;
    // One hourglass for the whole run, not one per row.
    if (moreData && !m_hourglass)
        m_hourglass = std::make_unique<HourglassCursor>();
    else if (!moreData)
        m_hourglass.reset();
    // All pairs go off first; a row with fewer pieces than the last one then leaves its spare
    // pairs unprinted.
    EnabledVisible(false);
    if (!moreData) {
        // Back to the first row, so that the next run of the report starts over.
        m_rowCursor = 0;
    } else {
        m_poolIndex = 0;
        if (TQRRowItem* row = RowAt(m_rowCursor))
            layOutRow(*row);
        // Has to follow the layout, as the band's height is known only when all items are placed.
        stretchToBand();
        // Stepped before OnNeedData, so a handler sees the cursor on the row after the one just
        // laid out. The handler can also change moreData.
        ++m_rowCursor;
    }
    if (OnNeedData)
        OnNeedData(sender, moreData);
}

void TQRGridEx::layOutRow(TQRRowItem& row)
{
    m_runningHeight = 0;
    // Starts from nothing and grows to the tallest item, so a low row does not inherit the height
    // of the one before.
    Height = 0;
    // Runs before the layout, so changes the handler makes to the row's texts are measured and
    // printed in this pass.
    if (OnQRFillDataRow)
        OnQRFillDataRow(this, m_rowCursor, &row);
    for (int i = 0; i < row.ItemCount(); ++i) {
        TQRItemEx* item = row.Items[std::size_t(i)].get();
        if (!item)
            continue;
        m_itemIndex = i;
        if (OnQRFillDataItem)
            OnQRFillDataItem(this, i, m_rowCursor, item);
        if (item->CellCount() > 1)
            layOutStacked(i, *item);
        else
            layOutSingle(i, *item);
    }
    // Waits until all items are placed, because the tallest cell of a group may stand in any of
    // them.
    if (row.MaxGroup >= 0)
        alignGroups(row);
}

void TQRGridEx::dressPair(const PoolPair& pair, const TQRInCell& piece)
{
    TQRMemoEx& memo = *pair.memo;
    // Each line feed in the piece's text starts a new memo line.
    memo.Lines = piece.Text.split(QLatin1Char('\n'));
    memo.Alignment = piece.Alignment;
    memo.Color = piece.Color;
    memo.Font = piece.Font;
    memo.FontColor = piece.FontColor;
    memo.WordWrap = piece.WordWrap;
    memo.TextOrient = piece.TextOrient;
    memo.Tabulator = piece.Tabulator;
    memo.TextDecode = piece.TextDecode;
    TQRBorders& frame = *pair.frame;
    frame.Color = piece.Color;
    frame.Frame.DrawTop = piece.DrawTop;
    frame.Frame.DrawRight = piece.DrawRight;
    frame.Frame.DrawBottom = piece.DrawBottom;
    frame.Frame.DrawLeft = piece.DrawLeft;
}

void TQRGridEx::layOutStacked(int itemIndex, TQRItemEx& item)
{
    // Measured afresh for every item, since items stand side by side and the band takes the
    // tallest of them.
    m_runningHeight = 0;
    for (int c = 0; c < item.CellCount(); ++c) {
        const TQRCellEx* cell = item.GetCell(c);
        if (!cell)
            continue;
        int tallest = 0;
        for (int p = 0; p < cell->PieceCount(); ++p) {
            const PoolPair* used = pair(m_poolIndex);
            // The pool was sized in PrepareData; a piece beyond it is left out of the print.
            if (!used) {
                ++m_poolIndex;
                continue;
            }
            const TQRInCell* piece = cell->GetInCell(p);
            if (!piece)
                continue;
            TQRIdentifyCell& record = *used->record;
            record.Row = m_rowCursor;
            record.Item = itemIndex;
            record.Cell = c;
            record.Piece = p;
            record.Group = item.Group;
            record.LeftMargin = item.LeftMargin;
            record.TopMargin = item.TopMargin;
            record.Width = piece->Width;
            record.ItemWidth = item.Width;
            // HPos is the place among the pieces of the cell, VPos the place among the stacked
            // cells; the placement and stretching go by these two.
            record.HPos = placeAmong(p, cell->PieceCount());
            record.VPos = placeAmong(c, item.CellCount());
            used->memo->Enabled = true;
            dressPair(*used, *piece);
            // The width has to be set before the memo is prepared, because wrapped text gets its
            // height from it.
            SetWidth(m_poolIndex - 1, m_poolIndex, &record);
            used->memo->Prepare();
            const int textHeight = used->memo->BlockExtent();
            used->memo->Height = textHeight;
            // With a text 14 high and a top margin of 2 the record gets 19, and SetHeight makes
            // the frame 21 and the memo 17 high.
            record.Height = textHeight + 5;
            SetHeight(m_poolIndex - 1, m_poolIndex, &record);
            tallest = std::max(tallest, textHeight);
            ++m_poolIndex;
        }
        // The pieces of a cell share one height: its tallest text.
        const PoolPair* last = pair(m_poolIndex - 1);
        if (last && last->record->HPos != 0) {
            // Walks back to the cell's first piece, the one with HPos 1. The shared height also
            // matters to the cell below, whose top SetHeight takes from the last piece here.
            for (int k = m_poolIndex - 1; k >= 0; --k) {
                pair(k)->frame->Height = tallest + 5;
                if (pair(k)->record->HPos == 1)
                    break;
            }
        }
        m_runningHeight += tallest + 4;
    }
    Height = std::max(Height, m_runningHeight);
}

void TQRGridEx::layOutSingle(int itemIndex, TQRItemEx& item)
{
    const PoolPair* used = pair(m_poolIndex);
    if (!used)
        return;
    used->memo->Enabled = true;
    // An item with a single cell shows only that cell's first piece.
    const TQRInCell* piece = item.GetCell(0) ? item.GetCell(0)->GetInCell(0) : nullptr;
    if (piece) {
        TQRIdentifyCell& record = *used->record;
        record.Row = m_rowCursor;
        record.Item = itemIndex;
        // -1 for cell and piece marks an unstacked item; SetHeight and alignGroups tell it from
        // stacked cells by that.
        record.Cell = -1;
        record.Piece = -1;
        record.Group = item.Group;
        record.LeftMargin = item.LeftMargin;
        record.TopMargin = item.TopMargin;
        record.Width = record.ItemWidth = item.Width;
        record.VPos = record.HPos = 0;
        dressPair(*used, *piece);
        SetWidth(m_poolIndex - 1, m_poolIndex, &record);
        used->memo->Prepare();
        m_runningHeight = used->memo->BlockExtent();
        used->memo->Height = m_runningHeight + 1;
        // EnabledVisible has put the top back to 2 for this row, so margins do not add up from row
        // to row.
        used->memo->Top += item.TopMargin;
        // A text 14 high with a top margin of 3 needs a band of 21.
        m_runningHeight += item.TopMargin + 4;
        Height = std::max(Height, m_runningHeight);
    } else {
        // A missing piece prints as an empty cell, not as what the pair showed on an earlier row.
        dressPair(*used, TQRInCell(this));
    }
    ++m_poolIndex;
}

// Stacked cells of one group line up: every level takes the height of its tallest cell.
void TQRGridEx::alignGroups(const TQRRowItem& row)
{
    // Levels go from the top down, because the top of each cell follows from the height just given
    // to the one above it.
    for (int level = 0; level < row.MaxPieces; ++level) {
        for (int group = 0; group <= row.MaxGroup; ++group) {
            auto takesPart = [&](const TQRIdentifyCell& record) {
                // An item with fewer cells than the row has levels joins the last level with its
                // last cell: with four levels, the second of two cells takes part in level 1 and
                // again in level 3.
                return record.Group == group
                    && (record.Cell == level || (record.VPos == 3 && level == row.MaxPieces - 1));
            };
            m_alignedHeight = 0;
            for (int p = 0; p < m_poolIndex; ++p)
                if (takesPart(*pair(p)->record))
                    m_alignedHeight = std::max(m_alignedHeight, pair(p)->memo->Height + 5);
            for (int p = 0; p < m_poolIndex; ++p) {
                if (!takesPart(*pair(p)->record))
                    continue;
                pair(p)->record->Height = m_alignedHeight;
                // Sets the top as well, from the pair before, so the pairs have to be visited in
                // pool order.
                SetHeight(p - 1, p, pair(p)->record);
            }
        }
    }
    for (int p = 0; p < m_poolIndex; ++p)
        if (pair(p)->record->Piece < 1)
            Height = std::max(Height, pair(p)->frame->Top + pair(p)->frame->Height - 2);
}

// Single cells and the last stacked cells reach down to the band's bottom.
void TQRGridEx::stretchToBand()
{
    // The layout of stacked cells may count past the pool when pieces were left out, so the pool's
    // size limits the loop too.
    for (int p = 0; p < m_poolIndex && p < m_poolSize; ++p) {
        const PoolPair& used = *pair(p);
        const TQRIdentifyCell& record = *used.record;
        used.frame->Enabled = true;
        if (record.VPos == 0) {
            // An unstacked cell takes the whole band: with a height of 40 and a top margin of 2
            // the frame is 41 and the memo 34 high.
            used.frame->Height = Height + 1;
            used.memo->Height = Height - record.TopMargin - 4;
        } else if (record.VPos == 3) {
            // The last stacked cell keeps its top and takes all that is left below it.
            used.frame->Height = Height - used.frame->Top;
            used.memo->Height = Height - used.memo->Top - record.TopMargin - 4;
        }
    }
}

void TQRGridEx::SetWidth(const int& prev, const int& cur, const TQRIdentifyCell* record)
{
    const PoolPair* current = pair(cur);
    if (!record || !current)
        return;
    int left = 0;
    if (const PoolPair* before = pair(prev)) {
        const TQRIdentifyCell& previous = *before->record;
        if (previous.Item + 1 == record->Item || previous.Piece + 1 == record->Piece) {
            // The next item or piece starts on the right edge of the one before and overlaps it by
            // one, so both share a line: a frame 41 wide at 0 puts the next one at 40.
            left = before->frame->Left + before->frame->Width - 1;
        } else if (previous.HPos == 0) {
            // A new stacked cell goes under the one before, and a cell of one piece gives its left
            // edge directly.
            left = before->frame->Left;
        } else {
            // The cell above has several pieces, so its left edge is that of its first piece.
            for (int k = prev; k >= 0; --k) {
                if (pair(k)->record->HPos == 1) {
                    left = pair(k)->frame->Left;
                    break;
                }
            }
        }
    }
    current->frame->Width = record->Width + 1;
    current->frame->Left = left;
    // The text stands 3 inside the frame, plus the left margin: width 40 with margin 5 leaves a
    // memo 29 wide, 8 from the frame's left.
    current->memo->Width = record->Width - record->LeftMargin - 6;
    current->memo->Left = left + record->LeftMargin + 3;
}

void TQRGridEx::SetHeight(const int& prev, const int& cur, const TQRIdentifyCell* record)
{
    const PoolPair* current = pair(cur);
    if (!record || !current)
        return;
    // The start for the first cell of an item; the frame then begins at -1.
    int top = 1;
    if (const PoolPair* before = pair(prev)) {
        const TQRIdentifyCell& previous = *before->record;
        if ((previous.Cell >= 0 || previous.VPos == 3) && record->VPos != 1) {
            // The first piece of a cell goes under the frame above: one at -1 with height 19 puts
            // the new frame at 18. A further piece takes the same top as the piece to its left.
            if (record->Piece == 0 && previous.Cell >= 0)
                top = before->frame->Top + before->frame->Height + 2;
            else
                top = before->frame->Top + 2;
        }
    }
    current->frame->Height = record->Height + record->TopMargin;
    current->frame->Top = top - 2;
    current->memo->Height = record->Height + record->TopMargin - 4;
    current->memo->Top = top + record->TopMargin;
}
