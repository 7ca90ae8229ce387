/*
 * Edits a document held in the model as stories of paragraphs and tables, through light handles
 * for ranges, fonts, paragraphs, shading, borders and bookmarks. A handle keeps a story and
 * character positions, in which a paragraph or cell mark counts as one, and most changes walk the
 * story to find what those positions cover. A range can also carry a target cell, which is then
 * changed directly without a walk. Handles do not own the model, so the document must outlive
 * them, and their positions do not follow edits made through other handles. Bookmarks hold anchors
 * instead and are resolved again at each use.
 */
#include "platform/word/WordDocument.h"

#include "platform/system/Exception.h"
#include "platform/system/TextFile.h"
#include "platform/word/WordModel.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <array>

// An index outside 1 to 16 gives an invalid colour, which the callers here take as a request to
// remove the colour, not as black.
QColor wordColor(int colorIndex)
{
    // Slot 0 is a filler, so the index is used without an offset: 6 gives 0xFF0000, red. The
    // missing alpha does no harm, as QColor ignores it when built from a QRgb.
    static const std::array<QRgb, 17> colors = {0,        0x000000, 0x0000FF, 0x00FFFF, 0x00FF00, 0xFF00FF,
                                                0xFF0000, 0xFFFF00, 0xFFFFFF, 0x000080, 0x008080, 0x008000,
                                                0x800080, 0x800000, 0x808000, 0x808080, 0xC0C0C0};
    if (colorIndex < 1 || colorIndex > 16)
        return QColor();
    return QColor(colors[colorIndex]);
}

namespace {

// The paragraphs whose text or mark lies in [start, end], the paragraph of a collapsed range included.
template <typename Visit>
void forParagraphs(const WordModel& model, WordStory& story, int start, int end, Visit visit)
{
    model.walk(story, start, end,
               {[&](const WordPlace& p) {
                    // A paragraph at 10 with 5 characters has its mark at 15. A collapsed range at
                    // 15 belongs to it, and 15 to 20 touches it through the mark, but 5 to 10 ends
                    // before it.
                    const int mark = p.start + p.paragraph->length();
                    const bool holds = start >= p.start && start <= mark;
                    if (start == end ? holds : (p.start < end && mark >= start))
                        visit(p);
                    // A collapsed range has just one paragraph, so the walk need not go on once
                    // that is found.
                    return !(start == end && holds);
                },
                {},
                {}});
}

// Cells whose mark lies in the range.
QList<CellPtr> cellsWithMarkIn(const WordModel& model, WordStory& story, int start, int end)
{
    QList<CellPtr> cells;
    model.walk(story, start, end,
               {{},
                [&](const WordCellPlace& c) {
                    // The end of a cell lies behind its mark. For a cell from 10 to 16 the mark is
                    // at 15, so the range 10 to 16 holds it and 10 to 15 does not.
                    if (c.end - 1 >= start && c.end - 1 < end)
                        cells.append(c.cell);
                },
                {}});
    return cells;
}

// Cells the range touches; a collapsed range touches the cell it stands in.
QList<CellPtr> cellsTouched(const WordModel& model, WordStory& story, int start, int end)
{
    QList<CellPtr> cells;
    model.walk(story, start, end,
               {{},
                [&](const WordCellPlace& c) {
                    if (start == end ? (start >= c.start && start < c.end) : (c.start < end && c.end > start))
                        cells.append(c.cell);
                },
                {}});
    return cells;
}

// Gives each side its slot in the borders of cells and paragraphs. All border changes here go
// through it, so that they agree on the order.
int sideIndex(WordBorder side)
{
    switch (side) {
    case WordBorder::Top: return 0;
    case WordBorder::Left: return 1;
    case WordBorder::Bottom: return 2;
    case WordBorder::Right: return 3;
    }
    return 0;
}

Qt::Alignment qtAlignment(WordAlignment alignment)
{
    switch (alignment) {
    case WordAlignment::Center: return Qt::AlignHCenter;
    case WordAlignment::Right: return Qt::AlignRight;
    case WordAlignment::Justify: return Qt::AlignJustify;
    default: return Qt::AlignLeft;
    }
}

// The paragraphs a cell's range covers: all of them, or the last one from where the range starts.
QList<ParagraphPtr> targetParagraphs(const WordCellTarget& target)
{
    // A tail of zero or more narrows the target to the last paragraph; a negative one means the
    // whole cell. This relies on a cell having at least one paragraph.
    const QList<ParagraphPtr>& paragraphs = target.cell->paragraphs;
    return target.tail >= 0 ? paragraphs.sliced(paragraphs.size() - 1) : paragraphs;
}

// Text with one of these characters needs more than one paragraph, which the shortcuts for a
// single paragraph cannot make.
bool hasBreaks(const QString& text)
{
    return std::any_of(text.begin(), text.end(),
                       [](QChar ch) { return ch == u'\n' || ch == u'\r' || ch == QChar(0x2029); });
}

// An invalid colour removes the property, so the text has no background of its own instead of a
// painted one.
void setBackground(QTextCharFormat& format, const QColor& color)
{
    if (color.isValid())
        format.setBackground(color);
    else
        format.clearBackground();
}

} // namespace

