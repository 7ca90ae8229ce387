#pragma once

#include "components/DrawGridEx.h"
#include "platform/gui/DrawGrid.h"
#include "platform/report/QRPrintable.h"
#include "platform/system/SortKey.h"

#include <QColor>
#include <QFont>
#include <QRect>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <vector>

class ImageList;
class TDrawGridPro;

// How a column sorts: the even kinds ascending, each odd one its partner's reverse.
enum TSortTypPro : int {
    cstTextUpPro,
    cstTextDownPro,
    cstTagUpPro,
    cstTagDownPro,
    cstTextTagUpPro,
    cstTextTagDownPro,
    cstTagTextUpPro,
    cstTagTextDownPro,
    cstDoubleUpPro,
    cstDoubleDownPro,
    cstNonePro
};

// Where a partial search text must stand: at the start of the cell text, or anywhere in it.
enum TPosFindPro : int { pfBeginPro, pfAnywherePro };

namespace PDrawGridPro {

class TRowColumn;

// One cell: it knows its column and its row, so a change repaints exactly that cell. A cell may
// head a merged area (IsMaster) or be covered by one (Master); a covered cell shows its piece of
// the master's picture and never repaints itself.
class TCellEx {
public:
    // Without a grid: the sentinel the getter hands out for positions outside the grid.
    TCellEx();
    TCellEx(TDrawGridPro* grid, TRowColumn* row, int col);
    TCellEx(const TCellEx&) = delete;
    // Content and style; the position, the merge, Fixed and Value stay.
    TCellEx& operator=(const TCellEx& other);

    int Col = -1;
    bool IsMaster = false;
    bool Fixed = false;
    bool NumberMode = false;
    QString Text;
    QFont Font;
    QColor FontColor = colours::windowText;
    quint32 Format = DT_EXTERNALLEADING | DT_NOPREFIX | DT_END_ELLIPSIS | DT_SINGLELINE;
    int Height = 18;
    double Value = 0.0;
    QColor Color = colours::windowText;
    TCellEx* Master = nullptr;
    QRect CellRect;
    bool NumbersOnly = false;
    int ImageIndex = -1;
    void* Data = nullptr; // the caller's record; never read or freed here
    TDrawGridPro* Grid = nullptr;
    TRowColumn* Row = nullptr;
    std::intptr_t Tag = -1; // windows keep keys and record pointers here

    void FSetText(const QString& text);
    void FSetColor(const QColor& colour);
    void FSetFont(const TFont& font);
    void FSetValue(const double& value);
    void FSetWordWrap(bool wrap);
    void FSetAlignment(TAlignment alignment);
    bool FGetWordWrap() const;
    TAlignment FGetAlignment() const;
    quint32 FGetFormat() const { return Format; }
    void FSetFormat(quint32 format) { Format = format; }
    void FSetFixed(bool fixed);
    void FSetMaster(TCellEx* master);
    void Invalidate();

    // Merges the cells up to column n (row n) into this cell's area; false when n is not past it.
    bool MergeToCol(const int& n);
    bool MergeToRow(const int& n);

    void SetHeight(const int& h);
    void SetRowHeight(const int& h);
    void ResetHeight();

private:
    void takeLook(const QColor& colour, const QFont& font, const QColor& fontColour);
    friend class TRowColumn;
    friend class ::TDrawGridPro;
};

// One row: it owns its cells and knows its place in the grid.
class TRowColumn {
public:
    TRowColumn(TDrawGridPro* grid, int fixedCount, int index, int cellCount);

    int Count() const { return static_cast<int>(Cells.size()); }
    std::vector<std::unique_ptr<TCellEx>> Cells;
    TDrawGridPro* Grid = nullptr;
    TSortTypPro SortKind = cstTextUpPro;
    int KeyCol = -1;
    int FixedCount = -1; // -1 a title row, n the first n cells look like titles
    int Index = 0;
    int GroupCount = 0; // cells covered by an area headed in another row
    bool Active = true;

    TCellEx* Cell(int col) const;
    // Gives the row count cells: the first ones stay, leaving their merges and the title look.
    void Resize(int count);
    bool SetFixedCount(int n);
    // Back to the grid's default height, every cell's bookkeeping emptied.
    void Reset();

private:
    void normalLook(int from, int to);
    void titleLook(int from, int to);
};

// All rows of the grid, with an inactive row without cells for indexes outside it.
class TRowsColumns {
public:
    TRowsColumns();

