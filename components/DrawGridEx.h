#pragma once

#include "components/FieldText.h"
#include "platform/gui/DrawGrid.h"
#include "platform/report/QRPrintable.h"

#include <QColor>
#include <QFont>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <vector>

class ImageList;
class TDataSet;
class TDrawGridEx;
class TField;

// How a column sorts: the even kinds ascending, each odd one its partner's reverse.
enum TSortTyp : int {
    cstTextUp,
    cstTextDown,
    cstTagUp,
    cstTagDown,
    cstTextTagUp,
    cstTextTagDown,
    cstTagTextUp,
    cstTagTextDown,
    cstDoubleUp,
    cstDoubleDown,
    cstNone
};

// Who fills the grid: the grid itself from its data set, or the window cell by cell.
enum TDataTypeEx : int { dtDataBaseEx, dtCustomEx };

// How a search text is matched by position: at the start of the cell text or anywhere in it.
enum TPosFind : int { pfBegin, pfAnywhere };

// A font with its colour, as the cells and the title rows take it.
struct TFont {
    QFont Font;
    QColor FontColor = colours::windowText;
};

// One cell of a TDrawGridEx: what it shows and how, and the caller's key and record for its row.
class TCell {
public:
    TCell() = default;
    explicit TCell(TDrawGridEx* grid);

    QString Text;
    QFont Font;
    QColor FontColor = colours::windowText;
    quint32 Format = DT_EXTERNALLEADING | DT_NOPREFIX | DT_END_ELLIPSIS;
    QColor Color = colours::window;
    bool NumbersOnly = false;
    int ImageIndex = -1;
    bool TextDecode = false;
    unsigned char ColSpan = 1; // 1 plain, 0 covered by a merge, 2..5 last cell of a merge over so many
    unsigned char RowSpan = 1;
    void* Data = nullptr; // the caller's record; never read or freed here
    TDrawGridEx* Grid = nullptr;
    int Tag = -1;

    void InitFromGrid(TDrawGridEx* grid);
    // These change the cell and repaint it where it stands.
    void FSetText(const QString& text);
    void FSetWordWrap(bool wrap);
    void FSetAlignment(TAlignment alignment);
    bool FGetWordWrap() const;
    TAlignment FGetAlignment() const;
    void Invalidate();
    // Takes font, format, colour, image and the numbers-only flag of the template; null changes nothing.
    void AssignStyle(const TCell* Template);
};

// The binding of a column to a field of the grid's data set.
struct TPropertyDB {
    QString Suffix;
    QString Prefix;
    QString TagField;
    QString DataField;
    QString DateFormat = QStringLiteral("-1");
    int Digits = -1;
    int Precision = -1;
    TFloatFormat FloatFormat = ffNumber;
    unsigned char Kind = fkText;
};

// One column of a TDrawGridEx: its sort kind, its binding and the style its bound cells take.
class TGridColumn {
public:
    explicit TGridColumn(TDrawGridEx* grid);

    TSortTyp SortTyp = cstTextUp;
    std::unique_ptr<TPropertyDB> Binding;
    std::unique_ptr<TCell> Template;
};

// The data grid of the list windows: one TCell per cell, painted by the grid itself (titles framed
// and merged, images, wrapped or marked-up text, rows grown to their text), sorted in the Polish
// order by title clicks, searched by text and tag, and filled by the window or from a data set.
// A window sets the properties in its buildUi (the counts first) and then calls Loaded.
class TDrawGridEx : public DrawGrid {
    Q_OBJECT
public:
    explicit TDrawGridEx(QWidget* parent = nullptr);
    ~TDrawGridEx() override;

    void Loaded();

    // Cells and columns; null outside the grid.
    TCell* FGetCell(int ACol, int ARow);
    std::unique_ptr<TCell> FSetCell(int ACol, int ARow, std::unique_ptr<TCell> Cell);
    TGridColumn* FGetColumn(int Index) const;
    std::unique_ptr<TGridColumn> FSetColumn(int Index, std::unique_ptr<TGridColumn> Column);
    bool FGetCanUse() const;
    void InvalidateSelEx();
    void InvalidateFixedEx();

    // Structure: each count rebuilds every cell (texts, tags and data are gone).
    int ColCount() const { return m_colCount; }
    void FSetColCount(int count);
    int RowCount() const { return m_rowCount; }
    void FSetRowCount(int count);
    int FixedCols() const { return m_fixedCols; }
    void FSetFixedCols(int count);
    int FixedRows() const { return m_fixedRows; }
    void FSetFixedRows(int count);
    void SetCount(const int& columns, const int& rows);
    void AddRow();
    bool DelRow(const int& row);
    void AddCol(const QString& title);
    bool DelCol(const int& column);

