/*
 * Paints one grid cell per call and then fits the row's height to the text just drawn. The draw
 * call finds the cell, or the master covering it, works out the merged area's rectangle and paints
 * the master's whole picture, clipped to the one cell. Background comes first, then the image,
 * then plain or marked-up text, whose height decides whether the row grows or shrinks. These steps
 * share the canvas, so the font chosen for the cell is still set when text is measured.
 */
#include "components/DrawGridPro.h"

#include "components/GridCellRules.h"
#include "components/TextMarkup.h"
#include "platform/gui/ImageList.h"
#include "platform/system/Fonts.h"
#include "platform/system/NumberFormat.h"

#include <QPainter>

#include <algorithm>

using namespace PDrawGridPro;

// ---- painting ----

bool TDrawGridPro::CellConditionCheck(const TCellEx* Right, const TCellEx* Below, const TCellEx* Diagonal,
                                      const TCellEx* Master) const
{
    // With three neighbours all must match; otherwise Right alone decides, then Below. No
    // neighbour gives false, so the walks in mergedArea stop at a null cell.
    if (Right && Below && Diagonal)
        return Right->Master == Master && Below->Master == Master && Diagonal->Master == Master;
    if (Right)
        return Right->Master == Master;
    if (Below)
        return Below->Master == Master;
    return false;
}

// Across the master's row while the cells belong to it, down its column likewise.
QRect TDrawGridPro::mergedArea(const TCellEx& master) const
{
    // Probes just the master's own row and column, so the merge must be a full rectangle. A master
    // at column 2, row 3 covering columns 3 and 4 and row 4 gives columns 2 to 4, rows 3 to 4.
    const int col = master.Col;
    const int row = master.Row ? master.Row->Index : 0;
    int right = col;
    while (CellConditionCheck(cellAt(right + 1, row), nullptr, nullptr, &master))
        ++right;
    int bottom = row;
    while (CellConditionCheck(nullptr, cellAt(col, bottom + 1), nullptr, &master))
        ++bottom;
    return QRect(QPoint(col, row), QPoint(right, bottom));
}

// Where the area lies in the view, from the master's own place, in view or not.
QRect TDrawGridPro::areaRect(const TCellEx& master, const QRect& area) const
{
    // Starting at minus one line leaves out the line after the last cell: three columns of 50 with
    // lines of 1 give -1 + 3 * 51 = 152. The master must have a row; DrawCellEx checks that first.
    const int line = gridLineWidth();
    int width = -line;
    for (int c = area.left(); c <= area.right(); ++c)
        width += colWidth(c) + line;
    int height = -line;
    for (int r = area.top(); r <= area.bottom(); ++r)
        height += rowHeight(r) + line;
    const QPoint origin = virtualCellRect(master.Col, master.Row->Index).topLeft();
    return QRect(origin, QSize(width, height));
}

void TDrawGridPro::drawCell(GridCanvas& canvas, int col, int row, const QRect& rect, GridDrawState state)
{
    // The grid's own title rows stay titles while an empty list lowers the base's.
    if (row < m_fixedRows || col < m_fixedCols)
        state = gdFixed;
    DrawCellEx(canvas, col, row, rect, state);
}

// A covered cell paints its piece of the whole area's picture, with the painter clipped to the
// cell and the grid lines it shares with the area's other cells.
void TDrawGridPro::DrawCellEx(GridCanvas& canvas, int ACol, int ARow, const QRect& Rect, GridDrawState State)
{
    if (!m_rows || !FGetCanUse())
        return;
    TRowColumn* row = rowAt(ARow);
    TCellEx* own = row->Active ? row->Cell(ACol) : nullptr;
    if (!own)
        return;
    TCellEx* cell = own->Master ? own->Master : own;
    QRect paint = Rect;
    QRect clip = Rect;
    if (cell->IsMaster && cell->Row) {
        const QRect area = mergedArea(*cell);
        paint = areaRect(*cell, area);
        const int line = gridLineWidth();
        // For an area of columns 2 to 4, cells in 2 and 3 also paint the line to their right,
        // which would otherwise cut through the picture; column 4 keeps its outer line.
        clip.adjust(0, 0, ACol < area.right() ? line : 0, ARow < area.bottom() ? line : 0);
    }
    // A covered cell records the part of the area from its own corner to the area's end, a master
    // the whole area.
    own->CellRect = own->Master ? QRect(Rect.topLeft(), paint.bottomRight()) : paint;
    if (paint.width() >= 1 && paint.height() >= 1) {
        canvas.painter().setClipRect(clip, Qt::IntersectClip);
        paintContent(canvas, *cell, ACol, ARow, paint, State);
    }
    // Runs last, so a handler draws over the finished cell, and gets the cell's own rectangle even
    // inside a merged area.
    if (OnDrawCell)
        OnDrawCell(this, ACol, ARow, Rect, State);
}

