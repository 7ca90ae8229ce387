/*
 * Keeps the main text, header and footer as stories of paragraphs and tables, and translates
 * between character positions and the objects behind them. The start positions of blocks and table
 * rows are cached, so walk() can begin near the wanted place, and the editing methods find their
 * paragraph through it. An edit that alters lengths has to be reported through changed() before
 * positions are asked for again, or the cached starts are stale. Bookmarks hold a paragraph and an
 * offset instead of a position, so edits that move characters within or between paragraphs move
 * the anchors too.
 */
#include "platform/word/WordModel.h"

#include "platform/system/Exception.h"

#include <algorithm>
#include <cmath>

// ---- paragraphs

namespace {

// Only a format that breaks is changed: changing one copies the format its paragraphs share.
void withoutPageBreak(QTextBlockFormat& format)
{
    if (format.pageBreakPolicy() != QTextFormat::PageBreak_Auto)
        format.setPageBreakPolicy(QTextFormat::PageBreak_Auto);
}

} // namespace

// The paragraph mark is not counted here; code that works with positions adds 1 for it.
int WordParagraph::length() const
{
    int length = 0;
    for (const WordRun& run : runs)
        length += static_cast<int>(run.text.size());
    return length;
}

QString WordParagraph::text() const
{
    QString text;
    for (const WordRun& run : runs)
        text += run.text;
    return text;
}

// With runs "ab" and "cd", offset 2 still gives the format of "ab" and offset 3 that of "cd". An
// empty paragraph, or an offset past the text, gives the format of the paragraph mark.
QTextCharFormat WordParagraph::formatAt(int offset) const
{
    int position = 0;
    for (const WordRun& run : runs) {
        const int end = position + static_cast<int>(run.text.size());
        // Typing continues the character before; at the paragraph's start, the one after.
        if ((offset > position && offset <= end) || (offset == 0 && position == 0 && !run.text.isEmpty()))
            return run.format;
        position = end;
    }
    return markFormat;
}

// Makes a run boundary at offset, so that callers can then handle whole runs. Nothing happens when
// a boundary is already there or the offset lies outside the text.
void WordParagraph::splitRunsAt(int offset)
{
    int position = 0;
    for (qsizetype i = 0; i < runs.size(); ++i) {
        const int end = position + static_cast<int>(runs.at(i).text.size());
        if (offset > position && offset < end) {
            WordRun tail{runs.at(i).text.mid(offset - position), runs.at(i).format};
            runs[i].text.truncate(offset - position);
            runs.insert(i + 1, tail);
            return;
        }
        position = end;
    }
}

void WordParagraph::insert(int offset, const QString& text, const QTextCharFormat& format)
{
    if (text.isEmpty())
        return;
    // After the split the offset falls between two runs. Text whose format equals a neighbour's
    // joins that run, the left one first; otherwise it becomes a run of its own. Plain "X" put at
    // 2 into plain "abcd" leaves the runs "abX" and "cd", so neighbouring runs may share a format.
    splitRunsAt(offset);
    int position = 0;
    qsizetype index = 0;
    while (index < runs.size() && position < offset) {
        position += static_cast<int>(runs.at(index).text.size());
        ++index;
    }
    if (index > 0 && runs.at(index - 1).format == format)
        runs[index - 1].text += text;
    else if (index < runs.size() && runs.at(index).format == format)
        runs[index].text.prepend(text);
    else
        runs.insert(index, WordRun{text, format});
}

void WordParagraph::remove(int from, int to)
{
    if (to <= from)
        return;
    // With boundaries at both ends each run lies wholly inside or wholly outside the removed part.
    // The position below goes on counting with the lengths before removal, so from and to keep
    // their meaning while runs disappear.
    splitRunsAt(from);
    splitRunsAt(to);
    int position = 0;
    for (qsizetype i = 0; i < runs.size();) {
        const int end = position + static_cast<int>(runs.at(i).text.size());
        if (position >= from && end <= to) {
            runs.removeAt(i);
        } else {
            ++i;
        }
        position = end;
    }
}