// ---- font

WordFont::WordFont(WordModel* model, WordStory* story, int start, int end, bool selection, WordCellTarget target)
    : m_model(model), m_story(story), m_start(start), m_end(end), m_selection(selection), m_target(std::move(target))
{
}

// Works in one of three ways: a collapsed selection keeps the format for the next insertion, a
// target cell is changed directly, and any other range is cut into runs at its edges. The kind
// picks the memo in the model and the argument carries the value being set, so both must match
// what the change does.
template <typename Change>
void WordFont::apply(int kind, const WordChangeArgument& argument, Change change)
{
    WordFormatMemo<QTextCharFormat>& memo = m_model->charMemos[std::size_t(kind)];
    const auto changed = [&](QTextCharFormat& format) { changeShared(memo, argument, format, change); };
    if (m_selection && m_start == m_end) {
        const WordPlace at = m_model->paragraphAt(*m_story, m_start);
        // A format already pending at this position is built upon, so bold followed by italic at
        // the same place gives both. One left from another position is replaced by the format
        // found here.
        if (!m_story->pendingFormat || m_story->pendingAt != m_start)
            m_story->pendingFormat = at.paragraph->formatAt(m_start - at.start);
        m_story->pendingAt = m_start;
        change(*m_story->pendingFormat);
        // An empty paragraph has no run that could show the format, so its mark takes it too.
        if (at.paragraph->length() == 0)
            change(at.paragraph->markFormat);
        return;
    }
    if (m_target.cell) {
        // For a whole cell the negative tail becomes 0, so every run is taken. Otherwise only the
        // last paragraph is visited, and the change starts at the tail.
        const int from = std::max(0, m_target.tail);
        for (const ParagraphPtr& paragraph : targetParagraphs(m_target)) {
            paragraph->splitRunsAt(from);
            int position = 0;
            for (WordRun& run : paragraph->runs) {
                // The split made a run begin exactly at this offset, so comparing run starts is
                // enough: runs of 4 and 6 characters split at 6 become 4, 2 and 4, and only the
                // last one changes.
                if (position >= from)
                    changed(run.format);
                position += static_cast<int>(run.text.size());
            }
            changed(paragraph->markFormat);
        }
        return;
    }
    forParagraphs(*m_model, *m_story, m_start, m_end, [&](const WordPlace& p) {
        const int length = p.paragraph->length();
        // The range is turned into offsets within the paragraph: for one at 10 with 8 characters,
        // the range 14 to 30 gives 4 to 8.
        const int from = std::clamp(m_start - p.start, 0, length);
        const int to = std::clamp(m_end - p.start, 0, length);
        // Both edges are split before the loop, so no run lies partly inside the range and the
        // list of runs does not change while it is walked.
        p.paragraph->splitRunsAt(from);
        p.paragraph->splitRunsAt(to);
        int position = 0;
        for (WordRun& run : p.paragraph->runs) {
            if (position >= from && position < to)
                changed(run.format);
            position += static_cast<int>(run.text.size());
        }
        // The mark counts as a character at the paragraph's end: with the mark at 18, a range
        // ending at 18 leaves its format alone and one ending at 19 changes it.
        if (p.start + length >= m_start && p.start + length < m_end)
            changed(p.paragraph->markFormat);
    });
}

// A format is only set where it differs: setting a property copies the format it shares.
void WordFont::SetBold(bool on)
{
    const int weight = on ? QFont::Bold : QFont::Normal;
    apply(int(WordCharChange::Bold), weight, [weight](QTextCharFormat& f) {
        if (f.fontWeight() != weight)
            f.setFontWeight(weight);
    });
}