QString TDrawGridPro::numberText(const TCellEx& cell) const
{
    const QString number = formatFloat(FGetColumnFormat(cell.Col), cell.Value);
    return cell.Text.isEmpty() ? number : number + QLatin1Char(' ') + cell.Text;
}

void TDrawGridPro::paintContent(GridCanvas& canvas, TCellEx& cell, int col, int row, const QRect& paint,
                                GridDrawState state)
{
    const int line = gridLineWidth();
    QRect textRect = paint.adjusted(line, line, -line, -line);
    canvas.setBrushColor(cell.Color);
    canvas.setPenColor(cell.Color);
    canvas.setFont(cell.Font);
    canvas.setFontColor(cell.FontColor);
    // Collects the height the row needs: with lines of 1, text of 16 needs 18 in a plain cell and
    // 20 in a framed one.
    int height = 2 * line;
    const bool title = state & gdFixed;
    if (title || cell.Fixed) {
        // Title cells keep their own colour and font; a Fixed cell elsewhere takes the grid's
        // fixed ones. Both are tested before the selection, so neither shows it.
        const QColor background = title ? cell.Color : m_fixedColor;
        if (!title) {
            canvas.setFont(m_fixedFont.Font);
            canvas.setFontColor(m_fixedFont.FontColor);
        }
        canvas.fillRect(paint, background);
        const bool pressed = m_columns && m_columns->IsLastSorted(cell.Col);
        canvas.frame3D(textRect, pressed ? colours::buttonShadow : colours::buttonHighlight,
                       pressed ? colours::buttonHighlight : colours::buttonShadow, line);
        height += 2 * line;
    } else if (state & gdSelected) {
        canvas.fillRect(paint, m_selectedColor);
        canvas.setFontColor(complementColour(m_selectedColor));
    } else {
        canvas.fillRect(paint, cell.Color);
    }
    if (m_imageList && cell.ImageIndex != -1) {
        canvas.drawImage(paint.left(), paint.top(), *m_imageList, cell.ImageIndex);
        textRect.setLeft(textRect.left() + m_imageList->width());
    }
    // Without the column list there is no number format, so the cell keeps its background and
    // image and the row height is left alone.
    if (cell.NumberMode && !m_columns)
        return;
    const QString shown = cell.NumberMode ? numberText(cell) : cell.Text;
    if (TextDecode && hasTextMarkup(cell.Text))
        height = FCellTextDecode(canvas, shown, textRect, markupStart(canvas, cell, shown, textRect));
    else
        height += canvas.drawText(textRect, shown, cell.Format);
    fitRowHeight(canvas, cell, col, row, height);
}