// Keeps the text before offset here and returns the rest as a new paragraph with the same
// paragraph and mark formats. The page break stays with the first half, since a copy of it would
// start a second new page. At offset 0 all text moves and this paragraph is left empty.
ParagraphPtr WordParagraph::splitAt(int offset)
{
    splitRunsAt(offset);
    auto tail = std::make_shared<WordParagraph>(*this);
    tail->runs.clear();
    withoutPageBreak(tail->format);
    int position = 0;
    for (qsizetype i = 0; i < runs.size();) {
        const int end = position + static_cast<int>(runs.at(i).text.size());
        if (position >= offset) {
            tail->runs.append(runs.takeAt(i));
        } else {
            ++i;
        }
        position = end;
    }
    return tail;
}

void WordParagraph::append(const WordParagraph& other)
{
    for (const WordRun& run : other.runs)
        insert(length(), run.text, run.format);
    // The joined paragraph ends in the other one's mark, so it takes that mark's character format,
    // while the paragraph format stays its own.
    markFormat = other.markFormat;
}

ParagraphPtr newEmptyParagraph(const WordParagraph& like)
{
    auto paragraph = std::make_shared<WordParagraph>();
    paragraph->format = like.format;
    withoutPageBreak(paragraph->format);
    paragraph->markFormat = like.markFormat;
    return paragraph;
}

// ---- cells

bool sameEdge(double a, double b)
{
    // Edges are sums of widths in floating point and rarely match exactly, so edges less than 0.05
    // point apart count as one.
    return std::abs(a - b) < 0.05;
}

// Measured from the left edge of the row's first cell. A column equal to the number of cells gives
// the width of the whole row.
double leftOf(const WordRowData& row, int column)
{
    double left = 0;
    for (int c = 0; c < column; ++c)
        left += row.cells.at(c)->width;
    return left;
}

namespace {

// Index of the cell of row that spans exactly [left, right), or -1.
int cellSpanning(const WordRowData& row, double left, double right)
{
    // With widths 100, 50 and 50, the span 100 to 150 gives 1, while 100 to 200 gives -1 because
    // two cells share it.
    double x = 0;
    for (qsizetype c = 0; c < row.cells.size(); ++c) {
        const double width = row.cells.at(c)->width;
        if (sameEdge(x, left) && sameEdge(x + width, right))
            return int(c);
        x += width;
    }
    return -1;
}

} // namespace

// Lists, from top to bottom, the cells that continue the given cell downwards, without the cell
// itself. Cells are matched by their edges, not by column number, because rows may be divided
// differently. The first row without a continuing cell (verticalMerge 2) at those edges ends the
// list.
QList<WordCellIndex> continuationBelow(const WordTableData& table, WordCellIndex place)
{
    QList<WordCellIndex> below;
    const WordRowData& row = table.rows.at(place.row);
    const double left = leftOf(row, place.column);
    const double right = left + row.cells.at(place.column)->width;
    for (qsizetype r = place.row + 1; r < table.rows.size(); ++r) {
        const int c = cellSpanning(table.rows.at(r), left, right);
        if (c < 0 || table.rows.at(r).cells.at(c)->verticalMerge != 2)
            break;
        below.append({int(r), c});
    }
    return below;
}

// Two empty paragraphs already count as content. The cell must hold at least one paragraph, as
// first() is taken without a check.
bool cellHasContent(const WordCellData& cell)
{
    return cell.paragraphs.size() > 1 || cell.paragraphs.first()->length() > 0;
}

// ---- positions

int cellLength(const WordCellData& cell)
{
    // Each paragraph adds one for its mark, the last one's being the cell mark: a cell with "ab"
    // and an empty paragraph has length 3 + 1 = 4.
    int length = 0;
    for (const ParagraphPtr& paragraph : cell.paragraphs)
        length += paragraph->length() + 1;
    return length;
}

int rowLength(const WordRowData& row)
{
    int length = 1; // the row mark
    for (const CellPtr& cell : row.cells)
        length += cellLength(*cell);
    return length;
}

// Searches outwards from the row where the cell was last seen, for near 5 in the order 5, 4, 6, 3,
// 7, so that a cell shifted by a few rows is found quickly. Returns -1 when the table no longer
// holds it.
int rowOf(const WordTableData& table, const CellPtr& cell, int near)
{
    const int rows = int(table.rows.size());
    // The inner max keeps the upper bound from falling below the lower one for a table without
    // rows, which std::clamp does not allow.
    near = std::clamp(near, 0, std::max(0, rows - 1));
    for (int distance = 0; distance < rows; ++distance)
        for (int row : {near - distance, near + distance})
            if (row >= 0 && row < rows && table.rows.at(row).cells.contains(cell))
                return row;
    return -1;
}

