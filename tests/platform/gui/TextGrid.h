/*
 * A DrawGrid for tests that keeps its texts in a map and draws them from drawCell(). Public fields
 * work in both directions: some record what the grid asked for (cells painted, edits reported,
 * wheel steps), others make the overrides refuse a column, filter keys or take the wheel.
 */
#pragma once

#include "platform/gui/DrawGrid.h"

#include <QList>
#include <QMap>
#include <QPoint>
#include <QStringList>
#include <QVector>

#include <tuple>

// A grid of texts drawn the way the program's grids draw theirs: framed green titles, wrapped
// data texts, selected cells in the selection colour.
class TextGrid : public DrawGrid {
public:
    explicit TextGrid(QWidget* parent = nullptr) : DrawGrid(parent) {}

    void setText(int col, int row, const QString& text)
    {
        m_texts[{col, row}] = text;
        // Only this cell is marked for repainting, so a test can tell from painted what a change
        // redraws.
        invalidateCell(col, row);
    }
    // A cell that was never set gives an empty string and adds no entry to the map.
    QString text(int col, int row) const { return m_texts.value({col, row}); }

    // Cells in the order of drawing, column as x and row as y; repeated drawings are kept.
    QList<QPoint> painted;
    QStringList editsReported;
    bool digitsOnly = false;
    // -1 matches no column, so by default every cell can be selected.
    int refuseCol = -1;
    int wheelDownsHandled = 0;
    bool handleWheel = false;

protected:
    void drawCell(GridCanvas& canvas, int col, int row, const QRect& rect, GridDrawState state) override
    {
        painted.append({col, row});
        QRect inner = rect;
        if (state & gdFixed) {
            canvas.fillRect(inner, colours::moneyGreen);
            canvas.frame3D(inner, colours::buttonHighlight, colours::buttonShadow, 1);
            QFont bold = canvas.font();
            bold.setBold(true);
            canvas.setFont(bold);
        } else {
            canvas.fillRect(inner, (state & gdSelected) ? colours::skyBlue : color());
        }
        canvas.setFontColor(Qt::black);
        canvas.drawText(inner.adjusted(2, 1, -1, -1), text(col, row),
                        DT_WORDBREAK | DT_NOPREFIX | DT_END_ELLIPSIS | DT_EXTERNALLEADING);
    }
    bool selectCell(int col, int) override { return col != refuseCol; }
    QString getEditText(int col, int row) override { return text(col, row); }
    // Stores the value without invalidating the cell, unlike setText(), and logs each report, even
    // one that repeats the same text.
    void setEditText(int col, int row, const QString& value) override
    {
        m_texts[{col, row}] = value;
        editsReported.append(value);
    }
    void keyPress(QChar& key) override
    {
        // A refused key is replaced by the null character; with digitsOnly, "7" passes and "a"
        // does not.
        if (digitsOnly && !key.isDigit())
            key = QChar();
    }
    bool mouseWheelDown(Qt::KeyboardModifiers, const QPoint&) override
    {
        if (handleWheel)
            ++wheelDownsHandled;
        return handleWheel;
    }

private:
    struct Key {
        int col;
        int row;
        // QMap needs a strict order: by column first, then by row, so {0, 5} comes before {1, 0}.
        bool operator<(const Key& other) const { return std::tie(col, row) < std::tie(other.col, other.row); }
    };
    QMap<Key, QString> m_texts;
};