// The start of a marked-up text: moved right for right-aligned and centred cells by the text's
// width without the markers after the first one.
QRect TDrawGridPro::markupStart(GridCanvas& canvas, const TCellEx& cell, const QString& text,
                                const QRect& textRect) const
{
    const int caret = canvas.textWidth(QStringLiteral("^"));
    int estimate = canvas.textWidth(text);
    const qsizetype first = std::min(text.indexOf(QLatin1Char('^')) < 0 ? text.size() : text.indexOf(QLatin1Char('^')),
                                     text.indexOf(QLatin1Char('~')) < 0 ? text.size() : text.indexOf(QLatin1Char('~')));
    // If "m^2" measures 26 and the caret 6, the estimate is 20; in a width of 100 a right-aligned
    // start moves by 80, a centred one by 40.
    for (qsizetype i = first; i < text.size() - 1; ++i) {
        if (text[i] == QLatin1Char('^'))
            estimate -= caret;
        else if (text[i] == QLatin1Char('~'))
            estimate -= caret / 2;
    }
    QRect start = textRect;
    // Text too wide for the cell starts at the left edge. Only the left side moves, so the
    // wrapping limit stays the same.
    if (estimate > 0 && estimate < textRect.width()) {
        if (cell.Format & DT_RIGHT)
            start.setLeft(start.left() + textRect.width() - estimate);
        else if (cell.Format & DT_CENTER)
            start.setLeft(start.left() + (textRect.width() - estimate) / 2);
    }
    return start;
}

// Character by character: "^" raises and "~" lowers the one character after it, whatever it is;
// a line breaks when the room left is used up. Answers the height the text took.
int TDrawGridPro::FCellTextDecode(GridCanvas& canvas, const QString& Text, const QRect& TextRect, QRect Start)
{
    const QFont normal = canvas.font();
    const QFont reduced = reducedMarkupFont(normal);
    const int lineHeight = canvas.textHeight(Text);
    const int margin = 4 * gridLineWidth();
    int height = lineHeight;
    int x = Start.left();
    int top = Start.top();
    for (qsizetype i = 0; i < Text.size(); ++i) {
        // With a left edge of 0, a width of 100 and lines of 1, the text breaks once x reaches 96.
        // Later lines start at the cell's left edge, so alignment affects the first line alone.
        if (Start.right() + 1 - x - margin <= 0) {
            height += lineHeight;
            x = TextRect.left();
            top += lineHeight;
        }
        const QChar ch = Text[i];
        const bool marker = ch == QLatin1Char('^') || ch == QLatin1Char('~');
        if (!marker) {
            canvas.textOut(x, top, QString(ch));
            x += canvas.textWidth(QString(ch));
            continue;
        }
        // A marker at the very end has nothing to shift and is not drawn.
        if (i + 1 >= Text.size())
            break;
        const QString taken(Text[++i]);
        // Measured in the normal font, before the switch, while s needs the reduced one. Heights
        // of 18 and 12 give h = 6 and s = 4: raised text sits 2 higher, lowered text 6 lower.
        const int h = canvas.textHeight(taken) / 3;
        const int width = canvas.textWidth(taken);
        canvas.setFont(reduced);
        const int s = canvas.textHeight(taken) / 3;
        canvas.textOut(x, ch == QLatin1Char('^') ? top - h + s : top + h, taken);
        canvas.setFont(normal);
        x += width;
    }
    return height;
}

// A row grows to its tallest visible cell within WrapLine lines, and gives the height back once
// the column that made it tall has scrolled out of view.
void TDrawGridPro::fitRowHeight(GridCanvas& canvas, TCellEx& cell, int col, int row, int textHeight)
{
    const int current = rowHeight(row);
    const int lastVisible = leftCol() + visibleColCount();
    const int keyCol = rowAt(row)->KeyCol;
    // A KeyCol of -1 also counts as out of view.
    const bool keyOutOfView = keyCol < leftCol() || keyCol > lastVisible;
    // Shrinks only if this cell's recorded height is the row's current one, and never for merged
    // cells or to the default height or below.
    if (!TextDecode && textHeight > defaultRowHeight() && current > textHeight && !cell.Master && !cell.IsMaster
        && current == cell.Height && keyOutOfView) {
        setRowHeight(row, textHeight);
        cell.SetRowHeight(textHeight);
    } else if (current < textHeight && col < lastVisible && canvas.textHeight(cell.Text) * m_wrapLine >= textHeight) {
        // Beyond the limit the row is not grown at all: with WrapLine 5 and a measured height of
        // 16, a need of 48 is met, one of 96 is not.
        setRowHeight(row, textHeight);
        cell.SetRowHeight(textHeight);
    }
}