namespace {

int blockLength(const WordModel& model, const WordBlock& block)
{
    return block.paragraph ? block.paragraph->length() + 1 : model.tableLength(*block.table);
}

// The start of part, counting on from the last start known.
template <typename LengthOf>
int partStart(WordPartIndex& index, int count, int part, LengthOf lengthOf)
{
    // The first index.valid entries of starts are known and the rest are filled in on demand:
    // parts of length 3, 5 and 2 start at 0, 3 and 8. Only a different count is noticed here, not
    // a part whose length changed, so edits must report that through changed(). The part must be
    // below count.
    if (index.starts.size() != count)
        index.starts.resize(count);
    index.valid = std::min(index.valid, count);
    if (index.valid == 0 && count > 0) {
        index.starts[0] = 0;
        index.valid = 1;
    }
    while (index.valid <= part) {
        index.starts[index.valid] = index.starts[index.valid - 1] + lengthOf(index.valid - 1);
        ++index.valid;
    }
    return index.starts[part];
}

// The last part starting at or before position (0 when none).
template <typename LengthOf>
int partAt(WordPartIndex& index, int count, int position, LengthOf lengthOf)
{
    if (count == 0)
        return 0;
    // Makes sure that at least one start is known, as the next line reads the last known one.
    partStart(index, count, 0, lengthOf);
    if (index.starts[index.valid - 1] <= position) {
        int part = index.valid - 1;
        // Goes on only until a start lies past position, so parts further on are not measured for
        // a place near the beginning.
        while (part + 1 < count && partStart(index, count, part + 1, lengthOf) <= position)
            ++part;
        return part;
    }
    // Finds the first known start past position and steps one back: with starts 0, 3 and 8,
    // position 4 gives part 1. A negative position gives part 0.
    const auto after = std::upper_bound(index.starts.begin(), index.starts.begin() + index.valid, position);
    return std::max(0, int(after - index.starts.begin()) - 1);
}

} // namespace

int WordModel::tableLength(WordTableData& table) const
{
    // A negative length means that it has to be worked out again. The starts do not include the
    // end of the last row, so that row's length is added.
    if (table.index.length < 0) {
        const int rows = int(table.rows.size());
        table.index.length = rows == 0 ? 0 : rowStart(table, rows - 1) + rowLength(table.rows.last());
    }
    return table.index.length;
}

// The result counts from the start of the table, not of the story.
int WordModel::rowStart(WordTableData& table, int row) const
{
    return partStart(table.index, int(table.rows.size()), row, [&](int r) { return rowLength(table.rows.at(r)); });
}

// Needs at least one block. A story is created with one paragraph, and removeText() never joins
// the final paragraph away.
int WordModel::storyLength(WordStory& story) const
{
    if (story.index.length < 0) {
        const int blocks = int(story.blocks.size());
        story.index.length = blockStart(story, blocks - 1) + blockLength(*this, story.blocks.last());
    }
    return story.index.length;
}

int WordModel::blockStart(WordStory& story, int block) const
{
    return partStart(story.index, int(story.blocks.size()), block,
                     [&](int b) { return blockLength(*this, story.blocks.at(b)); });
}

// A row of -1 means a paragraph outside tables. A change inside a table is reported twice, to the
// rows of the table and to the blocks of the story, because both the rows and the blocks behind it
// shift by delta characters.
void WordModel::changed(WordStory& story, int block, int row, int delta)
{
    if (row >= 0)
        story.blocks.at(block).table->index.changedAt(row, delta);
    story.index.changedAt(block, delta);
}

void WordModel::changed(const WordCellTarget& target, int delta)
{
    // The remembered row is only a hint, since rows may have been added or removed since, so the
    // cell is looked for again before its row is reported.
    const int row = rowOf(*target.table, target.cell, target.row);
    if (row < 0)
        throw Exception(QString::fromUtf8("Błąd tabeli dokumentu: komórka nie istnieje"));
    changed(storyOf(target.table), blockOf(target.table), row, delta);
}

