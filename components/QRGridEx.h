#pragma once

#include "components/FieldText.h"
#include "components/QRMemoEx.h"
#include "platform/report/QRBand.h"

#include <QFont>
#include <QString>

#include <functional>
#include <memory>
#include <set>
#include <vector>

class HourglassCursor;
class TDataSet;
class TQRBorders;
class TQRGridEx;
class TQRMakeWord;
class TQRRowItem;
// Screen grids the band copies (QRGridExCopy.cpp).
class DrawGrid;
class TCell;
class TDrawGridEx;
class TDrawGridPro;
class TStringGrid;
struct TSmallCell;
namespace PDrawGridPro {
class TCellEx;
}

enum TQRDataType : int { dtDataBase, dtCustom };
enum TGridCopyOptionEx : int {
    copText,
    copFont,
    copFontStyle,
    copFontSize,
    copAlignment,
    copColor,
    copWordWrap,
    copTextDecode
};
using TGridCopyOptionsEx = std::set<TGridCopyOptionEx>;

// One text piece of a table cell: the unit that carries text, font, colours, alignment and
// frame lines. Width is in layout pixels.
class TQRInCell {
public:
    explicit TQRInCell(TQRGridEx* grid);

    TQRGridEx* Grid = nullptr;
    int Width = 20;
    QString Text;
    QFont Font;
    QColor FontColor = Qt::black;
    TAlignment Alignment = taLeftJustify;
    QColor Color = Qt::white;
    bool WordWrap = true;
    TTextOrient TextOrient = POZIOM;
    int Tabulator = 0;
    bool TextDecode = true;
    bool DrawTop = true;
    bool DrawRight = true;
    bool DrawBottom = true;
    bool DrawLeft = true;

    // Back to the values of a new piece; the font keeps its face and turns black.
    void Reset();
    // Everything but Grid and Width.
    void Assign(const TQRInCell& other);

    // ---- copies from screen grids (QRGridExCopy.cpp)
    // Text and, as the band's CopyOptions allow, the look of one cell of a screen grid.
    void CopyFromCell(const TCell* cell);
    void CopyFromCellEx(const PDrawGridPro::TCellEx* cell);
};

// A cell stacked in an item: text pieces side by side.
class TQRCellEx {
public:
    explicit TQRCellEx(TQRGridEx* grid, bool equalSplit = false);

    TQRGridEx* Grid = nullptr;
    std::vector<std::unique_ptr<TQRInCell>> Pieces;
    // Every piece gets the same width when the band prepares.
    bool EqualSplit = false;

    int PieceCount() const { return int(Pieces.size()); }
    void SetInCellCount(int count);
    TQRInCell* GetInCell(int index) const;
    void Assign(const TQRCellEx& other);
};

// One printed column of a row: cells stacked from top to bottom.
class TQRItemEx {
public:
    TQRItemEx(TQRGridEx* grid, TQRRowItem* row);

    TQRGridEx* Grid = nullptr;
    TQRRowItem* Row = nullptr;
    std::vector<std::unique_ptr<TQRCellEx>> Cells;
    int Width = 10;
    // Added to the fixed gap of 3 pixels between the frame's left edge and the text.
    int LeftMargin = 0;
    int TopMargin = 0;
    // Items of a row with the same Group of 0 or more line their stacked cells up; -1 takes no part.
    int Group = -1;

    int CellCount() const { return int(Cells.size()); }
    void SetCellCount(const int& count);
    TQRCellEx* GetCell(const int& index) const;
    // Cells, Width and margins; not Group.
    void Assign(const TQRItemEx& other);
};

// The template of one column in data-set mode: the item to copy and the field to show.
class TQRColumnEx {
public:
    explicit TQRColumnEx(TQRGridEx* grid);

    std::unique_ptr<TQRItemEx> Item;
    QString FieldName;
    // The date and time kinds write their value only when this is not "-1".
    QString DisplayFormat = QStringLiteral("-1");
    int Digits = -1;
    int Precision = -1;
    TFloatFormat FloatFormat = ffNumber;
    // 0 date and time, 1 date, 2 time, 3 number, 4 text.
    int Kind = fkText;

