/*
 * Converts the document model to RTF and an RTF file to model blocks. When writing, one emitter
 * serves the section properties, header, footer and main story in turn, and then assembles the
 * finished document. When reading, the file is parsed into a temporary rich text document, whose
 * frames are walked in order and copied into paragraphs and tables. Vertical merges need care both
 * ways, since the model keeps a cell in each row the merge covers. Model lengths are in points, so
 * both directions convert units.
 */
#include "platform/word/RtfEmitter.h"
#include "platform/word/RtfFormat.h"
#include "platform/word/RtfReader.h"
#include "platform/word/WordModel.h"

#include <QHash>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextList>
#include <QTextTable>

namespace {

// RTF gives measures in twips, a twentieth of a point: a margin of 72 points is written as 1440.
QByteArray number(double points)
{
    return QByteArray::number(twips(points));
}

// Writes a story straight into one buffer, so a long document is not copied piece by piece.
class StoryWriter {
public:
    explicit StoryWriter(RtfEmitter& emitter) : m_emitter(emitter) {}

    // A block without a paragraph is taken to be a table, so one of its two pointers must be set.
    QByteArray story(const WordStory& story)
    {
        QByteArray out;
        for (const WordBlock& block : story.blocks) {
            if (block.paragraph)
                paragraph(out, *block.paragraph, false, "\\par");
            else
                table(out, *block.table);
        }
        return out;
    }

private:
    // The mark goes last because it is what ends the paragraph in RTF: \par in running text, \cell
    // for the last paragraph of a table cell. The properties written before the runs apply up to
    // that mark.
    void paragraph(QByteArray& out, const WordParagraph& p, bool inTable, const char* mark)
    {
        m_emitter.appendParagraphFormat(out, p.format, inTable);
        if (p.listKey >= 0)
            out += m_emitter.listReference(p.format, p.listKey, p.listStyle, p.listIndent);
        // Same order as the model's borders array: top, left, bottom, right.
        static const char* sides[] = {"\\brdrt", "\\brdrl", "\\brdrb", "\\brdrr"};
        for (int side = 0; side < 4; ++side)
            if (p.borders[side])
                out.append(sides[side]).append("\\brdrs\\brdrw10\\brsp20 ");
        for (const WordRun& run : p.runs)
            m_emitter.appendRun(out, run.format, run.text);
        // The mark has its own format, so a paragraph without runs still carries its font.
        m_emitter.appendMark(out, p.markFormat, mark);
    }

    // Goes over a row's cells twice, because RTF wants the definitions of a row's cells before the
    // content of the first.
    void table(QByteArray& out, const WordTableData& table)
    {
        const JoinedCells joined = joinedIntoMergeStarts(table);
        for (const WordRowData& row : table.rows) {
            m_emitter.appendRowStart(out, 0);
            double right = 0;
            for (const CellPtr& cell : row.cells) {
                // RTF places a cell by its right edge, not its width: cells 100 and 50 points wide
                // end at 100 and 150.
                right += cell->width;
                RtfEmitter::Cell def;
                def.right = right;
                std::copy(std::begin(cell->borders), std::end(cell->borders), std::begin(def.borders));
                def.shading = cell->shading;
                def.verticalMerge = cell->verticalMerge;
                def.direction = cell->direction;
                m_emitter.appendCellDefinition(out, def);
            }
            for (const CellPtr& cell : row.cells)
                cellContent(out, *cell, joined);
            out += "\\row\n";
        }
    }

