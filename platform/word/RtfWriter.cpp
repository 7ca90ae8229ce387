/*
 * Walks a QTextDocument's frame tree in document order and builds the RTF body from it: blocks
 * become paragraphs, tables become rows, and frames of other kinds are flattened into the
 * surrounding text. The walk decides only the order and nesting of the pieces, while one shared
 * emitter supplies the codes for formats, runs and cells. The body has to be complete before the
 * emitter is asked for the document around it. Braces are opened in one method and closed in
 * another, so the paragraph and cell writers must be changed together.
 */
#include "platform/word/RtfWriter.h"

#include "platform/word/RtfEmitter.h"
#include "platform/word/RtfFormat.h"

#include <QTextBlock>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextList>
#include <QTextTable>

namespace {

class Writer {
public:
    explicit Writer(const QTextDocument& doc)
        : m_emitter(doc.defaultFont().family(), doc.defaultFont().pointSizeF(), rtf_format::twipsPerUnit)
    {
    }

    QByteArray write(const QTextDocument& doc)
    {
        QByteArray body;
        writeFrame(doc.rootFrame(), body);
        return m_emitter.document(body);
    }

private:
    void writeFrame(QTextFrame* frame, QByteArray& out)
    {
        for (auto it = frame->begin(); !it.atEnd(); ++it) {
            if (QTextFrame* child = it.currentFrame()) {
                if (auto* table = qobject_cast<QTextTable*>(child))
                    writeTable(table, out);
                else
                    writeFrame(child, out);
            } else {
                writeBlock(it.currentBlock(), false, out);
                out += "\\par}\n";
            }
        }
    }

    // Opens a group that the caller closes after the paragraph or cell mark.
    void writeBlock(const QTextBlock& block, bool inTable, QByteArray& out)
    {
        m_emitter.appendParagraphFormat(out, block.blockFormat(), inTable);
        // The reference goes between the paragraph format and the first run. The list's object
        // index tells the emitter which blocks share a list.
        if (QTextList* list = block.textList())
            out += m_emitter.listReference(block.blockFormat(), static_cast<int>(list->objectIndex()),
                                           list->format().style(), list->format().indent());
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            if (fragment.isValid())
                m_emitter.appendRun(out, fragment.charFormat(), fragment.text());
        }
        // The mark gets a group of its own in the block's character format, so that format ends
        // with the mark, and an empty block still carries its font.
        out += '{';
        m_emitter.appendCharFormat(out, block.charFormat());
    }

    // Each column is sized on its own and nothing is scaled to fit: in a table of three, a 25
    // percent column takes a quarter of the open width and an unconstrained one takes a third.
    QList<double> columnWidths(const QTextTable* table) const
    {
        const QList<QTextLength> constraints = table->format().columnWidthConstraints();
        const int columns = table->columns();
        QList<double> widths;
        const double open = rtf_format::openTextWidth / rtf_format::pointsPerUnit;
        for (int c = 0; c < columns; ++c) {
            // A column without a constraint gets a default QTextLength, which is of variable type
            // and so falls to the equal share below.
            const QTextLength length = c < constraints.size() ? constraints.at(c) : QTextLength();
            if (length.type() == QTextLength::FixedLength)
                widths.append(length.rawValue());
            else if (length.type() == QTextLength::PercentageLength)
                widths.append(open * length.rawValue() / 100.0);
            else
                widths.append(open / columns);
        }
        return widths;
    }

