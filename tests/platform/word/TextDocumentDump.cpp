/*
 * Turns a QTextDocument into text that tests can compare and a person can read. The walk starts at
 * the root frame and goes down in document order: plain blocks become one line each, tables a
 * header line and then their cells, other frames a deeper level. All levels append to one shared
 * list of lines, which is joined at the end. Tests compare these strings literally and pick lines
 * by number, so any change to the wording, the order or the spacing changes their expected values.
 */
#include "tests/platform/word/TextDocumentDump.h"

#include "platform/word/RtfFormat.h"

#include <QStringList>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextList>
#include <QTextTable>

namespace {

QString describeChar(const QTextCharFormat& f)
{
    QStringList parts;
    // DemiBold and anything heavier counts as bold, so the exact weight does not show.
    if (f.fontWeight() >= QFont::DemiBold)
        parts << "b";
    if (f.fontItalic())
        parts << "i";
    if (f.fontUnderline())
        parts << "u";
    if (f.fontStrikeOut())
        parts << "s";
    if (f.verticalAlignment() == QTextCharFormat::AlignSuperScript)
        parts << "sup";
    if (f.verticalAlignment() == QTextCharFormat::AlignSubScript)
        parts << "sub";
    const QStringList families = f.fontFamilies().toStringList();
    // Only the first family is named; fallbacks after it are left out.
    if (!families.isEmpty())
        parts << families.first();
    // A size that was not set in points reads as 0 and is omitted.
    if (f.fontPointSize() > 0)
        parts << QString::number(f.fontPointSize());
    // Asking for the property tells a colour that was set from the default one: black set on
    // purpose is printed as #000000.
    if (f.hasProperty(QTextFormat::ForegroundBrush))
        parts << f.foreground().color().name();
    if (f.hasProperty(QTextFormat::BackgroundBrush))
        parts << "bg" + f.background().color().name();
    return parts.join(' ');
}

QString describeBlock(const QTextBlock& block)
{
    const QTextBlockFormat f = block.blockFormat();
    QStringList parts;
    // The mask removes the vertical flags, which share the same value.
    const Qt::Alignment a = f.alignment() & Qt::AlignHorizontal_Mask;
    // The tests run in the order centre, right, justify; whatever is left, including no alignment
    // at all, is "L".
    parts << (a & Qt::AlignHCenter ? "C" : a & Qt::AlignRight ? "R" : a & Qt::AlignJustify ? "J" : "L");
    // Zero values are omitted, the others converted from document units to points.
    for (auto [name, value] : {std::pair{"li", f.leftMargin()},
                               {"ri", f.rightMargin()},
                               {"fi", f.textIndent()},
                               {"sb", f.topMargin()},
                               {"sa", f.bottomMargin()}})
        if (value != 0)
            parts << QString("%1=%2").arg(name).arg(value * rtf_format::pointsPerUnit);
    if (f.pageBreakPolicy() & QTextFormat::PageBreak_AlwaysBefore)
        parts << "page";
    // The style is the enum's number, so a disc list, which Qt numbers -1, at the first level
    // reads "list-1/1".
    if (QTextList* list = block.textList())
        parts << QString("list%1/%2").arg(int(list->format().style())).arg(list->format().indent());
    QString out = "P[" + parts.join(' ') + "]";
    // One brace pair per fragment, that is per run of equal format; an empty paragraph has none
    // and ends after "P[...]".
    for (auto it = block.begin(); !it.atEnd(); ++it)
        out += "{" + it.fragment().text() + "|" + describeChar(it.fragment().charFormat()) + "}";
    return out;
}

void dumpFrame(QTextFrame* frame, QStringList& lines, const QString& indent);

void dumpTable(QTextTable* table, QStringList& lines, const QString& indent)
{
    QStringList widths;
    // The raw value is printed whatever kind of length the constraint is.
    for (const QTextLength& w : table->format().columnWidthConstraints())
        widths << QString::number(w.rawValue() * rtf_format::pointsPerUnit);
    lines << indent + QString("T %1x%2 [%3]").arg(table->rows()).arg(table->columns()).arg(widths.join(' '));
    for (int r = 0; r < table->rows(); ++r)
        for (int c = 0; c < table->columns(); ++c) {
            const QTextTableCell cell = table->cellAt(r, c);
            // cellAt() returns the merged cell for every position it covers, while row() and
            // column() give its top left one. Each cell is thus printed once: in a cell spanning
            // 0,0 and 0,1, the second position is passed over.
            if (cell.row() != r || cell.column() != c)
                continue;
            const QTextTableCellFormat f = cell.format().toTableCellFormat();
            QString borders;
            // The places are fixed as top, left, bottom, right, so "-LB-" has lines at the left
            // and bottom only.
            borders += f.topBorder() > 0 ? 'T' : '-';
            borders += f.leftBorder() > 0 ? 'L' : '-';
            borders += f.bottomBorder() > 0 ? 'B' : '-';
            borders += f.rightBorder() > 0 ? 'R' : '-';
            QString line = indent
                + QString(" cell %1,%2 span %3x%4 %5")
                      .arg(r)
                      .arg(c)
                      .arg(cell.rowSpan())
                      .arg(cell.columnSpan())
                      .arg(borders);
            // The first visible side's kind and colour, where they are not a plain black line.
            const std::pair<double, std::pair<QTextFrameFormat::BorderStyle, QBrush>> sides[] = {
                {f.topBorder(), {f.topBorderStyle(), f.topBorderBrush()}},
                {f.leftBorder(), {f.leftBorderStyle(), f.leftBorderBrush()}},
                {f.bottomBorder(), {f.bottomBorderStyle(), f.bottomBorderBrush()}},
                {f.rightBorder(), {f.rightBorderStyle(), f.rightBorderBrush()}}};
            // The loop ends at the first side with a width, in the order top, left, bottom, right.
            // That side speaks for the whole cell, so a different look on a later side is not in
            // the dump.
            for (const auto& [width, look] : sides) {
                if (width <= 0)
                    continue;
                if (look.first != QTextFrameFormat::BorderStyle_Solid || look.second.color() != Qt::black)
                    line += QString(" border%1%2").arg(int(look.first)).arg(look.second.color().name());
                break;
            }
            if (f.hasProperty(QTextFormat::BackgroundBrush))
                line += " bg" + f.background().color().name();
            // An unset property reads as 0, so only a cell with a text direction gets this entry.
            if (f.intProperty(rtf_format::CellTextDirection))
                line += QString(" dir%1").arg(f.intProperty(rtf_format::CellTextDirection));
            lines << line;
            // Where the iterator stands on a frame inside the cell, its block is invalid; only the
            // cell's own paragraphs are printed.
            for (auto it = cell.begin(); !it.atEnd(); ++it)
                if (it.currentBlock().isValid())
                    lines << indent + "  " + describeBlock(it.currentBlock());
        }
}

void dumpFrame(QTextFrame* frame, QStringList& lines, const QString& indent)
{
    for (auto it = frame->begin(); !it.atEnd(); ++it) {
        if (QTextFrame* child = it.currentFrame()) {
            // A table is a frame too, so it has to be recognised first or its cells would be
            // dumped as if they were plain content.
            if (auto* table = qobject_cast<QTextTable*>(child))
                dumpTable(table, lines, indent);
            else
                dumpFrame(child, lines, indent + " ");
        } else {
            lines << indent + describeBlock(it.currentBlock());
        }
    }
}

} // namespace

QString dumpTextDocument(const QTextDocument& doc)
{
    QStringList lines;
    // The lines are joined without a final newline, so section('\n', i, i) gives line i, counted
    // from 0.
    dumpFrame(doc.rootFrame(), lines, QString());
    return lines.join('\n');
}

QString paragraphTexts(const QTextDocument& doc)
{
    QStringList texts;
    // Blocks are walked straight through, so frames and tables leave no trace. An empty last
    // paragraph shows as a trailing '|'.
    for (QTextBlock b = doc.begin(); b.isValid(); b = b.next())
        texts << b.text();
    return texts.join('|');
}