void WordFont::SetItalic(bool on)
{
    apply(int(WordCharChange::Italic), on, [on](QTextCharFormat& f) {
        if (f.fontItalic() != on)
            f.setFontItalic(on);
    });
}

void WordFont::SetUnderline(bool on)
{
    apply(int(WordCharChange::Underline), on, [on](QTextCharFormat& f) {
        if (f.fontUnderline() != on)
            f.setFontUnderline(on);
    });
}

void WordFont::SetStrikeThrough(bool on)
{
    apply(int(WordCharChange::StrikeThrough), on, [on](QTextCharFormat& f) {
        if (f.fontStrikeOut() != on)
            f.setFontStrikeOut(on);
    });
}

// Superscript and subscript share one property, so turning this on replaces a subscript, while
// turning it off resets only a superscript and leaves subscript text as it is.
void WordFont::SetSuperscript(bool on)
{
    apply(int(WordCharChange::Superscript), on, [on](QTextCharFormat& f) {
        if (on)
            f.setVerticalAlignment(QTextCharFormat::AlignSuperScript);
        else if (f.verticalAlignment() == QTextCharFormat::AlignSuperScript)
            f.setVerticalAlignment(QTextCharFormat::AlignNormal);
    });
}

void WordFont::SetSubscript(bool on)
{
    apply(int(WordCharChange::Subscript), on, [on](QTextCharFormat& f) {
        if (on)
            f.setVerticalAlignment(QTextCharFormat::AlignSubScript);
        else if (f.verticalAlignment() == QTextCharFormat::AlignSubScript)
            f.setVerticalAlignment(QTextCharFormat::AlignNormal);
    });
}

void WordFont::SetSize(double points)
{
    // Checked before anything is changed, so a refused size leaves the formats untouched. Both
    // limits, 1 and 1638, are accepted.
    if (points < 1 || points > 1638)
        throw Exception(QString::fromUtf8("Błąd ustawiania czcionki: niedozwolony rozmiar %1").arg(points));
    apply(int(WordCharChange::Size), points, [points](QTextCharFormat& f) {
        if (f.fontPointSize() != points)
            f.setFontPointSize(points);
    });
}

void WordFont::SetName(const QString& family)
{
    // Qt keeps font families as a list, so the name goes in as a list of one. A format with
    // further fallback families counts as different and loses them.
    const QStringList families{family};
    apply(int(WordCharChange::Name), family, [&families](QTextCharFormat& f) {
        if (f.fontFamilies().toStringList() != families)
            f.setFontFamilies(families);
    });
}

void WordFont::SetColorIndex(int colorIndex)
{
    const QColor color = wordColor(colorIndex);
    apply(int(WordCharChange::Color), colorIndex, [&color](QTextCharFormat& f) {
        // Index 1 sets black explicitly, while an index without a colour removes the property,
        // leaving the text in the default colour.
        const bool has = f.hasProperty(QTextFormat::ForegroundBrush);
        if (color.isValid() && (!has || f.foreground() != QBrush(color)))
            f.setForeground(QBrush(color));
        else if (!color.isValid() && has)
            f.clearForeground();
    });
}

// ---- paragraphs

WordParagraphs::WordParagraphs(WordModel* model, WordStory* story, int start, int end, WordCellTarget target)
    : m_model(model), m_story(story), m_start(start), m_end(end), m_target(std::move(target))
{
}

// Paragraph formats have no parts, so a range that touches only some characters changes the whole
// paragraph, and a collapsed one changes the paragraph it stands in.
template <typename Change>
void WordParagraphs::apply(int kind, const WordChangeArgument& argument, Change change)
{
    WordFormatMemo<QTextBlockFormat>& memo = m_model->blockMemos[std::size_t(kind)];
    if (m_target.cell) {
        for (const ParagraphPtr& paragraph : targetParagraphs(m_target))
            changeShared(memo, argument, paragraph->format, change);
        return;
    }
    forParagraphs(*m_model, *m_story, m_start, m_end,
                  [&](const WordPlace& p) { changeShared(memo, argument, p.paragraph->format, change); });
}

void WordParagraphs::SetAlignment(WordAlignment alignment)
{
    apply(int(WordBlockChange::Alignment), int(alignment),
          [alignment](QTextBlockFormat& f) { f.setAlignment(qtAlignment(alignment)); });
}

