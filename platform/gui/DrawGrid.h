#pragma once

#include "platform/gui/GridCanvas.h"

#include <QAbstractScrollArea>
#include <QFlags>
#include <QPointer>
#include <QRect>
#include <QString>
#include <QVector>

#include <exception>

#include <QLineEdit>

// Behaviour switches of a grid, named as the windows name them.
enum GridOption : quint32 {
    goFixedVertLine = 0x1,
    goFixedHorzLine = 0x2,
    goVertLine = 0x4,
    goHorzLine = 0x8,
    goRangeSelect = 0x10,
    goDrawFocusSelected = 0x20,
    goRowSizing = 0x40,
    goColSizing = 0x80,
    goRowMoving = 0x100,
    goColMoving = 0x200,
    goEditing = 0x400,
    goTabs = 0x800,
    goRowSelect = 0x1000,
    goThumbTracking = 0x2000,
};
Q_DECLARE_FLAGS(GridOptions, GridOption)
Q_DECLARE_OPERATORS_FOR_FLAGS(GridOptions)

enum GridDrawStateFlag : quint32 { gdSelected = 0x1, gdFocused = 0x2, gdFixed = 0x4 };
Q_DECLARE_FLAGS(GridDrawState, GridDrawStateFlag)
Q_DECLARE_OPERATORS_FOR_FLAGS(GridDrawState)

// The grid the program's data grids are built on: rows and columns of cells that the derived grid
// paints itself, cell by cell, through drawCell. It keeps the structure (counts, fixed rows and
// columns, column widths, row heights), the current cell and the selection, scrolling by whole rows
// and columns, the in-place editor and the hint; what a cell holds is the derived grid's business.
//
// Cells are painted in rows from the top, left to right, the fixed corner first, then the fixed rows,
// the fixed columns and the data cells; a cell may paint beyond its own rectangle within its area.
class DrawGrid : public QAbstractScrollArea {
    Q_OBJECT
public:
    explicit DrawGrid(QWidget* parent = nullptr);
    ~DrawGrid() override;

    // Structure. A row count at or below the fixed rows lowers the fixed rows to one less
    // (likewise for columns); fixed counts must stay below the counts.
    int colCount() const { return static_cast<int>(m_colWidths.size()); }
    void setColCount(int count);
    int rowCount() const { return static_cast<int>(m_rowHeights.size()); }
    void setRowCount(int count);
    int fixedCols() const { return m_fixedCols; }
    void setFixedCols(int count);
    int fixedRows() const { return m_fixedRows; }
    void setFixedRows(int count);

    // Setting a default size gives it to every column or row.
    int defaultColWidth() const { return m_defaultColWidth; }
    void setDefaultColWidth(int width);
    int defaultRowHeight() const { return m_defaultRowHeight; }
    void setDefaultRowHeight(int height);
    // Sizes of columns and rows outside the grid read as 0 and are not set.
    int colWidth(int col) const;
    void setColWidth(int col, int width);
    int rowHeight(int row) const;
    void setRowHeight(int row, int height);
    int gridLineWidth() const { return m_gridLineWidth; }
    void setGridLineWidth(int width);

    GridOptions options() const { return m_options; }
    void setOptions(GridOptions options);
    QColor color() const { return m_color; }
    void setColor(const QColor& color);
    QColor fixedColor() const { return m_fixedColor; }
    void setFixedColor(const QColor& color);

    // The current cell (always a data cell) and the selection (a rectangle of cells, right and bottom
    // inclusive). Moving the current cell asks selectCell first and brings the cell into view.
    // Setting the selection makes its top-left the anchor and its bottom-right the current cell,
    // without asking selectCell or scrolling; a rectangle leaving the data cells is ignored.
    int col() const { return m_col; }
    int row() const { return m_row; }
    void setCol(int col);
    void setRow(int row);
    bool setCurrentCell(int col, int row);
    QRect selection() const { return m_selection; }
    void setSelection(const QRect& cells);

    // The view: the first visible scrollable row and column and how many of them are fully visible.
    int topRow() const { return m_topRow; }
    void setTopRow(int row);
    int leftCol() const { return m_leftCol; }
    void setLeftCol(int col);
    int visibleRowCount() const;
    int visibleColCount() const;
    // Scrolls the view by whole rows, down for a positive count.
    void scrollRows(int rows);

    // Hit testing and geometry, in the coordinates of the viewport. A cell out of view has an empty
    // rectangle; a point outside the cells gives column and row -1.
    QRect cellRect(int col, int row) const;
    // Where the cell lies, in view or not: a cell scrolled out before the view lies left of (above)
    // the fixed cells, one beyond the view right of (below) it. Empty only outside the grid.
    QRect virtualCellRect(int col, int row) const;
    void mouseToCell(const QPoint& pos, int& col, int& row) const;

