#include "platform/word/WordModel.h"

#include "platform/system/Exception.h"

#include <algorithm>

// ---- paragraphs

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

ParagraphPtr WordParagraph::splitAt(int offset)
{
    splitRunsAt(offset);
    auto tail = std::make_shared<WordParagraph>(*this);
    tail->runs.clear();
    tail->format.setPageBreakPolicy(QTextFormat::PageBreak_Auto);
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
    markFormat = other.markFormat;
}

ParagraphPtr newEmptyParagraph(const WordParagraph& like)
{
    auto paragraph = std::make_shared<WordParagraph>();
    paragraph->format = like.format;
    paragraph->format.setPageBreakPolicy(QTextFormat::PageBreak_Auto);
    paragraph->markFormat = like.markFormat;
    return paragraph;
}

// ---- layout

const WordLayout::Paragraph& WordLayout::paragraphAt(int position) const
{
    // The last paragraph starting at or before position holds it, unless position is a row mark.
    auto after = std::upper_bound(paragraphs.begin(), paragraphs.end(), position,
                                  [](int pos, const Paragraph& p) { return pos < p.start; });
    if (after != paragraphs.begin()) {
        const Paragraph& before = *(after - 1);
        if (position <= before.start + before.paragraph->length())
            return before;
    }
    return after != paragraphs.end() ? *after : paragraphs.last();
}

namespace {

WordLayout computeLayout(const WordStory& story)
{
    WordLayout layout;
    int position = 0;
    for (qsizetype b = 0; b < story.blocks.size(); ++b) {
        const WordBlock& block = story.blocks.at(b);
        if (block.paragraph) {
            const bool last = b + 1 == story.blocks.size();
            const bool beforeTable = !last && story.blocks.at(b + 1).table;
            layout.paragraphs.append({block.paragraph, position, nullptr, nullptr, last, beforeTable});
            position += block.paragraph->length() + 1;
            continue;
        }
        const int tableStart = position;
        for (qsizetype r = 0; r < block.table->rows.size(); ++r) {
            const QList<CellPtr>& cells = block.table->rows.at(r).cells;
            for (qsizetype c = 0; c < cells.size(); ++c) {
                const int cellStart = position;
                const QList<ParagraphPtr>& paragraphs = cells.at(c)->paragraphs;
                for (qsizetype p = 0; p < paragraphs.size(); ++p) {
                    layout.paragraphs.append({paragraphs.at(p), position, cells.at(c), block.table, p + 1 == paragraphs.size(), false});
                    position += paragraphs.at(p)->length() + 1;
                }
                layout.cells.append({cells.at(c), block.table, int(r), int(c), cellStart, position});
            }
            layout.rowMarks.append(position);
            position += 1;
        }
        layout.tables.append({block.table, tableStart, position});
    }
    layout.length = position;
    return layout;
}

// Moves what follows the paragraph starting at start by delta characters, after text was
// typed into or removed from it, so the layout need not be made anew.
void shiftLayout(WordLayout& layout, int start, int delta)
{
    for (WordLayout::Paragraph& p : layout.paragraphs)
        if (p.start > start)
            p.start += delta;
    for (WordLayout::Cell& c : layout.cells) {
        if (c.start > start)
            c.start += delta;
        if (c.end > start)
            c.end += delta;
    }
    for (int& mark : layout.rowMarks)
        if (mark > start)
            mark += delta;
    for (WordLayout::Table& t : layout.tables) {
        if (t.start > start)
            t.start += delta;
        if (t.end > start)
            t.end += delta;
    }
    layout.length += delta;
}

} // namespace

const WordLayout& WordModel::layout(const WordStory& story) const
{
    if (!story.layoutCache)
        const_cast<WordStory&>(story).layoutCache = std::make_unique<WordLayout>(computeLayout(story));
    return *story.layoutCache;
}

void WordModel::invalidateLayouts()
{
    for (WordStory* story : {&main, &header, &footer})
        story->layoutCache.reset();
}

// ---- model

namespace {

// A new story holds one empty paragraph in Word's default font.
void initStory(WordStory& story)
{
    auto paragraph = std::make_shared<WordParagraph>();
    paragraph->markFormat.setFontFamilies({QStringLiteral("Times New Roman")});
    paragraph->markFormat.setFontPointSize(12);
    story.blocks.append(WordBlock{paragraph, nullptr});
}

// The list that holds paragraph, with its index there.
struct Container {
    QList<ParagraphPtr>* cellParagraphs = nullptr;
    qsizetype index = -1;
};

Container containerOf(WordStory& story, const ParagraphPtr& paragraph, const CellPtr& cell)
{
    Container container;
    if (cell) {
        container.cellParagraphs = &cell->paragraphs;
        container.index = cell->paragraphs.indexOf(paragraph);
        return container;
    }
    for (qsizetype i = 0; i < story.blocks.size(); ++i)
        if (story.blocks.at(i).paragraph == paragraph)
            container.index = i;
    return container;
}

QString normalisedBreaks(QString text)
{
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    text.replace(QChar(0x2029), QLatin1Char('\n'));
    return text;
}

} // namespace