// The value is stored as given and replaces the earlier one; the other spacing and indent setters
// work the same way.
void WordParagraphs::SetSpaceBefore(double points)
{
    apply(int(WordBlockChange::SpaceBefore), points, [points](QTextBlockFormat& f) { f.setTopMargin(points); });
}

void WordParagraphs::SetSpaceAfter(double points)
{
    apply(int(WordBlockChange::SpaceAfter), points, [points](QTextBlockFormat& f) { f.setBottomMargin(points); });
}

void WordParagraphs::SetLeftIndent(double points)
{
    apply(int(WordBlockChange::LeftIndent), points, [points](QTextBlockFormat& f) { f.setLeftMargin(points); });
}

void WordParagraphs::SetRightIndent(double points)
{
    apply(int(WordBlockChange::RightIndent), points, [points](QTextBlockFormat& f) { f.setRightMargin(points); });
}

// ---- shading and borders

WordShading::WordShading(WordModel* model, WordStory* story, int start, int end, bool selection, WordCellTarget target)
    : m_model(model), m_story(story), m_start(start), m_end(end), m_selection(selection), m_target(std::move(target))
{
}

// Tries the target cell, then the cells whose mark is in the range, then the text itself. For a
// cell from 10 to 16, the range 10 to 16 shades the cell and 10 to 15 only the characters. Once a
// cell is found, text outside the table in the same range is left alone.
void WordShading::SetBackgroundPatternColorIndex(int colorIndex)
{
    const QColor color = wordColor(colorIndex);
    if (m_target.cell) {
        m_target.cell->shading = color;
        return;
    }
    const QList<CellPtr> cells = cellsWithMarkIn(*m_model, *m_story, m_start, m_end);
    if (!cells.isEmpty()) {
        for (const CellPtr& cell : cells)
            cell->shading = color;
        return;
    }
    // Going through the font reuses its splitting of runs and, for a collapsed selection, its
    // pending format.
    WordFont font(m_model, m_story, m_start, m_end, m_selection);
    font.apply(int(WordCharChange::Background), colorIndex, [color](QTextCharFormat& f) { setBackground(f, color); });
}

WordBorders::WordBorders(WordModel* model, WordStory* story, int start, int end, WordCellTarget target)
    : m_model(model), m_story(story), m_start(start), m_end(end), m_target(std::move(target))
{
}

void WordBorders::SetEnable(bool on)
{
    for (WordBorder side : {WordBorder::Top, WordBorder::Left, WordBorder::Bottom, WordBorder::Right})
        SetVisible(side, on);
}

// The target cell comes first, then the target table, then the cells the range touches, and
// paragraphs only when there are none. Unlike shading, a touch is enough here: a collapsed range
// inside a cell changes that cell's borders.
void WordBorders::SetVisible(WordBorder side, bool visible)
{
    if (m_target.cell) {
        m_target.cell->borders[sideIndex(side)] = visible;
        return;
    }
    if (m_target.table) {
        for (const WordRowData& row : m_target.table->rows)
            for (const CellPtr& cell : row.cells)
                cell->borders[sideIndex(side)] = visible;
        return;
    }
    const QList<CellPtr> cells = cellsTouched(*m_model, *m_story, m_start, m_end);
    if (!cells.isEmpty()) {
        for (const CellPtr& cell : cells)
            cell->borders[sideIndex(side)] = visible;
        return;
    }
    forParagraphs(*m_model, *m_story, m_start, m_end,
                  [&](const WordPlace& p) { p.paragraph->borders[sideIndex(side)] = visible; });
}

// ---- bookmarks

WordBookmarks::WordBookmarks(WordModel* model, WordStory* story, int start, int end)
    : m_model(model), m_story(story), m_start(start), m_end(end)
{
}

namespace {

// A whole cell's bookmark runs from its first paragraph's start to behind its cell mark.
std::pair<WordAnchor, WordAnchor> cellAnchors(const WordModel& model, const WordCellTarget& target)
{
    // Table, block and row are stored in both anchors along with the cell. The end offset steps
    // over the mark: a last paragraph of 3 characters has its mark at offset 3, and the anchor
    // gets 4.
    const int row = rowOf(*target.table, target.cell, target.row);
    const int block = model.blockOf(target.table);
    const ParagraphPtr& first = target.cell->paragraphs.first();
    const ParagraphPtr& last = target.cell->paragraphs.last();
    return {WordAnchor{first, 0, target.cell, target.table, block, row},
            WordAnchor{last, last->length() + 1, target.cell, target.table, block, row}};
}

} // namespace