// True when either end of a bookmark is anchored in one of the cell's paragraphs; a bookmark that
// merely spans the cell from outside does not count.
bool WordModel::holdsBookmark(const WordCellData& cell) const
{
    for (const WordBookmarkData& bookmark : bookmarks)
        for (const WordAnchor* anchor : {&bookmark.start, &bookmark.end})
            if (const ParagraphPtr paragraph = anchor->paragraph.lock();
                paragraph && cell.paragraphs.contains(paragraph))
                return true;
    return false;
}

namespace {

// Visits the cells of one table row, starting at position, that reach from start to end, and
// the row mark when the walk gets there; false when the visitor stopped.
bool walkRow(const TablePtr& table, int block, int row, int position, int from, int to, const WordVisitor& visit)
{
    const QList<CellPtr>& cells = table->rows.at(row).cells;
    for (const CellPtr& cell : cells) {
        if (position > to)
            return true;
        const int start = position;
        // A cell that ends exactly at from is still visited: one covering 10 to 14 is reached from
        // 14 but not from 15. Once a cell is reached, its paragraphs are reported without a check
        // against the range, and so is the row mark after the last cell, so visitors must compare
        // positions themselves.
        if (const int length = cellLength(*cell); position + length < from) {
            position += length;
            continue;
        }
        for (qsizetype p = 0; p < cell->paragraphs.size(); ++p) {
            const ParagraphPtr& paragraph = cell->paragraphs.at(p);
            if (visit.paragraph
                && !visit.paragraph(
                    {paragraph, position, cell, table, block, row, p + 1 == cell->paragraphs.size(), false}))
                return false;
            position += paragraph->length() + 1;
        }
        if (visit.cell)
            visit.cell({cell, block, row, start, position});
    }
    if (visit.rowMark)
        visit.rowMark(position);
    return true;
}

} // namespace

// Both ends are inclusive, so a paragraph that starts exactly at end is visited too. Visitors must
// not add or remove blocks, rows or cells, because the loops hold references into these lists;
// removeText() therefore collects the places first and edits afterwards.
void WordModel::walk(WordStory& story, int start, int end, const WordVisitor& visit) const
{
    const int blocks = int(story.blocks.size());
    const auto lengthOf = [&](int b) { return blockLength(*this, story.blocks.at(b)); };
    for (int b = partAt(story.index, blocks, start, lengthOf); b < blocks; ++b) {
        const int blockPosition = blockStart(story, b);
        if (blockPosition > end)
            return;
        const WordBlock& block = story.blocks.at(b);
        if (block.paragraph) {
            const bool last = b + 1 == blocks;
            const bool beforeTable = !last && story.blocks.at(b + 1).table;
            if (visit.paragraph
                && !visit.paragraph({block.paragraph, blockPosition, nullptr, nullptr, b, -1, last, beforeTable}))
                return;
            continue;
        }
        WordTableData& table = *block.table;
        const int rows = int(table.rows.size());
        const auto rowLengthOf = [&](int r) { return rowLength(table.rows.at(r)); };
        // The row is looked up relative to the table. When the table begins after start the
        // difference is negative, and partAt() then gives the first row.
        for (int r = partAt(table.index, rows, start - blockPosition, rowLengthOf); r < rows; ++r) {
            const int rowPosition = blockPosition + rowStart(table, r);
            if (rowPosition > end)
                return;
            if (!walkRow(block.table, b, r, rowPosition, start, end, visit))
                return;
        }
    }
}

WordPlace WordModel::paragraphAt(WordStory& story, int position) const
{
    std::optional<WordPlace> found;
    // The walk reaches one character further because a row mark belongs to no paragraph: for a
    // position on such a mark the paragraph starting right after it is taken. Otherwise the first
    // paragraph whose mark is at or after position wins, so with "abc" at 0 position 3 is still in
    // it and 4 in the next one.
    walk(story, position, position + 1,
         {[&](const WordPlace& p) {
              if (p.start + p.paragraph->length() >= position) {
                  found = p;
                  return false;
              }
              return true;
          },
          {},
          {}});
    if (found)
        return *found;
    // Past the end: the story's last paragraph.
    walk(story, storyLength(story) - 1, storyLength(story),
         {[&](const WordPlace& p) {
              found = p;
              return true;
          },
          {},
          {}});
    return *found;
}