    void Assign(const TQRColumnEx& other);
};

// One row of the table: items side by side, with the column templates of data-set mode.
class TQRRowItem {
public:
    explicit TQRRowItem(TQRGridEx* grid);

    std::vector<std::unique_ptr<TQRItemEx>> Items;
    std::vector<std::unique_ptr<TQRColumnEx>> Columns;
    TQRGridEx* Grid = nullptr;
    // Before printing: the most text pieces one item holds, and the highest Group of 0 or more.
    int MaxPieces = 0;
    int MaxGroup = -1;
    // Every item gets the same width, and new cells of its items split their pieces equally.
    bool EqualWidths = false;

    int ItemCount() const { return int(Items.size()); }
    void SetItemCount(const int& count);
    // The range may not reach the last item.
    bool DeleteItems(const int& first, const int& count);
    void UpdateMetrics();
};

// Where a pool pair stands in the row being printed; its frame and memo share it.
struct TQRIdentifyCell {
    int Row = -1;
    int Item = -1;
    int Cell = -1;  // -1 for an item of one cell
    int Piece = -1; // -1 for an item of one cell
    int Group = -1;
    int LeftMargin = 0;
    int TopMargin = 0;
    int Width = 0;
    int Height = 0; // measured text height + 5
    int ItemWidth = 0;
    // Place of the cell in its item and of the piece in its cell: 0 only one, 1 first, 2 middle, 3 last.
    int VPos = 0;
    int HPos = 0;
    TQRIdentifyCell* Next = nullptr;
    TQRIdentifyCell* Prev = nullptr;

    void Reset();
};

// A sub-detail band that prints a table kept in its own model, one model row per band print:
// rows of items side by side, items of stacked cells, cells of text pieces. Each print lays the
// row out on a pool of frame and memo pairs made once by PrepareData for the widest row.
// Fill the model, call PrepareData, then prepare the report.
class TQRGridEx : public TQRSubDetail {
public:
    explicit TQRGridEx(TQuickRep* report, TQRSubDetail* master = nullptr);
    ~TQRGridEx() override;

    std::function<void(TQRGridEx* sender, int column, int row, TQRItemEx* item)> OnQRFillDataItem;
    std::function<void(TQRGridEx* sender, int row, TQRRowItem* rowItem)> OnQRFillDataRow;
    TQRDataType DataType = dtDataBase;
    // When set, the frames of the cells print.
    bool Frame = true;
    bool DebugOut = false;
    bool TextDecode = false;
    // The font new text pieces take; the report's when the band is made.
    QFont Font;
    // Rows are filled from it in data-set mode; not owned.
    TDataSet* DataSet = nullptr;

    // Creates the row list after the band's properties are set.
    void Loaded();

    int RowCount() const { return m_rowCount; }
    void FSetRowCount(int count);
    int DefaultColCount() const { return m_defaultColCount; }
    void FSetDefaultColCount(int count);
    const TGridCopyOptionsEx& CopyOptions() const { return m_copyOptions; }
    void SetCopyOptions(TGridCopyOptionsEx options);

    void InitializeRowArray();
    void DestroyRowArray();
    void InitializeColArray();
    void DestroyColArray();
    TQRColumnEx* FGetDefaultColumn(int index) const;
    // Takes the column when it is stored; answers false, leaving it with the caller, otherwise.
    bool FSetDefaultColumn(int index, TQRColumnEx* column);

    // Moves the print cursor to the row.
    TQRRowItem* GetQRRow(int index);
    TQRItemEx* GetQRItem(int row, int item) const;
    TQRCellEx* GetQRCell(int row, int item, int cell) const;
    TQRInCell* GetQRInCell(int row, int item, int cell, int piece) const;
    // Each takes the object when it is stored in place of the one there (answering true), and
    // leaves it with the caller otherwise.
    bool SetQRRow(int index, TQRRowItem* row);
    bool SetQRItem(int row, int item, TQRItemEx* value);
    bool SetQRCell(int row, int item, int cell, TQRCellEx* value);
    bool SetQRInCell(int row, int item, int cell, int piece, TQRInCell* value);