    int Count() const { return static_cast<int>(Rows.size()); }
    int ActiveCount = 0;
    std::unique_ptr<TRowColumn> Spare;
    std::vector<std::unique_ptr<TRowColumn>> Rows;

    TRowColumn* Row(int index) const;
    void CountActive();
};

// Per column: the sort kind and the number format of cells in number mode.
class TColColumn {
public:
    TColColumn(int count, TSortTypPro defaultKind);

    int LastSortCol = -1; // its title is drawn pressed
    int Count() const { return static_cast<int>(Kinds.size()); }
    TSortTypPro DefaultKind = cstTextUpPro;
    std::vector<TSortTypPro> Kinds;
    std::vector<std::optional<QString>> Formats;

    TSortTypPro GetKind(int index) const;
    void SetKind(int index, TSortTypPro kind);
    void SetDefaultKind(TSortTypPro kind) { DefaultKind = kind; }
    bool IsLastSorted(int index) const { return index >= 0 && index == LastSortCol; }
    QString GetFormat(int index) const;
    void SetFormat(int index, const QString& format);
    void Resize(int count);
    void Remove(int index);
};

} // namespace PDrawGridPro

// The second data grid of the program (employee tasks, corrective actions, nonconformities,
// employees, profiles, the assessments register): rows that keep their cells when the counts
// change, merged areas headed by any cell, number cells in their column's format, searches, and
// sorting that moves whole rows. A window sets the properties in its buildUi (the counts first)
// and then calls Loaded.
class TDrawGridPro : public DrawGrid {
    Q_OBJECT
public:
    using TCellEx = PDrawGridPro::TCellEx;

    explicit TDrawGridPro(QWidget* parent = nullptr);
    ~TDrawGridPro() override;

    void Loaded();

    // Never null: outside the grid the sentinel, whose text says so.
    TCellEx* FGetCellEx(const int ACol, const int ARow);
    void FSeTCellEx(const int ACol, const int ARow, TCellEx* Value);
    bool FGetCanUse() const;

    // While a scope lives, changed cells do not repaint one by one: a grid filled whole repaints
    // once, when the scope ends.
    class FillScope {
    public:
        explicit FillScope(TDrawGridPro* grid);
        ~FillScope();
        FillScope(const FillScope&) = delete;
        FillScope& operator=(const FillScope&) = delete;

    private:
        TDrawGridPro* m_grid = nullptr;
    };
    bool Filling() const { return m_filling > 0; }

    int ColCount() const { return m_colCount; }
    void FSetColCount(int Value);
    int RowCount() const { return m_rowCount; }
    void FSetRowCount(int Value);
    void SetCount(const int& ACols, const int& ARows);
    int FixedCols() const { return m_fixedCols; }
    void FSetFixedCols(int Value);
    int FixedRows() const { return m_fixedRows; }
    void FSetFixedRows(int Value);

    const TFont& DefaultFixedFont() const { return m_fixedFont; }
    void FSetFixedFont(const TFont& Value);
    void SetColFont(const int& ACol, const TFont& Value);
    void SetRowFont(const int& ARow, const TFont& Value);
    QColor Color() const { return m_color; }
    void FSetColor(const QColor& Value);
    QColor FixedColor() const { return m_fixedColor; }
    void FSetFixedColor(const QColor& Value);
    void SetColColor(const int& ACol, const QColor& Value);
    void SetRowColor(const int& ARow, const QColor& Value);
    void SetColAlignment(const int& ACol, const TAlignment& Value);
    QColor SelectedColor() const { return m_selectedColor; }
    void FSetSelectedColor(const QColor& Value);
    bool WordWrap() const { return m_wordWrap; }
    void FSetWordWrap(bool Value);
    int WrapLine() const { return m_wrapLine; }
    void FSetWrapLine(int Value);
    void FResetRows(const bool& All);
    bool HintValue() const { return m_hintValue; }
    void FSetHintValue(bool Value);
    bool CustomTitle() const { return m_customTitle; }
    void FSetCustomTitle(bool Value);

    void InvalidateSelEx();
    void InvalidateCellEx(const int& ARow, const int& ACol);
    void InvalidateFixedEx();

    bool DelRow(const int& ARow);
    bool DelCol(const int& ACol);