// The story and block kept in the table are only a cache, used when the table really stands there.
// Blocks inserted or removed above make it stale; the table is then searched for in the three
// stories and the cache renewed.
int WordModel::blockOf(const TablePtr& table) const
{
    if (table->story && table->block >= 0 && table->block < table->story->blocks.size()
        && table->story->blocks.at(table->block).table == table)
        return table->block;
    for (const WordStory* story : {&main, &header, &footer})
        for (qsizetype b = 0; b < story->blocks.size(); ++b)
            if (story->blocks.at(b).table == table) {
                table->story = const_cast<WordStory*>(story);
                table->block = int(b);
                return int(b);
            }
    throw Exception(QString::fromUtf8("Błąd tabeli dokumentu: tabela została usunięta"));
}

WordStory& WordModel::storyOf(const TablePtr& table) const
{
    // Called for its side effect: it renews table->story, or throws when the table is gone.
    blockOf(table);
    return *table->story;
}

int WordModel::cellStart(const TablePtr& table, int row, int column) const
{
    WordStory& story = storyOf(table);
    int position = blockStart(story, blockOf(table)) + rowStart(*table, row);
    const QList<CellPtr>& cells = table->rows.at(row).cells;
    for (int c = 0; c < column; ++c)
        position += cellLength(*cells.at(c));
    return position;
}

// ---- model

QString normalisedBreaks(QString text)
{
    // The pair must go first; replacing "\r" before it would turn "\r\n" into two breaks and add
    // an empty paragraph.
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    text.replace(QChar(0x2029), QLatin1Char('\n'));
    return text;
}

namespace {

// A new story holds one empty paragraph in Word's default font.
void initStory(WordStory& story)
{
    auto paragraph = std::make_shared<WordParagraph>();
    paragraph->markFormat.setFontFamilies({QStringLiteral("Times New Roman")});
    paragraph->markFormat.setFontPointSize(12);
    story.blocks.append(WordBlock{paragraph, nullptr});
}

} // namespace

WordModel::WordModel()
{
    for (WordStory* story : {&main, &header, &footer}) {
        initStory(*story);
        // The constructor is private with WordModel as a friend, so std::make_unique could not
        // call it.
        story->selection.reset(new WordSelection(this, story));
    }
}

WordStory& WordModel::storyOfView()
{
    switch (view) {
    case WordSeekView::PrimaryHeader: return header;
    case WordSeekView::PrimaryFooter: return footer;
    default: return main;
    }
}

// Orientation alone decides which side is the width, whichever way round the sizes were given:
// 595.3 x 841.9 in landscape gives 841.9 x 595.3.
QSizeF WordModel::paperSize() const
{
    const double shorter = std::min(pageSetup.PageWidth, pageSetup.PageHeight);
    const double longer = std::max(pageSetup.PageWidth, pageSetup.PageHeight);
    if (pageSetup.Orientation == WordOrientation::Landscape)
        return {longer, shorter};
    return {shorter, longer};
}

double WordModel::textWidth() const
{
    // A4 portrait with the default margins leaves 595.3 - 70.9 - 70.9 = 453.5. The lower limit of
    // 36 keeps cell widths positive when the margins take up the page.
    return std::max(36.0, paperSize().width() - pageSetup.LeftMargin - pageSetup.RightMargin);
}

namespace {

// The paragraphs that hold the paragraph of at, and where it stands among them.
QList<ParagraphPtr>& cellParagraphs(const WordPlace& at, qsizetype& index)
{
    index = at.cell->paragraphs.indexOf(at.paragraph);
    return at.cell->paragraphs;
}

} // namespace