WordModel::WordModel()
{
    for (WordStory* story : {&main, &header, &footer}) {
        initStory(*story);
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
    return std::max(36.0, paperSize().width() - pageSetup.LeftMargin - pageSetup.RightMargin);
}

QList<ParagraphPtr> paragraphsOf(const WordBlock& block)
{
    if (block.paragraph)
        return {block.paragraph};
    QList<ParagraphPtr> all;
    for (const WordRowData& row : block.table->rows)
        for (const CellPtr& cell : row.cells)
            all += cell->paragraphs;
    return all;
}

ParagraphPtr WordModel::splitParagraph(WordStory& story, const WordLayout::Paragraph& at, int offset)
{
    ParagraphPtr tail = at.paragraph->splitAt(offset);
    for (WordBookmarkData& bookmark : bookmarks)
        for (WordAnchor* anchor : {&bookmark.start, &bookmark.end})
            if (anchor->paragraph.lock() == at.paragraph && anchor->offset > offset) {
                anchor->paragraph = tail;
                anchor->offset -= offset;
            }
    const Container container = containerOf(story, at.paragraph, at.cell);
    if (container.cellParagraphs)
        container.cellParagraphs->insert(container.index + 1, tail);
    else
        story.blocks.insert(container.index + 1, WordBlock{tail, nullptr});
    invalidateLayouts();
    return tail;
}

int WordModel::insertText(WordStory& story, int position, const QString& text, const std::optional<QTextCharFormat>& format)
{
    const QString normalised = normalisedBreaks(text);
    if (normalised.isEmpty())
        return 0;
    WordLayout::Paragraph at = layout(story).paragraphAt(position);
    int offset = std::clamp(position - at.start, 0, at.paragraph->length());
    const QTextCharFormat charFormat = format ? *format : at.paragraph->formatAt(offset);
    const QStringList pieces = normalised.split(QLatin1Char('\n'));
    for (qsizetype i = 0; i < pieces.size(); ++i) {
        if (i > 0) {
            at.paragraph = splitParagraph(story, at, offset);
            offset = 0;
        }
        const QString& piece = pieces.at(i);
        at.paragraph->insert(offset, piece, charFormat);
        for (WordBookmarkData& bookmark : bookmarks)
            for (WordAnchor* anchor : {&bookmark.start, &bookmark.end})
                if (anchor->paragraph.lock() == at.paragraph && anchor->offset > offset)
                    anchor->offset += static_cast<int>(piece.size());
        offset += static_cast<int>(piece.size());
    }
    if (pieces.size() == 1 && story.layoutCache)
        shiftLayout(*story.layoutCache, at.start, static_cast<int>(normalised.size()));
    else
        invalidateLayouts();
    return static_cast<int>(normalised.size());
}

int WordModel::removeText(WordStory& story, int start, int end)
{
    const WordLayout& layout = this->layout(story);
    bool changed = false;
    int kept = static_cast<int>(std::count_if(layout.rowMarks.begin(), layout.rowMarks.end(),
                                              [&](int mark) { return mark >= start && mark < end; }));
    for (qsizetype i = layout.paragraphs.size() - 1; i >= 0; --i) {
        const WordLayout::Paragraph& entry = layout.paragraphs.at(i);
        const int mark = entry.start + entry.paragraph->length();
        if (mark < start || entry.start >= end)
            continue;
        const int from = std::max(start, entry.start) - entry.start;
        const int to = std::min(end, mark) - entry.start;
        if (to > from) {
            changed = true;
            entry.paragraph->remove(from, to);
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
        changed = true;
        const ParagraphPtr next = layout.paragraphs.at(i + 1).paragraph;
        const int length = entry.paragraph->length();
        entry.paragraph->append(*next);
        for (WordBookmarkData& bookmark : bookmarks)
            for (WordAnchor* anchor : {&bookmark.start, &bookmark.end})
                if (anchor->paragraph.lock() == next) {
                    anchor->paragraph = entry.paragraph;
                    anchor->offset += length;
                }
        const Container container = containerOf(story, next, entry.cell);
        if (container.cellParagraphs)
            container.cellParagraphs->removeAt(container.index);
        else
            story.blocks.removeAt(container.index);
    }
    if (changed)
        invalidateLayouts();
    return kept;
}

void WordModel::insertBlocksAt(WordStory& story, int position, const QList<WordBlock>& blocks)
{
    if (blocks.isEmpty())
        return;
    const WordLayout& layout = this->layout(story);
    const WordLayout::Paragraph at = layout.paragraphAt(position);
    if (at.cell)
        throw Exception(QString::fromUtf8("Błąd wstawiania do dokumentu: w komórce tabeli nie można wstawić pliku ani tabeli"));
    const int offset = std::clamp(position - at.start, 0, at.paragraph->length());
    qsizetype index = containerOf(story, at.paragraph, nullptr).index;
    const bool breakBefore = at.paragraph->format.pageBreakPolicy() & QTextFormat::PageBreak_AlwaysBefore;
    if (offset > 0) {
        splitParagraph(story, at, offset);
        ++index;
    } else if (breakBefore && blocks.first().paragraph) {
        // What is inserted in front of a page break's paragraph starts the new page itself.
        at.paragraph->format.setPageBreakPolicy(QTextFormat::PageBreak_Auto);
        blocks.first().paragraph->format.setPageBreakPolicy(QTextFormat::PageBreak_AlwaysBefore);
    } else if (breakBefore && at.paragraph->length() == 0) {
        // A table cannot carry the break: it goes behind the empty paragraph that does.
        ++index;
        if (index == story.blocks.size() && blocks.last().table)
            story.blocks.append(WordBlock{newEmptyParagraph(*at.paragraph), nullptr});
    }
    for (qsizetype i = 0; i < blocks.size(); ++i)
        story.blocks.insert(index + i, blocks.at(i));
    invalidateLayouts();
}

void WordModel::insertPageBreak(WordStory& story, int position)
{
    const WordLayout& layout = this->layout(story);
    const WordLayout::Paragraph at = layout.paragraphAt(position);
    if (at.cell)
        throw Exception(QString::fromUtf8("Błąd wstawiania podziału strony: podziału strony nie można wstawić w komórce tabeli"));
    const int offset = std::clamp(position - at.start, 0, at.paragraph->length());
    ParagraphPtr next = offset == 0 ? at.paragraph : splitParagraph(story, at, offset);
    next->format.setPageBreakPolicy(QTextFormat::PageBreak_AlwaysBefore);
}

TablePtr WordModel::addTable(WordStory& story, int position, int rows, int columns)
{
    if (rows < 1 || columns < 1 || rows > 32767 || columns > 63)
        throw Exception(QString::fromUtf8("Błąd dodawania tabeli: niedozwolony rozmiar %1 x %2").arg(rows).arg(columns));
    const WordLayout& layout = this->layout(story);
    const WordLayout::Paragraph at = layout.paragraphAt(position);
    auto table = std::make_shared<WordTableData>();
    for (int r = 0; r < rows; ++r) {
        WordRowData row;
        for (int c = 0; c < columns; ++c) {
            auto cell = std::make_shared<WordCellData>();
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

WordAnchor WordModel::anchorAt(const WordStory& story, int position, bool start) const
{
    const WordLayout& layout = this->layout(story);
    if (start || position == 0) {
        const WordLayout::Paragraph& at = layout.paragraphAt(position);
        return WordAnchor{at.paragraph, std::clamp(position - at.start, 0, at.paragraph->length() + 1)};
    }
    for (const WordLayout::Paragraph& p : layout.paragraphs)
        if (position > p.start && position <= p.start + p.paragraph->length() + 1)
            return WordAnchor{p.paragraph, position - p.start};
    const WordLayout::Paragraph& at = layout.paragraphAt(position);
    return WordAnchor{at.paragraph, std::clamp(position - at.start, 0, at.paragraph->length() + 1)};
}

int WordModel::anchorPosition(const WordStory& story, const WordAnchor& anchor) const
{
    const ParagraphPtr paragraph = anchor.paragraph.lock();
    if (!paragraph)
        return -1;
    for (const WordLayout::Paragraph& p : layout(story).paragraphs)
        if (p.paragraph == paragraph)
            return p.start + std::min(anchor.offset, paragraph->length() + 1);
    return -1;
}

void WordModel::dropDeadBookmarks()
{
    bookmarks.removeIf([this](const WordBookmarkData& b) {
        return anchorPosition(*b.story, b.start) < 0 || anchorPosition(*b.story, b.end) < 0;
    });
}