    bool FindValue(const int& ACol, const QString& Text, const bool& IgnoreCase, const bool& Partial,
                   const TPosFindPro& Pos, const int& FromRow, const bool& Select);
    QStringList FFindKey(const int& ACol, const QString& Text, const bool& IgnoreCase, const bool& Partial,
                         const TPosFindPro& Pos, const int& FromRow);
    bool Find2Value(const int& ACol1, const int& ACol2, const QString& Text1, const QString& Text2,
                    const bool& IgnoreCase1, const bool& Partial1, const bool& IgnoreCase2, const bool& Partial2,
                    const TPosFindPro& Pos1, const TPosFindPro& Pos2, const int& FromRow, const bool& Select);
    int FindTag(const int& ACol, const std::intptr_t& ATag);
    void FSetRowPos();

    // Sorting (kind -2: the column's stored kind, for the icon only; title row below 0: the last).
    void SortCol(const int& ACol, const int& AKind, const int& ATitleRow);
    TSortTypPro FGetColumn(const int AIndex) const;
    void FSetColumn(const int AIndex, const TSortTypPro& AKind);
    QString FGetColumnFormat(const int AIndex) const;
    void FSetColumnFormat(const int AIndex, const QString& AFormat);
    bool ColSort() const { return m_colSort; }
    void FSetColSort(bool Value);
    int LastColSort() const { return m_lastColSort; }
    TSortTypPro DefColSortTyp() const { return m_defColSortTyp; }
    void FSetDefColSortTyp(TSortTypPro Value);
    ImageList* Images() const { return m_imageList; }
    void FSetImageList(ImageList* Value);
    bool ColSortIcon() const { return m_colSortIcon; }
    void FSetColSortIcon(bool Value);
    int ColIconUp() const { return m_colIconUp; }
    void FSetColIconUp(int Value);
    int ColIconDown() const { return m_colIconDown; }
    void FSetColIconDown(int Value);

    // The merge test of the painting: the given neighbours all belong to the master.
    bool CellConditionCheck(const TCellEx* Right, const TCellEx* Below, const TCellEx* Diagonal,
                            const TCellEx* Master) const;

    // Plain values.
    TAlignment CellAlignment = taLeftJustify;
    bool NumbersOnly = false;
    bool DefaultDrawing = false;
    bool TextDecode = false;

    // Events, called after the grid's own handling; OnSelectCell takes the place of the grid's hook.
    std::function<void(QObject* Sender, int ACol, int ARow, const QRect& Rect, GridDrawState State)> OnDrawCell;
    std::function<void(QObject* Sender, int ACol, int ARow, const QString& Value)> OnSetEditText;
    std::function<void(QObject* Sender, int ACol, int ARow, QString& Value)> OnGetEditText;
    std::function<void(QObject* Sender, QChar& Key)> OnKeyPress;
    std::function<void(QObject* Sender, Qt::KeyboardModifiers Shift, int X, int Y)> OnMouseMove;
    std::function<void(QObject* Sender, Qt::MouseButton Button, Qt::KeyboardModifiers Shift, int X, int Y)> OnMouseDown;
    std::function<void(QObject* Sender)> OnDblClick;
    std::function<void(QObject* Sender, int& Key, Qt::KeyboardModifiers Shift)> OnKeyUp;
    std::function<void(QObject* Sender, Qt::KeyboardModifiers Shift, const QPoint& MousePos, bool& Handled)>
        OnMouseWheelDown;
    std::function<void(QObject* Sender, Qt::KeyboardModifiers Shift, const QPoint& MousePos, bool& Handled)>
        OnMouseWheelUp;
    std::function<void(QObject* Sender, const int& AColIndex, const TSortTypPro& ASortTypPro)> OnSortColumnClickPro;
    std::function<void(QObject* Sender, int ACol, int ARow, bool& CanSelect)> OnSelectCell;
    // The grid's own cell-selection event, asked by its hook.
    std::function<void(QObject* Sender, int ACol, int ARow, bool& CanSelect)> OnSelectCellEx;