// Splits the paragraph and moves at on to the second half, so the caller can continue there with
// offset 0. Anchors behind the offset follow their text, and one exactly at the offset stays at
// the end of the first half. Splitting "Hello" at 2, an anchor at 4 becomes 2 in the tail, and a
// start of 10 becomes 13.
ParagraphPtr WordModel::splitParagraph(WordStory& story, WordPlace& at, int offset)
{
    ParagraphPtr tail = at.paragraph->splitAt(offset);
    for (WordBookmarkData& bookmark : bookmarks)
        for (WordAnchor* anchor : {&bookmark.start, &bookmark.end})
            if (anchor->paragraph.lock() == at.paragraph && anchor->offset > offset) {
                anchor->paragraph = tail;
                anchor->offset -= offset;
            }
    if (at.cell) {
        qsizetype index = 0;
        cellParagraphs(at, index).insert(index + 1, tail);
    } else {
        story.blocks.insert(at.block + 1, WordBlock{tail, nullptr});
    }
    // The text only moved, so the story grows by the one new mark. This is reported for the first
    // half, before at.block moves on.
    changed(story, at.block, at.row, 1);
    at.paragraph = tail;
    at.start += offset + 1;
    if (!at.cell)
        ++at.block;
    return tail;
}

int WordModel::insertText(WordStory& story, int position, const QString& text,
                          const std::optional<QTextCharFormat>& format)
{
    // The normalised length is also what is returned, as positions move by it: "a\r\nb" has four
    // characters but adds three.
    const QString normalised = normalisedBreaks(text);
    if (normalised.isEmpty())
        return 0;
    WordPlace at = paragraphAt(story, position);
    // A position on a row mark yields a paragraph that starts after it, so the offset would be -1
    // without the clamp.
    int offset = std::clamp(position - at.start, 0, at.paragraph->length());
    // Taken once before anything is inserted, so that all pieces get the same format.
    const QTextCharFormat charFormat = format ? *format : at.paragraph->formatAt(offset);
    const QStringList pieces = normalised.split(QLatin1Char('\n'));
    for (qsizetype i = 0; i < pieces.size(); ++i) {
        // A break splits at the end of the piece just inserted: "X\nY" put at 2 into "abcd" gives
        // "abX" and "Ycd".
        if (i > 0) {
            splitParagraph(story, at, offset);
            offset = 0;
        }
        const QString& piece = pieces.at(i);
        at.paragraph->insert(offset, piece, charFormat);
        // An anchor exactly at the insertion point stays. Text added at a bookmark's start
        // therefore falls inside it, and text added at its end stays outside.
        for (WordBookmarkData& bookmark : bookmarks)
            for (WordAnchor* anchor : {&bookmark.start, &bookmark.end})
                if (anchor->paragraph.lock() == at.paragraph && anchor->offset > offset)
                    anchor->offset += static_cast<int>(piece.size());
        offset += static_cast<int>(piece.size());
        changed(story, at.block, at.row, static_cast<int>(piece.size()));
    }
    return static_cast<int>(normalised.size());
}

// Removes what lies in [start, end) and returns how many marks in that range had to stay, row
// marks included. Removing 2 to 7 from "abcd" and "efgh" leaves one paragraph "abgh" and returns
// 0.
int WordModel::removeText(WordStory& story, int start, int end)
{
    QList<WordPlace> places;
    int kept = 0;
    walk(story, start, end,
         {[&](const WordPlace& p) {
              places.append(p);
              return true;
          },
          {},
          [&](int mark) {
              if (mark >= start && mark < end)
                  ++kept;
          }});
    // Going backwards keeps the collected starts and block numbers of the earlier paragraphs right
    // while later ones shrink or disappear.
    for (qsizetype i = places.size() - 1; i >= 0; --i) {
        const WordPlace& entry = places.at(i);
        const int mark = entry.start + entry.paragraph->length();
        // The walk also reports paragraphs that merely touch the range; those are left alone.
        if (mark < start || entry.start >= end)
            continue;
        const int from = std::max(start, entry.start) - entry.start;
        const int to = std::min(end, mark) - entry.start;
        if (to > from) {
            entry.paragraph->remove(from, to);
            changed(story, entry.block, entry.row, from - to);
            // Anchors inside the removed piece fall back to its beginning, and those behind it
            // move left by its length.
            for (WordBookmarkData& bookmark : bookmarks)
                for (WordAnchor* anchor : {&bookmark.start, &bookmark.end})
                    if (anchor->paragraph.lock() == entry.paragraph && anchor->offset > from)
                        anchor->offset = anchor->offset <= to ? from : anchor->offset - (to - from);
        }
        if (mark < start || mark >= end)
            continue;
        if (entry.lastInContainer || entry.followedByTable) {
            ++kept; // cell marks, the final mark and the mark before a table stay
            continue;
        }
        // Counts blocks outside tables; inside a cell cellParagraphs() overwrites it with the
        // place in the cell's own list.
        qsizetype index = entry.block;
        QList<ParagraphPtr>* inCell = entry.cell ? &cellParagraphs(entry, index) : nullptr;
        const ParagraphPtr next = inCell ? inCell->at(index + 1) : story.blocks.at(index + 1).paragraph;
        // Must be read before the join, because anchors of the next paragraph move by the length
        // that was there before.
        const int length = entry.paragraph->length();
        entry.paragraph->append(*next);
        for (WordBookmarkData& bookmark : bookmarks)
            for (WordAnchor* anchor : {&bookmark.start, &bookmark.end})
                if (anchor->paragraph.lock() == next) {
                    anchor->paragraph = entry.paragraph;
                    anchor->offset += length;
                }
        if (inCell)
            inCell->removeAt(index + 1);
        else
            story.blocks.removeAt(index + 1);
        // The next paragraph's text was only moved, so just its separating mark is lost.
        changed(story, entry.block, entry.row, -1);
    }
    return kept;
}

