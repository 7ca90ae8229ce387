/*
 * Paints one grid cell per call: drawCell hands over to DrawCellEx, which sends a covered title to
 * its merge master and any other cell straight to paintCell. paintCell widens a master's rectangle
 * over its merge, then lays down frame, background, image and text in that order. The height that
 * the text took goes to growRow, so painting can itself change a row's height. The OnDrawCell
 * handler runs last and draws over the finished cell.
 */
#include "components/DrawGridEx.h"

#include "components/DrawGridExParts.h"
#include "components/GridCellRules.h"
#include "components/TextMarkup.h"
#include "platform/gui/ImageList.h"

#include <QPainter>

#include <algorithm>

using namespace drawGridExParts;

// ---- painting ----

void TDrawGridEx::drawCell(GridCanvas& canvas, int col, int row, const QRect& rect, GridDrawState state)
{
    DrawCellEx(canvas, col, row, rect, state);
}

void TDrawGridEx::DrawCellEx(GridCanvas& canvas, int ACol, int ARow, const QRect& Rect, GridDrawState State)
{
    if (!FGetCanUse() || !cellAt(ACol, ARow))
        return;
    const bool title = isTitle(ACol, ARow);
    // When no master is found, the covered title is painted as an ordinary cell. Titles never take
    // the selection colour.
    if (!(title && m_customTitle && paintMergedMaster(canvas, ACol, ARow, 0)))
        paintCell(canvas, ACol, ARow, Rect, !title && (State & gdSelected));
    if (OnDrawCell)
        OnDrawCell(this, ACol, ARow, Rect, State);
}

// A title covered by a merge paints its master's whole area, so that the merged title shows also
// when only part of it is repainted or the master lies out of view.
bool TDrawGridEx::paintMergedMaster(GridCanvas& canvas, int col, int row, int depth)
{
    const TCell& cell = peek(col, row);
    if (depth > 1 || (cell.ColSpan != 0 && cell.RowSpan != 0))
        return false;
    // Looks right for a column merge, or down for a row merge, passing cells that are covered too.
    // A covered cell in column 2 whose master in column 4 has ColSpan 3 is met at step 2, and 3
    // reaches back far enough; a ColSpan of 2 there would not.
    for (int step = 1; step < largestSpan; ++step) {
        const int masterCol = cell.ColSpan == 0 ? col + step : col;
        const int masterRow = cell.ColSpan == 0 ? row : row + step;
        const TCell* master = cellAt(masterCol, masterRow);
        if (!master)
            return false;
        const int span = cell.ColSpan == 0 ? master->ColSpan : master->RowSpan;
        if (span == 0)
            continue;
        if (span < step + 1)
            return false;
        canvas.fillRect(virtualCellRect(col, row), cell.Color);
        // The master may itself be covered in the other direction, so one further hop is allowed;
        // depth stops it there.
        if (!paintMergedMaster(canvas, masterCol, masterRow, depth + 1))
            paintCell(canvas, masterCol, masterRow, virtualCellRect(masterCol, masterRow), false);
        return true;
    }
    return false;
}

// The master is the last cell, so the right and bottom edges stay and only left and top move. With
// ColSpan 3, neighbours 40 and 60 wide and a grid line of 1, the left edge moves by 101.
QRect TDrawGridEx::mergedRect(const TCell& cell, int col, int row, QRect rect, bool& framed) const
{
    const int line = gridLineWidth();
    if (cell.ColSpan == 0)
        framed = false;
    else if (cell.ColSpan >= 2 && cell.ColSpan <= largestSpan) {
        framed = true;
        int width = (cell.ColSpan - 2) * line;
        for (int c = col - 1; c >= col - (cell.ColSpan - 1); --c)
            width += colWidth(c);
        rect.setLeft(rect.left() - width);
    }
    if (cell.RowSpan == 0)
        framed = false;
    else if (cell.RowSpan >= 2 && cell.RowSpan <= largestSpan) {
        framed = true;
        int height = (cell.RowSpan - 2) * line;
        for (int r = row - 1; r >= row - (cell.RowSpan - 1); --r)
            height += rowHeight(r);
        rect.setTop(rect.top() - height);
    }
    return rect;
}