    // Whole columns and rows of texts, titles included.
    QStringList FGetCols(int column) const;
    void FSetCols(int column, const QStringList& texts);
    QStringList FGetRows(int row) const;
    void FSetRows(int row, const QStringList& texts);
    void SetColAlignment(const int& column, const TAlignment& alignment);
    void SetColFont(const int& column, const TFont& font);
    void SetRowFont(const int& row, const TFont& font);
    void SetColColor(const int& column, const QColor& colour);
    void SetRowColor(const int& row, const QColor& colour);
    void FResetRows(const bool& allRows);

    // Title merges (with CustomTitle on): the last cell of the range is the master.
    void ScalRow(const int& column, const int& firstRow, const int& lastRow);
    void ScalCol(const int& row, const int& firstColumn, const int& lastColumn);

    // No painting and no input between the two; a second Hold while held changes nothing.
    void Hold();
    void Set();

    // Searches over the data rows from fromRow on.
    bool FindValue(const int& column, const QString& text, const bool& normalise, const bool& byPosition,
                   const TPosFind& position, const int& fromRow, const bool& select);
    bool Find2Value(const int& column1, const int& column2, const QString& text1, const QString& text2,
                    const bool& normalise1, const bool& byPosition1, const bool& normalise2, const bool& byPosition2,
                    const TPosFind& position1, const TPosFind& position2, const int& fromRow, const bool& select);
    QStringList FFindKey(const int& column, const QString& text, const bool& normalise, const bool& byPosition,
                         const TPosFind& position, const int& fromRow);
    int FindTag(const int& column, const int& tag);
    void FSetRowPos();

    // Sorting (kind -2: the column's own kind; titleRow below 0: the last title row).
    void SortCol(const int& column, int kind, int titleRow);
    bool ColSort() const { return m_colSort; }
    void FSetColSort(bool on);
    TSortTyp ColSortTyp() const { return m_colSortTyp; }
    void FSetColSortTyp(TSortTyp kind);
    int LastColSort() const { return m_lastColSort; }

    // Data-set fill.
    TDataSet* DataSet() const { return m_dataSet; }
    void FSetDataSet(TDataSet* Value);
    void PrepareData();

    // Properties with setters.
    const TFont& DefaultFixedFont() const { return m_fixedFont; }
    void FSetFixedFont(const TFont& Value);
    QColor FixedColor() const { return m_fixedColor; }
    void FSetFixedColor(const QColor& Value);
    QColor SelectedColor() const { return m_selectedColor; }
    void FSetSelectedColor(const QColor& Value);
    bool AutoNumberRow() const { return m_autoNumberRow; }
    void FSetAutoNumber(bool Value);
    bool WordWrap() const { return m_wordWrap; }
    void FSetWordWrap(bool Value);
    int WrapLine() const { return m_wrapLine; }
    void FSetWrapLine(int Value);
    bool HintValue() const { return m_hintValue; }
    void FSetHintValue(bool Value);
    bool CustomTitle() const { return m_customTitle; }
    void FSetCustomTitle(bool Value);
    ImageList* Images() const { return m_imageList; }
    void FSetImageList(ImageList* Value);
    bool ColSortIcon() const { return m_colSortIcon; }
    void FSetColSortIcon(bool Value);
    int ColIconUp() const { return m_colIconUp; }
    void FSetColIconUp(int Value);
    int ColIconDown() const { return m_colIconDown; }
    void FSetColIconDown(int Value);

    // Plain values.
    TAlignment CellAlignment = taLeftJustify;
    bool NumbersOnly = false;
    bool DefaultDrawing = true;
    TDataTypeEx DataType = dtCustomEx;
    bool TextDecode = false;

    // Events, called after the grid's own handling; OnSelectCell replaces the grid's own answer.
    std::function<void(QObject* Sender, int ACol, int ARow, const QRect& Rect, GridDrawState State)> OnDrawCell;
    std::function<void(QObject* Sender, int ACol, int ARow, const QString& Value)> OnSetEditText;
    std::function<void(QObject* Sender, int ACol, int ARow, QString& Value)> OnGetEditText;
    std::function<void(QObject* Sender, QChar& Key)> OnKeyPress;
    std::function<void(QObject* Sender, Qt::KeyboardModifiers Shift, int X, int Y)> OnMouseMove;
    std::function<void(QObject* Sender, Qt::MouseButton Button, Qt::KeyboardModifiers Shift, int X, int Y)> OnMouseDown;
    std::function<void(QObject* Sender)> OnDblClick;
    std::function<void(QObject* Sender, int ACol, int ARow, bool& CanSelect)> OnSelectCell;
    std::function<void(QObject* Sender, const int& ARow)> OnFillDataRow;
    std::function<void(QObject* Sender, const int& ACol, const int& ARow, TCell* Cell, TField* DataDB)> OnFillDataCell;
    std::function<void(QObject* Sender, const int& AColIndex, const TSortTyp& ASortTyp)> OnSortColumnClickEx;