void WordModel::insertBlocksAt(WordStory& story, int position, const QList<WordBlock>& blocks)
{
    if (blocks.isEmpty())
        return;
    WordPlace at = paragraphAt(story, position);
    if (at.cell)
        throw Exception(
            QString::fromUtf8("Błąd wstawiania do dokumentu: w komórce tabeli nie można wstawić pliku ani tabeli"));
    const int offset = std::clamp(position - at.start, 0, at.paragraph->length());
    const bool breakBefore = at.paragraph->format.pageBreakPolicy() & QTextFormat::PageBreak_AlwaysBefore;
    int added = 0;
    // The blocks go between the two halves, with at already on the second. A paragraph thus always
    // follows them, even when inserting at the very end of the story.
    if (offset > 0) {
        splitParagraph(story, at, offset);
    } else if (breakBefore && blocks.first().paragraph) {
        // What is inserted in front of a page break's paragraph starts the new page itself.
        at.paragraph->format.setPageBreakPolicy(QTextFormat::PageBreak_Auto);
        blocks.first().paragraph->format.setPageBreakPolicy(QTextFormat::PageBreak_AlwaysBefore);
    } else if (breakBefore && at.paragraph->length() == 0) {
        // A table cannot carry the break: it goes behind the empty paragraph that does.
        ++at.block;
        // The empty paragraph was the story's last, so a table behind it would end the story. A
        // further paragraph is added, as a story has to end in one, and its mark counts as one
        // character.
        if (at.block == story.blocks.size() && blocks.last().table) {
            story.blocks.append(WordBlock{newEmptyParagraph(*at.paragraph), nullptr});
            added = 1;
        }
    }
    for (qsizetype i = 0; i < blocks.size(); ++i) {
        story.blocks.insert(at.block + i, blocks.at(i));
        added += blockLength(*this, blocks.at(i));
        if (const TablePtr& table = blocks.at(i).table) {
            // Fills the cache blockOf() reads, which spares a search through the stories.
            table->story = &story;
            table->block = int(at.block + i);
        }
    }
    changed(story, at.block, -1, added);
}

void WordModel::insertPageBreak(WordStory& story, int position)
{
    WordPlace at = paragraphAt(story, position);
    if (at.cell)
        throw Exception(
            QString::fromUtf8("Błąd wstawiania podziału strony: podziału strony nie można wstawić w komórce tabeli"));
    const int offset = std::clamp(position - at.start, 0, at.paragraph->length());
    // The break is a property of a paragraph, so what follows must begin one. At offset 0 nothing
    // is split and the character count stays the same; elsewhere the split adds one mark.
    ParagraphPtr next = offset == 0 ? at.paragraph : splitParagraph(story, at, offset);
    next->format.setPageBreakPolicy(QTextFormat::PageBreak_AlwaysBefore);
}