    bool AddRow(const int& count);
    // The range may not reach the last row.
    bool DelRow(const int& first, const int& count);
    bool InsertRow(const int& at, const int& count);
    bool MoveRow(const int& from, const int& to, const int& count);

    bool GetReady() const;
    void ResetData() { m_rowCursor = 0; }
    int RowCursor() const { return m_rowCursor; }
    int PoolSize() const { return m_poolSize; }
    // Row index of the model without moving the print cursor; none outside the rows.
    TQRRowItem* RowAt(int index) const;

    // Fills the model from the data set in data-set mode, shares out the widths of items and
    // pieces, and makes the pool for the widest row.
    void PrepareData();
    void NeedDataEx(TQRSubDetail* sender, bool& moreData);
    void BeforePrintEx(TQRBand* sender, bool& printBand);

    void CreateVisible(const int& count);
    void EnabledVisible(const bool& visible);
    void DeleteVisible();
    void SetWidth(const int& prev, const int& cur, const TQRIdentifyCell* record);
    void SetHeight(const int& prev, const int& cur, const TQRIdentifyCell* record);

    TQRMakeWord* WordExporter() const { return m_makeWord.get(); }

    void NeedData(bool& moreData) override { NeedDataEx(this, moreData); }

    // ---- copies from screen grids (QRGridExCopy.cpp)
    // The model becomes a copy of the grid as shown, merged titles included; custom mode after.
    TQRGridEx& operator=(const TStringGrid& grid);
    TQRGridEx& operator=(TDrawGridEx& grid);
    TQRGridEx& operator=(TDrawGridPro& grid);
    // One model row per row band of the tree, one item per column group, one stacked cell per
    // inner row band, one piece per inner column group, widths from the grid's columns.
    void FFillOutGrid(DrawGrid* grid, const int& bandCount, TSmallCell* tree);

protected:
    void DoBeforePrint(bool& printBand) override { BeforePrintEx(this, printBand); }

private:
    struct PoolPair {
        TQRBorders* frame = nullptr;
        TQRMemoEx* memo = nullptr;
        TQRIdentifyCell* record = nullptr;
    };

    bool rowInRange(int row) const;
    std::vector<std::unique_ptr<TQRRowItem>> newRows(int count, int items);
    void fillFromDataSet();
    void fillDataSetRow(int rowIndex, TQRRowItem& row);
    void shareWidths();
    void layOutRow(TQRRowItem& row);
    void layOutStacked(int itemIndex, TQRItemEx& item);
    void layOutSingle(int itemIndex, TQRItemEx& item);
    void alignGroups(const TQRRowItem& row);
    void stretchToBand();
    void dressPair(const PoolPair& pair, const TQRInCell& piece);
    const PoolPair* pair(int index) const;

    int m_rowCount = 5;
    int m_defaultColCount = 0;
    TGridCopyOptionsEx m_copyOptions;
    int m_rowCursor = -1;
    bool m_rowsExist = false;
    bool m_colsExist = false;
    std::vector<std::unique_ptr<TQRColumnEx>> m_columns;
    std::vector<std::unique_ptr<TQRRowItem>> m_rows;
    int m_poolSize = 0;
    bool m_poolExists = false;
    std::vector<PoolPair> m_pool;
    std::vector<std::unique_ptr<TQRIdentifyCell>> m_records;
    // Row layout in progress.
    int m_runningHeight = 0;
    int m_alignedHeight = 0;
    int m_poolIndex = 0;
    int m_itemIndex = -1;
    bool m_prepared = false;
    std::unique_ptr<HourglassCursor> m_hourglass;
    std::unique_ptr<TQRMakeWord> m_makeWord;
};