    // The right edge is counted from the table's first column and summed up by the caller. The row
    // tells the top of a vertically merged cell from its continuations.
    RtfEmitter::Cell cellDefinition(const QTextTable* table, const QTextTableCell& cell, int row, double right)
    {
        const QTextTableCellFormat format = cell.format().toTableCellFormat();
        RtfEmitter::Cell def;
        def.right = right;
        const double tableBorder = table->format().border();
        // These three arrays share the order top, left, bottom, right. A border set on the cell
        // wins over the table's, even when it is zero.
        const double sides[4] = {
            format.hasProperty(QTextFormat::TableCellTopBorder) ? format.topBorder() : tableBorder,
            format.hasProperty(QTextFormat::TableCellLeftBorder) ? format.leftBorder() : tableBorder,
            format.hasProperty(QTextFormat::TableCellBottomBorder) ? format.bottomBorder() : tableBorder,
            format.hasProperty(QTextFormat::TableCellRightBorder) ? format.rightBorder() : tableBorder};
        const QBrush brushes[4] = {format.topBorderBrush(), format.leftBorderBrush(), format.bottomBorderBrush(),
                                   format.rightBorderBrush()};
        const QTextFrameFormat::BorderStyle styles[4] = {format.topBorderStyle(), format.leftBorderStyle(),
                                                         format.bottomBorderStyle(), format.rightBorderStyle()};
        // Width, style and colour exist once per cell, so the last visible side decides: widths 1,
        // 0, 2, 0 draw top and bottom, both 2 wide. A side without a brush keeps the colour found
        // before it.
        for (int side = 0; side < 4; ++side) {
            def.borders[side] = sides[side] > 0;
            if (sides[side] > 0) {
                def.borderWidth = sides[side];
                def.doubleBorder = styles[side] == QTextFrameFormat::BorderStyle_Double;
                if (brushes[side].style() != Qt::NoBrush)
                    def.borderColor = brushes[side].color();
            }
        }
        if (format.hasProperty(QTextFormat::BackgroundBrush) && format.background().style() != Qt::NoBrush)
            def.shading = format.background().color();
        // 1 starts a vertical merge and 2 continues it: a cell in row 2 spanning three rows gives
        // 1 there and 2 in rows 3 and 4.
        if (cell.rowSpan() > 1)
            def.verticalMerge = cell.row() == row ? 1 : 2;
        def.direction = format.intProperty(rtf_format::CellTextDirection);
        return def;
    }

    void writeTable(QTextTable* table, QByteArray& out)
    {
        const QList<double> widths = columnWidths(table);
        for (int r = 0; r < table->rows(); ++r) {
            m_emitter.appendRowStart(out, table->format().leftMargin());
            // RTF wants all cell definitions of a row before its contents, so the contents are
            // gathered here and added after the loop.
            QByteArray cells;
            double right = 0;
            for (int c = 0; c < table->columns();) {
                const QTextTableCell cell = table->cellAt(r, c);
                // Counts the columns the cell still covers from c on, so a merged cell is written
                // once per row. The minimum of 1 keeps the loop moving.
                const int span = std::max(1, cell.columnSpan() - (c - cell.column()));
                for (int i = 0; i < span && c + i < widths.size(); ++i)
                    right += widths.at(c + i);
                m_emitter.appendCellDefinition(out, cellDefinition(table, cell, r, right));
                writeCellContent(cell, cell.row() == r, cells);
                c += span;
            }
            out += cells + "\\row\n";
        }
    }

    void writeCellContent(const QTextTableCell& cell, bool withContent, QByteArray& out)
    {
        // A merged cell's lower rows repeat no text, but still need a cell mark to match their
        // cell definition.
        if (!withContent) {
            out += "\\pard\\intbl{\\cell}\n";
            return;
        }
        bool first = true;
        for (auto it = cell.begin(); !it.atEnd(); ++it) {
            const QTextBlock block = it.currentBlock();
            if (!block.isValid())
                continue; // tables inside cells are not written
            // The previous block's group is closed only once another block follows, so the last
            // one ends in the cell mark: blocks a and b give a, paragraph mark, b, cell mark.
            if (!first)
                out += "\\par}\n";
            writeBlock(block, true, out);
            first = false;
        }
        // With no block written there is no open group, so one is opened for the closing brace
        // below.
        if (first)
            out += "\\pard\\intbl{";
        out += "\\cell}\n";
    }

    RtfEmitter m_emitter;
};

} // namespace

QByteArray writeRtf(const QTextDocument& doc)
{
    return Writer(doc).write(doc);
}
