#pragma once

#include "platform/gui/DrawGrid.h"

#include <QHash>
#include <QString>

// The plain grid of texts: one text per cell, titles in the fixed colour, nothing else. The list
// reports can copy it; the windows use the program's own grids.
class TStringGrid : public DrawGrid {
    Q_OBJECT
public:
    explicit TStringGrid(QWidget* parent = nullptr);

    // Empty outside the grid; setting a text there changes nothing.
    QString Cells(int col, int row) const;
    void SetCells(int col, int row, const QString& text);

protected:
    void drawCell(GridCanvas& canvas, int col, int row, const QRect& rect, GridDrawState state) override;

private:
    static quint64 key(int col, int row) { return (quint64(quint32(row)) << 32) | quint32(col); }

    QHash<quint64, QString> m_texts;
};