// Lists the bookmarks lying wholly within this range and story, in text order. Although const, it
// also drops dead bookmarks from the model, those of other stories included.
QStringList WordBookmarks::names() const
{
    struct Found {
        int start;
        int end;
        QString name;
    };
    QList<Found> found;
    // A bookmark whose text is gone goes with it; each position is found once.
    m_model->bookmarks.removeIf([&](const WordBookmarkData& b) {
        const int start = m_model->anchorPosition(*b.story, b.start);
        const int end = m_model->anchorPosition(*b.story, b.end);
        if (start < 0 || end < 0)
            return true;
        // A bookmark reaching over the edge is kept but not listed: for the range 5 to 20, 10 to
        // 20 is found and 10 to 21 is not.
        if (b.story == m_story && start >= m_start && end <= m_end)
            found.append({start, end, b.name});
        return false;
    });
    // Bookmarks at 5 to 9, 2 to 8 and 2 to 4 come out as 2 to 4, 2 to 8, 5 to 9. Equal positions
    // keep their order in the model, so numbers stay steady between calls.
    std::stable_sort(found.begin(), found.end(), [](const Found& a, const Found& b) {
        return a.start != b.start ? a.start < b.start : a.end < b.end;
    });
    QStringList names;
    for (const Found& f : found)
        names << f.name;
    return names;
}

// The bookmark is placed where the given range lies, even if that is outside this collection's own
// range, in which case Exists and Count here do not see it.
WordBookmark WordBookmarks::Add(const QString& name, const WordRange& range)
{
    if (name.isEmpty())
        throw Exception(QString::fromUtf8("Błąd dodawania zakładki: pusta nazwa"));
    // Names are unique in the whole model without regard to case, so adding an existing name moves
    // that bookmark.
    m_model->bookmarks.removeIf(
        [&](const WordBookmarkData& b) { return b.name.compare(name, Qt::CaseInsensitive) == 0; });
    // A whole cell is anchored straight from its paragraphs. A tail or a plain range goes through
    // its positions instead.
    if (range.m_target.cell && range.m_target.tail < 0) {
        const auto [start, end] = cellAnchors(*m_model, range.m_target);
        m_model->bookmarks.append({name, range.m_story, start, end});
    } else {
        m_model->bookmarks.append({name, range.m_story, m_model->anchorAt(*range.m_story, range.Start(), true),
                                   m_model->anchorAt(*range.m_story, range.End(), false)});
    }
    return WordBookmark(m_model, name);
}

int WordBookmarks::Count() const
{
    return static_cast<int>(names().size());
}

// Numbers start at 1 and are worked out anew at each call. After the first bookmark is deleted,
// the second one becomes number 1, so a loop that deletes should run from the last to the first.
WordBookmark WordBookmarks::Item(int index) const
{
    const QStringList list = names();
    if (index < 1 || index > list.size())
        throw Exception(QString::fromUtf8("Błąd zakładek dokumentu: nie ma zakładki nr %1").arg(index));
    return WordBookmark(m_model, list.at(index - 1));
}

bool WordBookmarks::Exists(const QString& name) const
{
    return names().contains(name, Qt::CaseInsensitive);
}

// The handle knows only the name, so the range reflects the text as it is now, and a bookmark
// added again under this name is found too.
WordRange WordBookmark::Range() const
{
    // Bookmarks whose text is gone must be dropped first, as their anchors have only a negative
    // position, which the range would clamp to 0.
    m_model->dropDeadBookmarks();
    for (const WordBookmarkData& b : m_model->bookmarks)
        if (b.name.compare(m_name, Qt::CaseInsensitive) == 0)
            return WordRange(m_model, b.story, m_model->anchorPosition(*b.story, b.start),
                             m_model->anchorPosition(*b.story, b.end));
    throw Exception(QString::fromUtf8("Błąd zakładek dokumentu: nie ma zakładki ") + m_name);
}

// Removes the bookmark and leaves its text in place. A name that no longer exists is no error.
void WordBookmark::Delete()
{
    m_model->bookmarks.removeIf(
        [&](const WordBookmarkData& b) { return b.name.compare(m_name, Qt::CaseInsensitive) == 0; });
}

