/*
 * Keeps cell texts in a hash keyed by row and column, so a cell never set takes no room and reads
 * as empty.
 */
#include "components/StringGrid.h"

TStringGrid::TStringGrid(QWidget* parent) : DrawGrid(parent)
{
}

QString TStringGrid::Cells(int col, int row) const
{
    return m_texts.value(key(col, row));
}

void TStringGrid::SetCells(int col, int row, const QString& text)
{
    if (col < 0 || col >= colCount() || row < 0 || row >= rowCount())
        return;
    m_texts.insert(key(col, row), text);
    invalidateCell(col, row);
}

void TStringGrid::drawCell(GridCanvas& canvas, int col, int row, const QRect& rect, GridDrawState state)
{
    // The base drawing comes first, so that it cannot cover the text.
    DrawGrid::drawCell(canvas, col, row, rect, state);
    canvas.drawText(rect.adjusted(2, 2, -2, -2), Cells(col, row), DT_SINGLELINE | DT_NOPREFIX);
}