    // Repaints the cell where it stands (TCell's setters).
    void InvalidateCellObject(const TCell* cell);

protected:
    void drawCell(GridCanvas& canvas, int col, int row, const QRect& rect, GridDrawState state) override;
    bool selectCell(int col, int row) override;
    bool canEditCell(int col, int row) override;
    QString getEditText(int col, int row) override;
    void setEditText(int col, int row, const QString& value) override;
    QString filterEditText(int col, int row, const QString& kept, const QString& inserted) override;
    void keyPress(QChar& key) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

    void DrawCellEx(GridCanvas& canvas, int ACol, int ARow, const QRect& Rect, GridDrawState State);
    bool SelectCellEx(int ACol, int ARow);
    QString GetEditTextEx(int ACol, int ARow);
    void SetEditTextEx(int ACol, int ARow, const QString& Value);
    void KeyPressEx(QChar& Key);
    void MouseMoveEx(Qt::KeyboardModifiers Shift, int X, int Y);
    void MouseDownEx(Qt::MouseButton Button, Qt::KeyboardModifiers Shift, int X, int Y);
    void DblClickEx();
    void FSortCol(const int& column, const int& kind);

    void FInitializeCellArray();
    void FDestroyCellArray();
    void FInitializeColumnArray();
    void FDestroyColumnArray();

private:
    // A row's data cells come into being when first fetched or changed; until then each reads as
    // the row's prototype, the cell the grid made the row with.
    struct Row {
        std::shared_ptr<const TCell> prototype;
        std::vector<std::unique_ptr<TCell>> cells;
    };
    friend class TCell;

    // The structure is the grid's: the base's own setters stay out of reach.
    using DrawGrid::setColCount;
    using DrawGrid::setFixedCols;
    using DrawGrid::setFixedRows;
    using DrawGrid::setRowCount;

    bool canRepaint() const;
    void repaintGrid();
    bool isTitle(int col, int row) const;
    TCell* cellAt(int col, int row) const;
    void makeTitleCell(TCell& cell) const;
    Row newRow();
    const TCell& peek(int col, int row) const;
    void prefetchCell(int col, int row) const;
    void setBaseRows(int count);
    void rebuildCells();
    void numberRows(int fromRow);
    void moveToFirstDataCell();
    bool paintMergedMaster(GridCanvas& canvas, int col, int row, int depth);
    void paintCell(GridCanvas& canvas, int col, int row, QRect rect, bool selected);
    int drawMarkedUpText(GridCanvas& canvas, const QRect& rect, const QString& text);
    void growRow(int col, int row, int lineHeight, int textHeight);
    QRect mergedRect(const TCell& cell, int col, int row, QRect rect, bool& framed) const;
    void restoreSortedTitleImage(int titleRow);
    void setTitleSortIcon(int column, int titleRow);
    bool matches(const QString& cellText, const QString& wanted, bool normalise, bool byPosition,
                 TPosFind position) const;
    // The end of a search: the found row becomes current when select asks; true when one was found.
    bool selectFound(int found, bool select);
    void fillRowFromRecord(int row);
    bool changeColumn(int column, const std::function<void(TCell&)>& change);
    bool changeRow(int row, const std::function<void(TCell&)>& change);
    int titleClickRow(int y) const;

    TDataSet* m_dataSet = nullptr;
    bool m_loaded = false;
    bool m_cellsReady = false;
    bool m_held = false;
    bool m_busy = false;
    bool m_savedDrawing = true;
    bool m_colSortIcon = false;
    int m_colIconUp = -1;
    int m_colIconDown = -1;
    int m_savedTitleImage = -1;
    mutable std::vector<Row> m_cells;
    std::shared_ptr<const TCell> m_prototype;
    std::vector<std::unique_ptr<TGridColumn>> m_columns;
    std::vector<QString> m_numbers;
    ImageList* m_imageList = nullptr;
    TFont m_fixedFont;
    int m_colCount = 5;
    int m_rowCount = 5;
    int m_fixedRows = 0;
    int m_fixedCols = 0;
    int m_wrapLine = 5;
    bool m_wordWrap = true;
    QColor m_fixedColor = colours::moneyGreen;
    bool m_autoNumberRow = true;
    QColor m_selectedColor = colours::skyBlue;
    bool m_hintValue = true;
    bool m_customTitle = false;
    bool m_colSort = false;
    bool m_titleClick = false;
    int m_sortedCol = -1;
    int m_lastColSort = -1;
    TSortTyp m_colSortTyp = cstTextUp;
    int m_lastRow = 0;
    int m_lastCol = 0;
};

// The width a column needs so that no word of its titles is cut off.
int TitleWidth(TDrawGridEx* grid, int col);
// Sets the column widths, each widened to what its titles need; the first column, which holds the
// names, gives up what the others gain, down to its own titles' need.
void SetColWidthsFittingTitles(TDrawGridEx* grid, const QList<int>& widths);