// ---- range

WordRange::WordRange(WordModel* model, WordStory* story, int start, int end, WordCellTarget target)
    : m_model(model), m_story(story), m_start(start), m_end(end), m_target(std::move(target))
{
    clampToStory();
}

// The start is clamped first because it is the lower limit for the end: in a story of length 20,
// 25 to 10 becomes 20 to 20. It is called again before edits, since other handles may have
// shortened the story.
void WordRange::clampToStory()
{
    const int length = m_model->storyLength(*m_story);
    m_start = std::clamp(m_start, 0, length);
    m_end = std::clamp(m_end, m_start, length);
}

void WordRange::SetStart(int position)
{
    // A whole cell's range moved onto its cell mark still lies in the cell: at its last paragraph's end.
    if (m_target.cell && m_target.tail < 0 && position == m_end - 1)
        m_target.tail = m_target.cell->paragraphs.last()->length();
    else
        m_target = {};
    // A start behind the old end takes the end along: 5 to 10 with a start of 12 becomes 12 to 12.
    m_start = position;
    m_end = std::max(m_end, position);
    clampToStory();
}

void WordRange::SetEnd(int position)
{
    // The target describes a range that runs to behind the cell mark, so it no longer holds once
    // the end is set freely.
    m_target = {};
    m_end = position;
    m_start = std::min(m_start, position);
    clampToStory();
}

QString WordRange::Text() const
{
    // The buffer is filled with carriage returns first, so paragraph marks need no step of their
    // own: the walk puts text and cell marks over them, and paragraphs ab and cd read as ab,
    // return, cd, return.
    QString text(m_end - m_start, QLatin1Char('\r'));
    const auto put = [&](int position, QChar ch) {
        if (position >= m_start && position < m_end)
            text[position - m_start] = ch;
    };
    m_model->walk(*m_story, m_start, m_end,
                  {[&](const WordPlace& p) {
                       const QString own = p.paragraph->text();
                       for (qsizetype i = 0; i < own.size(); ++i)
                           put(p.start + int(i), own.at(i));
                       return true;
                   },
                   {},
                   [&](int mark) { put(mark, QLatin1Char('\a')); }});
    return text;
}

// The cell's text replaced in place, as removing it and inserting the new text would leave it:
// one paragraph in the first paragraph's format ending in the last one's mark, then the text.
bool WordRange::setCellText(const QString& text)
{
    WordCellData& cell = *m_target.cell;
    // Replacing the runs directly would not take care of anchors in the cell. False is returned
    // before anything has changed, and the caller then uses the general removal and insertion.
    if (m_model->holdsBookmark(cell))
        return false;
    const int before = cellLength(cell);
    const ParagraphPtr first = cell.paragraphs.first();
    // The last paragraph's mark format has to be taken over before the resize below drops that
    // paragraph.
    first->markFormat = cell.paragraphs.last()->markFormat;
    first->runs.clear();
    cell.paragraphs.resize(1);
    const QTextCharFormat format = first->markFormat;
    // Text without breaks is one piece, so an empty text still leaves the cell with one empty
    // paragraph.
    const QStringList pieces = hasBreaks(text) ? normalisedBreaks(text).split(QLatin1Char('\n')) : QStringList{text};
    ParagraphPtr paragraph = first;
    for (qsizetype i = 0; i < pieces.size(); ++i) {
        if (i > 0) {
            // Splitting at the end gives an empty paragraph for the next piece, derived from the
            // one before it.
            paragraph = paragraph->splitAt(paragraph->length());
            cell.paragraphs.append(paragraph);
        }
        paragraph->insert(0, pieces.at(i), format);
    }
    const int after = cellLength(cell);
    // The model is told only the difference in length: if 2 characters give way to 4, that is 2.
    // The target stays valid, so the next replacement can take this way again.
    m_model->changed(m_target, after - before);
    m_end = m_start + after;
    return true;
}