    // Readers show a vertical merge's content from its first cell only: text written into a
    // cell that continues the merge goes behind the first cell's, as a merge of the cells joins them.
    using JoinedCells =
        QHash<const WordCellData*, QList<const WordCellData*>>; // first -> continuing, or continuing -> none
    // Maps cells by address, so the result holds only while the table stays as it is. In a merge
    // of A, B and C where B is empty and C has text, A maps to a list of C and C to an empty list.
    // B is left out and written as an ordinary cell.
    static JoinedCells joinedIntoMergeStarts(const WordTableData& table)
    {
        JoinedCells joined;
        for (int r = 0; r < table.rows.size(); ++r)
            for (int c = 0; c < table.rows.at(r).cells.size(); ++c) {
                const WordCellData& first = *table.rows.at(r).cells.at(c);
                if (first.verticalMerge != 1)
                    continue;
                for (const WordCellIndex& below : continuationBelow(table, {r, c})) {
                    const WordCellData* continuing = table.rows.at(below.row).cells.at(below.column).get();
                    if (!cellHasContent(*continuing))
                        continue;
                    // The list is created on the first append, so a merge's first cell never has
                    // an empty one; emptiness can therefore mark a cell whose text has moved.
                    joined[&first].append(continuing);
                    joined.insert(continuing, {});
                }
            }
        return joined;
    }

    // Three cases: a cell not in the map is written as it is, one whose text has moved is written
    // empty, and a merge's first cell is written with the moved text behind its own. In all three
    // exactly one \cell must come out, or the contents would shift against the row's definitions.
    void cellContent(QByteArray& out, const WordCellData& cell, const JoinedCells& joined)
    {
        const auto found = joined.isEmpty() ? joined.constEnd() : joined.constFind(&cell);
        if (found == joined.constEnd()) {
            cellParagraphs(out, cell, true);
        } else if (found->isEmpty()) {
            WordParagraph empty;
            empty.format = cell.paragraphs.first()->format;
            empty.markFormat = cell.paragraphs.first()->markFormat;
            paragraph(out, empty, true, "\\cell");
        } else {
            // An empty first cell is skipped so that no blank paragraph stands above the moved
            // text. Otherwise its paragraphs all end in \par, leaving \cell to the last continuing
            // cell.
            if (cellHasContent(cell))
                cellParagraphs(out, cell, false);
            for (const WordCellData* continuing : *found)
                cellParagraphs(out, *continuing, continuing == found->last());
        }
    }

    // With endsCell set the cell needs at least one paragraph, since the \cell mark is written
    // with the last one.
    void cellParagraphs(QByteArray& out, const WordCellData& cell, bool endsCell)
    {
        for (qsizetype i = 0; i < cell.paragraphs.size(); ++i) {
            const bool last = endsCell && i + 1 == cell.paragraphs.size();
            paragraph(out, *cell.paragraphs.at(i), true, last ? "\\cell" : "\\par");
        }
    }