    // Used by the cells.
    PDrawGridPro::TCellEx* cellAt(int col, int row) const;
    PDrawGridPro::TRowColumn* rowAt(int row) const;
    void invalidateCellObject(const TCellEx& cell);
    // The cells (columns and rows) a merged area headed by the master covers, found whole.
    QRect mergedArea(const TCellEx& master) const;

protected:
    void drawCell(GridCanvas& canvas, int col, int row, const QRect& rect, GridDrawState state) override;
    bool selectCell(int col, int row) override;
    QString getEditText(int col, int row) override;
    void setEditText(int col, int row, const QString& value) override;
    QString filterEditText(int col, int row, const QString& kept, const QString& inserted) override;
    void keyPress(QChar& key) override;
    bool mouseWheelDown(Qt::KeyboardModifiers modifiers, const QPoint& pos) override;
    bool mouseWheelUp(Qt::KeyboardModifiers modifiers, const QPoint& pos) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

    void DrawCellEx(GridCanvas& canvas, int ACol, int ARow, const QRect& Rect, GridDrawState State);
    int FCellTextDecode(GridCanvas& canvas, const QString& Text, const QRect& TextRect, QRect Start);
    bool SelectCellEx(int ACol, int ARow);
    QString GetEditTextEx(int ACol, int ARow);
    void SetEditTextEx(int ACol, int ARow, const QString& Value);
    void KeyPressEx(QChar& Key);
    void KeyUpEx(int& Key, Qt::KeyboardModifiers Shift);
    void MouseDownEx(Qt::MouseButton Button, Qt::KeyboardModifiers Shift, int X, int Y);
    void MouseMoveEx(Qt::KeyboardModifiers Shift, int X, int Y);
    void DblClickEx();
    bool MouseWheelUpEx(Qt::KeyboardModifiers Shift, const QPoint& MousePos);
    bool MouseWheelDownEx(Qt::KeyboardModifiers Shift, const QPoint& MousePos);
    void FMakeSpecialSelect();
    TCellEx* FCheckSpecialSelect(TCellEx* Cell, int& ARow, int& ACol, bool& Special);
    void FSortCol(const int& ACol, const int& AKind);

    void FInitializeCellArray();
    void FDestroyCellArray();
    void FInitializeColumnArray();
    void FDestroyColumnArray();

private:
    // The structure is the grid's: the base's own setters stay out of reach.
    using DrawGrid::setColCount;
    using DrawGrid::setFixedCols;
    using DrawGrid::setFixedRows;
    using DrawGrid::setRowCount;

    bool enabledSwitch() const;
    void repaintGrid();
    void setBaseRows(int count);
    void resizeRowList();
    void applyFixedRows(int oldFixedRows);
    void applyFixedCols(int oldFixedCols);
    QRect areaRect(const TCellEx& master, const QRect& area) const;
    void paintContent(GridCanvas& canvas, TCellEx& cell, int col, int row, const QRect& paint, GridDrawState state);
    QString numberText(const TCellEx& cell) const;
    QRect markupStart(GridCanvas& canvas, const TCellEx& cell, const QString& text, const QRect& textRect) const;
    void fitRowHeight(GridCanvas& canvas, TCellEx& cell, int col, int row, int textHeight);
    bool matches(const TCellEx& cell, const QString& wanted, bool ignoreCase, bool partial, TPosFindPro pos) const;
    void sortRows(int col, TSortTypPro kind);
    void setSortIcon(int col, int titleRow, int kind);
    void restoreIconTitle();
    void titleClick(int col, int row);

    std::unique_ptr<TCellEx> m_sentinel;
    bool m_loaded = false;
    bool m_cellsReady = false;
    int m_filling = 0;
    bool m_colSortIcon = false;
    int m_colIconUp = -1;
    int m_colIconDown = -1;
    int m_savedTitleImage = -1;
    std::unique_ptr<PDrawGridPro::TRowsColumns> m_rows;
    std::unique_ptr<PDrawGridPro::TColColumn> m_columns;
    ImageList* m_imageList = nullptr;
    TFont m_fixedFont;
    int m_colCount = 5;
    int m_rowCount = 5;
    int m_fixedRows = 0;
    int m_fixedCols = 0;
    int m_wrapLine = 5;
    bool m_wordWrap = true;
    QColor m_fixedColor = colours::moneyGreen;
    QColor m_color = colours::window;
    QColor m_selectedColor = colours::skyBlue;
    bool m_hintValue = true;
    bool m_customTitle = false;
    bool m_colSort = false;
    bool m_titleClick = false;
    int m_iconCol = -1;
    int m_iconRow = -1;
    int m_lastColSort = -1;
    TSortTypPro m_defColSortTyp = cstTextUpPro;
    SortKey m_sortKeys;
};