// The text from the range's start to the cell mark replaced, as removing it and inserting the
// new text would: typed on in the format of the character before.
bool WordRange::setTailText(const QString& text)
{
    WordParagraph& last = *m_target.cell->paragraphs.last();
    if (hasBreaks(text) || m_model->holdsBookmark(*m_target.cell))
        return false;
    // Measured before the removal, since it is both the end of the part to remove and the base for
    // the difference reported to the model.
    const int before = last.length();
    last.remove(m_target.tail, before);
    last.insert(m_target.tail, text, last.formatAt(m_target.tail));
    m_model->changed(m_target, last.length() - before);
    // The 1 stands for the cell mark: a start of 13 and a text of 2 characters give an end of 16.
    m_end = m_start + static_cast<int>(text.size()) + 1;
    return true;
}

void WordRange::SetText(const QString& text)
{
    clampToStory();
    // The shortcuts are tried first. When one returns false it has changed nothing, so the general
    // way below starts from the same state.
    if (m_target.cell && (m_target.tail >= 0 ? setTailText(text) : setCellText(text)))
        return;
    // A break splits the cell's last paragraph: the range then reaches back over the paragraphs
    // before it, which a target on the tail would miss.
    if (m_target.tail >= 0 && hasBreaks(text))
        m_target = {};
    const int kept = m_model->removeText(*m_story, m_start, m_end);
    const int inserted = m_model->insertText(*m_story, m_start, text, std::nullopt);
    // What the removal reports as kept still lies behind the new text and stays in the range: from
    // 10, with 4 inserted and 1 kept, the end is 15.
    m_end = m_start + inserted + kept;
    clampToStory();
}

void WordRange::InsertAfter(const QString& text)
{
    clampToStory();
    m_target = {};
    // The end grows by what was inserted, so repeated calls add their texts one after the other
    // and the range covers them all.
    m_end += m_model->insertText(*m_story, m_end, text, std::nullopt);
}

void WordRange::InsertFile(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw Exception(QString::fromUtf8("Błąd wstawiania pliku %1: %2").arg(path, file.errorString()));
    bool ok = false;
    // Reading comes before the story is touched, so a file that cannot be opened or is not RTF
    // leaves the text as it was.
    const QList<WordBlock> blocks = readWordBlocks(file.readAll(), m_model->nextListKey, ok);
    if (!ok)
        throw Exception(QString::fromUtf8("Błąd wstawiania pliku %1: to nie jest plik RTF").arg(path));
    clampToStory();
    // The content goes in at the start and replaces nothing. The range keeps its numbers and does
    // not grow over the new blocks, unlike with SetText.
    m_model->insertBlocksAt(*m_story, m_start, blocks);
}

void WordRange::InsertBreak()
{
    clampToStory();
    m_model->insertPageBreak(*m_story, m_start);
}

// The handle copies the positions, so moving the range later does not move it. As this is no
// selection, a collapsed range without a target covers no run and no mark, and font changes on it
// do nothing.
WordFont WordRange::Font()
{
    return WordFont(m_model, m_story, m_start, m_end, false, m_target);
}

WordParagraphs WordRange::Paragraphs()
{
    return WordParagraphs(m_model, m_story, m_start, m_end, m_target);
}

WordShading WordRange::Shading()
{
    return WordShading(m_model, m_story, m_start, m_end, false, m_target);
}

WordBorders WordRange::Borders()
{
    return WordBorders(m_model, m_story, m_start, m_end, m_target);
}

WordBookmarks WordRange::Bookmarks()
{
    return WordBookmarks(m_model, m_story, m_start, m_end);
}

// Direction belongs to cells, so outside a table nothing happens, while a collapsed range inside a
// cell is enough to turn that cell.
void WordRange::SetOrientation(WordTextOrientation orientation)
{
    if (m_target.cell) {
        m_target.cell->direction = static_cast<int>(orientation);
        return;
    }
    for (const CellPtr& cell : cellsTouched(*m_model, *m_story, m_start, m_end))
        cell->direction = static_cast<int>(orientation);
}

// ---- selection

WordSelection::WordSelection(WordModel* model, WordStory* story) : WordRange(model, story, 0, 0)
{
}

void WordSelection::InsertAfter(const QString& text)
{
    clampToStory();
    std::optional<QTextCharFormat> format;
    // The pending format counts only at the place where it was set: set at 12, it is not used for
    // an insertion at 15. It is dropped after the insertion in either case, so it serves once.
    if (m_story->pendingFormat && m_story->pendingAt == m_end)
        format = m_story->pendingFormat;
    m_end += m_model->insertText(*m_story, m_end, text, format);
    m_story->pendingFormat.reset();
}