    RtfEmitter& m_emitter;
};

// Expects the footer to have at least one block. The number takes the font of the footer's last
// paragraph mark, or a default format if a table stands last.
QByteArray pageNumberParagraph(RtfEmitter& emitter, const WordModel& model)
{
    static const char* alignments[] = {"\\ql", "\\qc", "\\qr"};
    const int alignment = std::clamp(static_cast<int>(model.pageNumbers.alignment), 0, 2);
    const QTextCharFormat format =
        model.footer.blocks.last().paragraph ? model.footer.blocks.last().paragraph->markFormat : QTextCharFormat();
    QByteArray font;
    emitter.appendCharFormat(font, format);
    // \pard clears the paragraph properties left by the footer's text. The font is repeated
    // because formatting set inside a group ends at its closing brace. The 1 is the field's stored
    // result, shown until a reader works out the page.
    return QByteArray("\\pard") + alignments[alignment] + " {\\field{\\*\\fldinst {" + font + "PAGE }}{\\fldrslt {"
        + font + "1}}}{" + font + "\\par}\n";
}

// Page size and margins are written twice, for the document and for its section. The paper size
// already comes turned by the orientation, so width and height are not swapped here.
QByteArray sectionFormat(RtfEmitter& emitter, const WordModel& model)
{
    const WordPageSetup& page = model.pageSetup;
    const bool landscape = page.Orientation == WordOrientation::Landscape;
    const double width = model.paperSize().width();
    const double height = model.paperSize().height();
    QByteArray out = "\\paperw" + number(width) + "\\paperh" + number(height) + "\\margl" + number(page.LeftMargin)
        + "\\margr" + number(page.RightMargin) + "\\margt" + number(page.TopMargin) + "\\margb"
        + number(page.BottomMargin);
    if (landscape)
        out += "\\landscape";
    out += "\n\\sectd\\pgwsxn" + number(width) + "\\pghsxn" + number(height) + "\\marglsxn" + number(page.LeftMargin)
        + "\\margrsxn" + number(page.RightMargin) + "\\margtsxn" + number(page.TopMargin) + "\\margbsxn"
        + number(page.BottomMargin) + "\\headery709\\footery709";
    if (landscape)
        out += "\\lndscpsxn";
    // Leaving the number off the first page takes \titlepg, which gives that page a header and
    // footer of its own.
    const bool numberOnFirstPage = !model.pageNumbers.present || model.pageNumbers.firstPage;
    if (!numberOnFirstPage)
        out += "\\titlepg";
    out += '\n';
    StoryWriter writer(emitter);
    const QByteArray header = writer.story(model.header);
    const QByteArray footer = writer.story(model.footer);
    // The footer's group stays open so that the page number can follow its text as a last
    // paragraph.
    out += "{\\header " + header + "}\n{\\footer " + footer;
    if (model.pageNumbers.present)
        out += pageNumberParagraph(emitter, model);
    out += "}\n";
    // With \titlepg the first page no longer shows the ordinary header and footer, so both are
    // repeated for it, without the number.
    if (!numberOnFirstPage)
        out += "{\\headerf " + header + "}\n{\\footerf " + footer + "}\n";
    return out;
}

// ---- reading a file into blocks

// The model keeps a paragraph's indents and spacing in points, the rich text in its own units.
QTextBlockFormat inPoints(QTextBlockFormat format)
{
    for (int property : {QTextFormat::BlockLeftMargin, QTextFormat::BlockRightMargin, QTextFormat::TextIndent,
                         QTextFormat::BlockTopMargin, QTextFormat::BlockBottomMargin}) {
        // Properties that are not set stay unset; writing a zero would make the format unequal to
        // one that never had them.
        if (format.hasProperty(property))
            format.setProperty(property, format.doubleProperty(property) * rtf_format::pointsPerUnit);
    }
    return format;
}

class BlockReader {
public:
    explicit BlockReader(int& nextListKey) : m_nextListKey(nextListKey) {}

    // Frames that are not tables are flattened: their blocks join the same list at the place where
    // the frame stood.
    QList<WordBlock> read(QTextFrame* frame)
    {
        QList<WordBlock> blocks;
        for (auto it = frame->begin(); !it.atEnd(); ++it) {
            if (QTextFrame* child = it.currentFrame()) {
                if (auto* table = qobject_cast<QTextTable*>(child))
                    blocks.append(WordBlock{nullptr, readTable(table)});
                else
                    blocks += read(child);
            } else {
                blocks.append(WordBlock{paragraph(it.currentBlock(), false), nullptr});
            }
        }
        return blocks;
    }

private:
    ParagraphPtr paragraph(const QTextBlock& block, bool firstInCell)
    {
        auto p = std::make_shared<WordParagraph>();
        p->format = inPoints(block.blockFormat());
        for (auto it = block.begin(); !it.atEnd(); ++it)
            p->runs.append(WordRun{it.fragment().text(), it.fragment().charFormat()});
        // A cell's first block format is the cell's own; its mark takes the text's font.
        p->markFormat =
            firstInCell ? (p->runs.isEmpty() ? QTextCharFormat() : p->runs.last().format) : block.charFormat();
        if (firstInCell) {
            // Keeps just the font families and size, so bold or colour at the end of the text does
            // not pass to the cell's mark.
            QTextCharFormat plain;
            plain.setFontFamilies(p->markFormat.fontFamilies().toStringList());
            if (p->markFormat.fontPointSize() > 0)
                plain.setFontPointSize(p->markFormat.fontPointSize());
            p->markFormat = plain;
        }
        if (QTextList* list = block.textList()) {
            // A list gets its key at its first paragraph and later paragraphs look it up. The
            // counter is the caller's, so keys run on from earlier ones: starting at 5, two lists
            // get 5 and 6 and leave 7.
            if (!m_listKeys.contains(list))
                m_listKeys.insert(list, m_nextListKey++);
            p->listKey = m_listKeys.value(list);
            p->listStyle = list->format().style();
            p->listIndent = list->format().indent();
        }
        return p;
    }