TablePtr WordModel::addTable(WordStory& story, int position, int rows, int columns)
{
    if (rows < 1 || columns < 1 || rows > 32767 || columns > 63)
        throw Exception(
            QString::fromUtf8("Błąd dodawania tabeli: niedozwolony rozmiar %1 x %2").arg(rows).arg(columns));
    const WordPlace at = paragraphAt(story, position);
    auto table = std::make_shared<WordTableData>();
    for (int r = 0; r < rows; ++r) {
        WordRowData row;
        for (int c = 0; c < columns; ++c) {
            auto cell = std::make_shared<WordCellData>();
            // The columns share the text width equally, so four columns on 453.5 points get
            // 113.375 each.
            cell->width = textWidth() / columns;
            cell->paragraphs.append(newEmptyParagraph(*at.paragraph));
            row.cells.append(cell);
        }
        table->rows.append(row);
    }
    insertBlocksAt(story, position, {WordBlock{nullptr, table}});
    return table;
}

// ---- bookmarks

WordAnchor WordModel::anchorAt(WordStory& story, int position, bool start) const
{
    // The paragraph and offset define the anchor; cell, table, block and row only record where it
    // was, to find it faster.
    const auto anchorOf = [](const WordPlace& at, int offset) {
        return WordAnchor{at.paragraph, offset, at.cell, at.table, at.block, at.row};
    };
    // An end is tied to the character before it. For a bookmark over "abc" and its mark, the end
    // at 4 becomes offset 4 of that paragraph, behind its mark, and not offset 0 of the next, so
    // it does not depend on what happens to the next paragraph. After a row mark no such paragraph
    // exists and the general lookup below applies.
    if (!start && position > 0) {
        std::optional<WordAnchor> found;
        walk(story, position - 1, position,
             {[&](const WordPlace& p) {
                  if (position > p.start && position <= p.start + p.paragraph->length() + 1) {
                      found = anchorOf(p, position - p.start);
                      return false;
                  }
                  return true;
              },
              {},
              {}});
        if (found)
            return *found;
    }
    const WordPlace at = paragraphAt(story, position);
    return anchorOf(at, std::clamp(position - at.start, 0, at.paragraph->length() + 1));
}

namespace {

// Where paragraph starts in the cell, or -1 when it has left the cell.
int offsetInCell(const WordCellData& cell, const ParagraphPtr& paragraph)
{
    int offset = 0;
    for (const ParagraphPtr& p : cell.paragraphs) {
        if (p == paragraph)
            return offset;
        offset += p->length() + 1;
    }
    return -1;
}

} // namespace

int WordModel::anchorPosition(WordStory& story, const WordAnchor& anchor) const
{
    const ParagraphPtr paragraph = anchor.paragraph.lock();
    if (!paragraph)
        return -1;
    // One past the length is allowed because an end may lie behind the mark. The limit matters
    // when the paragraph has become shorter than the stored offset.
    const int offset = std::min(anchor.offset, paragraph->length() + 1);
    // Where the anchor was set, when the paragraph is still there.
    if (const CellPtr cell = anchor.cell.lock()) {
        const TablePtr table = anchor.table.lock();
        const int inCell = offsetInCell(*cell, paragraph);
        // A lost table or cell, or a paragraph no longer in that cell, gives -1 here, and the full
        // walk below then searches the story. With a cell starting at 20 and holding "ab" and
        // "cd", offset 1 in the second paragraph gives 20 + 3 + 1 = 24.
        const int row = table && inCell >= 0 ? rowOf(*table, cell, anchor.row) : -1;
        if (row >= 0 && &storyOf(table) == &story)
            return cellStart(table, row, int(table->rows.at(row).cells.indexOf(cell))) + inCell + offset;
    } else if (anchor.block >= 0 && anchor.block < story.blocks.size()
               && story.blocks.at(anchor.block).paragraph == paragraph) {
        return blockStart(story, anchor.block) + offset;
    }
    // Remains -1 when the paragraph still exists somewhere but is not part of this story.
    int position = -1;
    walk(story, 0, storyLength(story),
         {[&](const WordPlace& p) {
              if (p.paragraph != paragraph)
                  return true;
              position = p.start + offset;
              return false;
          },
          {},
          {}});
    return position;
}

void WordModel::dropDeadBookmarks()
{
    // Anchors do not keep their paragraphs alive, so a bookmark is dropped as soon as either of
    // its ends can no longer be found in its story.
    bookmarks.removeIf([this](const WordBookmarkData& b) {
        return anchorPosition(*b.story, b.start) < 0 || anchorPosition(*b.story, b.end) < 0;
    });
}