// The selection stays in its story between calls while ranges may shorten the text, so it is
// clamped before its positions are handed on. The flag lets a collapsed selection set the pending
// format.
WordFont WordSelection::Font()
{
    clampToStory();
    return WordFont(m_model, m_story, m_start, m_end, true);
}

WordShading WordSelection::Shading()
{
    clampToStory();
    return WordShading(m_model, m_story, m_start, m_end, true);
}

// ---- document

WordDocument::WordDocument() : m_model(std::make_unique<WordModel>())
{
}

// Defined here, where WordModel is a complete type, which unique_ptr needs to delete it.
WordDocument::~WordDocument() = default;

int WordDocument::CharactersCount() const
{
    return m_model->storyLength(m_model->main);
}

// The two ends may come in either order: 9 and 4 give the range 4 to 9.
WordRange WordDocument::Range(int start, int end)
{
    return WordRange(m_model.get(), &m_model->main, std::min(start, end), std::max(start, end));
}

WordRange WordDocument::Content()
{
    return WordRange(m_model.get(), &m_model->main, 0, CharactersCount());
}

// The table goes into the story of the given range. One placed in the header or footer is not seen
// by TablesCount and Table, which look at the main story only.
WordTable WordDocument::AddTable(const WordRange& at, int rows, int columns)
{
    return WordTable(m_model.get(), m_model->addTable(*at.m_story, at.Start(), rows, columns));
}

int WordDocument::TablesCount() const
{
    return static_cast<int>(std::count_if(m_model->main.blocks.begin(), m_model->main.blocks.end(),
                                          [](const WordBlock& b) { return b.table != nullptr; }));
}

WordTable WordDocument::Table(int index)
{
    int found = 0;
    // The counter moves only on blocks holding a table: for paragraph, table, paragraph, table,
    // index 2 gives the fourth block. It is at least 1 when compared, so 0 and negative numbers
    // end in the exception.
    for (const WordBlock& block : m_model->main.blocks)
        if (block.table && ++found == index)
            return WordTable(m_model.get(), block.table);
    throw Exception(QString::fromUtf8("Błąd tabeli dokumentu: nie ma tabeli nr %1").arg(index));
}

// Only chooses which story Selection hands out. Each story has its own selection, so switching
// back finds the earlier one again.
void WordDocument::SetSeekView(WordSeekView view)
{
    m_model->view = view;
}

WordSeekView WordDocument::SeekView() const
{
    return m_model->view;
}

WordSelection& WordDocument::Selection()
{
    // The reference is to the story's own selection, not to a copy, so changes to it last. After a
    // change of view it still belongs to the old story, so fetch it again.
    WordSelection& selection = *m_model->storyOfView().selection;
    selection.clampToStory();
    return selection;
}

WordRange WordDocument::HeaderRange()
{
    return WordRange(m_model.get(), &m_model->header, 0, m_model->storyLength(m_model->header));
}

WordRange WordDocument::FooterRange()
{
    return WordRange(m_model.get(), &m_model->footer, 0, m_model->storyLength(m_model->footer));
}

// Replaces the earlier settings as a whole and switches page numbers on.
void WordDocument::AddPageNumbers(WordPageNumberAlignment alignment, bool firstPage)
{
    m_model->pageNumbers = WordPageNumbers{true, alignment, firstPage};
}

WordPageSetup& WordDocument::PageSetup()
{
    return m_model->pageSetup;
}

QByteArray WordDocument::ToRtf() const
{
    return writeWordRtf(*m_model);
}

void WordDocument::SaveAs(const QString& path) const
{
    // Checked up front for a clear message. A relative path is resolved against the current
    // directory. The name is used as given, so a caller who wants the ending changed has to call
    // rtfFileName first.
    if (path.isEmpty() || !QFileInfo(path).absoluteDir().exists())
        throw Exception(QString::fromUtf8("Nie można zapisać dokumentu %1: folder nie istnieje").arg(path));
    writeFileAtomically(path, ToRtf());
}

// Only a name ending in .doc is changed, in upper or lower case: report.DOC becomes report.rtf,
// while report.docx stays as it is.
QString WordDocument::rtfFileName(const QString& path)
{
    if (path.endsWith(QLatin1String(".doc"), Qt::CaseInsensitive))
        return path.left(path.size() - 4) + QLatin1String(".rtf");
    return path;
}