    // The source is a grid with spans, while a model row owns its cells. A column span becomes one
    // wide cell; a row span becomes a cell in each row it covers.
    TablePtr readTable(QTextTable* source)
    {
        auto table = std::make_shared<WordTableData>();
        const QList<QTextLength> constraints = source->format().columnWidthConstraints();
        // Columns without a fixed width get an equal share of the default text width.
        auto widthOf = [&](int column) {
            const QTextLength length = column < constraints.size() ? constraints.at(column) : QTextLength();
            return length.type() == QTextLength::FixedLength ? length.rawValue() * rtf_format::pointsPerUnit
                                                             : rtf_format::openTextWidth / source->columns();
        };
        for (int r = 0; r < source->rows(); ++r) {
            WordRowData row;
            for (int c = 0; c < source->columns();) {
                const QTextTableCell cell = source->cellAt(r, c);
                // A cell spanning 3 columns from column 1 gives 3 at c = 1, and the loop goes on
                // at column 4. The minimum of 1 keeps the loop moving.
                const int span = std::max(1, cell.columnSpan() - (c - cell.column()));
                auto data = std::make_shared<WordCellData>();
                data->width = 0;
                for (int i = 0; i < span; ++i)
                    data->width += widthOf(c + i);
                const QTextTableCellFormat format = cell.format().toTableCellFormat();
                const double sides[4] = {format.topBorder(), format.leftBorder(), format.bottomBorder(),
                                         format.rightBorder()};
                for (int side = 0; side < 4; ++side)
                    data->borders[side] = sides[side] > 0;
                if (format.hasProperty(QTextFormat::BackgroundBrush) && format.background().style() != Qt::NoBrush)
                    data->shading = format.background().color();
                data->direction = format.intProperty(rtf_format::CellTextDirection);
                // The grid returns the same cell for all the rows it spans: one spanning 3 rows
                // from row 2 gives 1 in row 2, and 2 in rows 3 and 4.
                if (cell.rowSpan() > 1)
                    data->verticalMerge = cell.row() == r ? 1 : 2;
                // The text is read in the span's top row alone; otherwise it would appear again in
                // each row below.
                if (cell.row() == r) {
                    bool first = true;
                    for (auto it = cell.begin(); !it.atEnd(); ++it)
                        if (it.currentBlock().isValid()) {
                            data->paragraphs.append(paragraph(it.currentBlock(), first));
                            first = false;
                        }
                }
                // The writer relies on a cell having at least one paragraph, both for its format
                // and for its \cell mark.
                if (data->paragraphs.isEmpty())
                    data->paragraphs.append(std::make_shared<WordParagraph>());
                row.cells.append(data);
                c += span;
            }
            table->rows.append(row);
        }
        return table;
    }

    int& m_nextListKey;
    QHash<const QTextList*, int> m_listKeys;
};

} // namespace

QByteArray writeWordRtf(const WordModel& model)
{
    RtfEmitter emitter(QStringLiteral("Times New Roman"), 12, rtf_format::twipsPerPoint);
    const QByteArray section = sectionFormat(emitter, model);
    StoryWriter writer(emitter);
    return emitter.document(writer.story(model.main), section);
}

// On failure the result is empty and nextListKey is unchanged. The blocks hold copies of the text
// and formats, so the temporary document can go when this returns.
QList<WordBlock> readWordBlocks(const QByteArray& rtf, int& nextListKey, bool& ok)
{
    QTextDocument doc;
    ok = readRtf(rtf, &doc);
    if (!ok)
        return {};
    return BlockReader(nextListKey).read(doc.rootFrame());
}