void TDrawGridEx::paintCell(GridCanvas& canvas, int col, int row, QRect rect, bool selected)
{
    const TCell& cell = peek(col, row);
    QPainter& painter = canvas.painter();
    const bool title = isTitle(col, row);
    if (title) {
        bool framed = true;
        if (m_customTitle)
            rect = mergedRect(cell, col, row, rect, framed);
        painter.setClipRect(rect, Qt::IntersectClip);
        if (framed) {
            // The sorted column's cell in the last title row looks pressed in, by swapping the
            // light and dark edges.
            const bool pressed = m_colSort && col == m_sortedCol && row == m_fixedRows - 1;
            canvas.frame3D(rect, pressed ? colours::buttonShadow : colours::buttonHighlight,
                           pressed ? colours::buttonHighlight : colours::buttonShadow, 1);
        }
    } else {
        painter.setClipRect(rect, Qt::IntersectClip);
    }
    const QColor background = selected ? m_selectedColor : cell.Color;
    canvas.setBrushColor(background);
    canvas.setPenColor(background);
    canvas.setFont(cell.Font);
    canvas.setFontColor(selected ? complementColour(m_selectedColor) : cell.FontColor);
    canvas.fillRect(rect);
    QRect textRect(QPoint(rect.left() + 1, rect.top() + 1), QPoint(rect.right() - 1, rect.bottom() - 1));
    // An index of -1 or past the end of the list draws no image, and the text then keeps the full
    // width.
    if (m_imageList && cell.ImageIndex >= 0 && cell.ImageIndex < m_imageList->count()) {
        canvas.drawImage(rect.left(), rect.top(), *m_imageList, cell.ImageIndex);
        textRect.setLeft(textRect.left() + m_imageList->width());
    }
    const int height = cell.TextDecode && hasTextMarkup(cell.Text) ? drawMarkedUpText(canvas, textRect, cell.Text)
                                                                   : canvas.drawText(textRect, cell.Text, cell.Format);
    growRow(col, row, canvas.textHeight(cell.Text), height);
}

// Character by character from the top left, breaking between any two characters; a raised or a
// lowered character is drawn 2 points smaller and advances the pen as at the normal size.
int TDrawGridEx::drawMarkedUpText(GridCanvas& canvas, const QRect& rect, const QString& text)
{
    const QFont normal = canvas.font();
    const QFont reduced = reducedMarkupFont(normal);
    const int lineHeight = canvas.textHeight(text);
    const int right = rect.right() + 1;
    int x = rect.left();
    int top = rect.top();
    int lines = 1;
    for (const MarkupCharacter& mc : classifyMarkup(text)) {
        const QString ch(mc.character);
        const int width = canvas.textWidth(ch);
        // A character that would exactly fill the line already wraps. The test precedes the skip
        // of hidden characters, so these can break a line too, though they don't advance the pen.
        if (right - x - width <= 0) {
            x = rect.left();
            top += lineHeight;
            ++lines;
        }
        if (mc.role == MarkupRole::Hidden)
            continue;
        if (mc.role == MarkupRole::Normal) {
            canvas.textOut(x, top, ch);
        } else {
            // With heights of 15 normal and 12 reduced, h is 5 and s is 4: raised text starts 1
            // above the line's top, lowered text 5 below it. The normal font must be back before
            // the next character is measured.
            const int h = canvas.textHeight(ch) / 3;
            canvas.setFont(reduced);
            const int s = canvas.textHeight(ch) / 3;
            canvas.textOut(x, mc.role == MarkupRole::Raised ? top - h + s : top + h, ch);
            canvas.setFont(normal);
        }
        x += width;
    }
    return lineHeight * lines;
}

// Rows grow to their text within WrapLine lines, for cells of columns wholly in view.
void TDrawGridEx::growRow(int col, int row, int lineHeight, int textHeight)
{
    // Rows only grow here. With WrapLine 5 and lines of 15, a text 75 high makes the row 77, while
    // one of 90 leaves it unchanged. The extra 2 is paintCell's one-pixel inset above and below.
    if (rowHeight(row) >= textHeight + 2 || lineHeight * m_wrapLine < textHeight)
        return;
    if (col >= leftCol() + visibleColCount())
        return;
    setRowHeight(row, textHeight + 2);
}