    void invalidateCell(int col, int row);
    void invalidateRow(int row);
    void invalidateCol(int col);
    void invalidateGrid();

    // The in-place editor over the current cell (only with goEditing and without goRowSelect);
    // every change typed or pasted into it goes to setEditText.
    bool editorMode() const;
    void setEditorMode(bool on);
    QLineEdit* inplaceEditor() const { return m_editor; }

    // The hint shown when the mouse rests over the grid.
    QString hint() const { return m_hint; }
    void setHint(const QString& hint) { m_hint = hint; }
    bool showHint() const { return m_showHint; }
    void setShowHint(bool show) { m_showHint = show; }

protected:
    // Paints one cell; rect is the cell's own rectangle. The base fills it in the grid's colours.
    virtual void drawCell(GridCanvas& canvas, int col, int row, const QRect& rect, GridDrawState state);
    // Asked before a cell becomes current; false keeps the current cell.
    virtual bool selectCell(int col, int row);
    // Asked before the editor opens on the current cell; false keeps it closed.
    virtual bool canEditCell(int col, int row);
    // The text the editor opens with, and each change typed into it.
    virtual QString getEditText(int col, int row);
    virtual void setEditText(int col, int row, const QString& value);
    // Text pasted or dropped into the editor (and each typed character after keyPress), with the text
    // it joins; answers what is inserted. The base inserts it unchanged.
    virtual QString filterEditText(int col, int row, const QString& kept, const QString& inserted);
    // Every character typed into the grid or its editor, Enter (13), Escape (27) and Backspace (8)
    // included; setting it to QChar() swallows it.
    virtual void keyPress(QChar& key);
    // Wheel steps; answering true means handled, otherwise the current row moves by one.
    virtual bool mouseWheelDown(Qt::KeyboardModifiers modifiers, const QPoint& pos);
    virtual bool mouseWheelUp(Qt::KeyboardModifiers modifiers, const QPoint& pos);
    // The top row or the left column changed.
    virtual void topLeftChanged();

    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool viewportEvent(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;

private:
    struct Span {
        int first;
        int last;
    };

    int fixedWidth() const;
    int fixedHeight() const;
    int colLeft(int col) const;
    int rowTop(int row) const;
    int lastTopRow() const;
    int lastLeftCol() const;
    void clampView();
    void updateScrollBars();
    void syncScrollBars();
    void structureChanged();
    bool moveCurrent(int col, int row, bool extend);
    void applySelection(const QRect& cells);
    void scrollIntoView(int col, int row);
    void paintArea(GridCanvas& canvas, const QRect& dirty, Span cols, Span rows, const QRect& clip, bool fixed);
    GridDrawState stateOf(int col, int row) const;
    bool isDataCell(int col, int row) const;
    bool mayBeShown(int col, int row) const;
    void paintCell(GridCanvas& canvas, int col, int row, const QRect& rect);
    void reportPaintFault(std::exception_ptr fault);
    void editorEdited(const QString& text);
    void openEditor(const QString* firstKey);
    void closeEditor(bool restore);
    void placeEditor();
    bool editorKey(QKeyEvent* event);
    static QChar typedCharacter(const QKeyEvent* event);
    bool navigate(QKeyEvent* event);
    int colBorderAt(const QPoint& pos) const;
    int rowBorderAt(const QPoint& pos) const;

    QVector<int> m_colWidths;
    QVector<int> m_rowHeights;
    int m_fixedCols = 1;
    int m_fixedRows = 1;
    int m_defaultColWidth = 64;
    int m_defaultRowHeight = 24;
    int m_gridLineWidth = 1;
    GridOptions m_options = goFixedVertLine | goFixedHorzLine | goVertLine | goHorzLine | goRangeSelect;
    QColor m_color = colours::window;
    QColor m_fixedColor = colours::buttonFace;
    int m_col = 1;
    int m_row = 1;
    int m_anchorCol = 1;
    int m_anchorRow = 1;
    QRect m_selection{1, 1, 1, 1};
    int m_topRow = 1;
    int m_leftCol = 1;
    QPointer<QLineEdit> m_editor;
    QString m_editorOriginal;
    QString m_editorText;
    bool m_paintFaultReported = false;
    bool m_updatingEditor = false;
    QString m_hint;
    bool m_showHint = false;
    int m_wheelDelta = 0;
    bool m_syncingBars = false;
    bool m_barsPending = false;
    bool m_selecting = false;
    int m_sizingCol = -1;
    int m_sizingRow = -1;
    int m_sizingOrigin = 0;
    int m_sizingStart = 0;
};
