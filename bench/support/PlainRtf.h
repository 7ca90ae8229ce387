#pragma once

#include <QByteArray>
#include <QColor>
#include <QList>
#include <QString>
#include <QStringList>

// The reference of the document benchmarks: RTF written straight into a buffer, with a font and
// a colour table, paragraphs of runs, and table rows of cells with widths, borders, vertical
// merges and shading, then saved the way a document is (written whole, then renamed into place).
class PlainRtf {
public:
    struct Run {
        QString text;
        QString font = QStringLiteral("Arial");
        double size = 10;
        bool bold = false;
        bool italic = false;
        bool underline = false;
        int vertical = 0; // 1 raised, -1 lowered
        QColor color = Qt::black;
    };
    struct Cell {
        double right = 0;                           // points from the row's left edge
        bool borders[4] = {true, true, true, true}; // top, left, bottom, right
        int merge = 0;                              // 1 first of a vertical merge, 2 continued
        QColor shading;
        int direction = 0; // 2 upward, 3 downward
    };

    PlainRtf(bool landscape, double leftMargin, double rightMargin);

    void paragraph(const QList<Run>& runs, int alignment, bool pageBreak = false);
    void rowStart(const QList<Cell>& cells);
    // The paragraphs of the next cell; the last one ends the cell.
    void cellText(const QList<QList<Run>>& paragraphs, int alignment);
    void rowEnd();

    QByteArray document() const;
    void save(const QString& path) const;

private:
    int fontIndex(const QString& family);
    int colorIndex(const QColor& color);
    void runs(const QList<Run>& runs);
    void paragraphStart(int alignment, bool inTable);

    bool m_landscape;
    double m_left;
    double m_right;
    QStringList m_fonts;
    QList<QRgb> m_colors;
    QByteArray m_body;
};
