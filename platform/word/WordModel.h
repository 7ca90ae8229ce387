#pragma once

// The document writer's own data: stories of paragraphs and tables whose rows keep their own
// cells, as Word and RTF do. Only the document writer's sources include this.

#include "platform/word/WordDocument.h"

#include <QList>
#include <QSizeF>
#include <QTextBlockFormat>
#include <QTextCharFormat>
#include <QTextListFormat>

#include <algorithm>
#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

struct WordRun {
    QString text;
    QTextCharFormat format;
};
Q_DECLARE_TYPEINFO(WordRun, Q_RELOCATABLE_TYPE);

struct WordParagraph {
    QList<WordRun> runs;
    QTextBlockFormat format;
    QTextCharFormat markFormat;
    bool borders[4] = {false, false, false, false}; // top, left, bottom, right
    int listKey = -1;
    QTextListFormat::Style listStyle = QTextListFormat::ListDisc;
    int listIndent = 1;

    int length() const;
    QString text() const;
    QTextCharFormat formatAt(int offset) const; // what text typed at offset takes
    void insert(int offset, const QString& text, const QTextCharFormat& format);
    void remove(int from, int to);
    void splitRunsAt(int offset);
    std::shared_ptr<WordParagraph> splitAt(int offset);
    void append(const WordParagraph& other);
};
using ParagraphPtr = std::shared_ptr<WordParagraph>;

struct WordCellData {
    double width = 100;
    int verticalMerge = 0;                      // 1 first of a vertical merge, 2 continued from the cell above
    bool borders[4] = {true, true, true, true}; // top, left, bottom, right
    QColor shading;
    int direction = 0;
    QList<ParagraphPtr> paragraphs;
};
using CellPtr = std::shared_ptr<WordCellData>;

struct WordRowData {
    QList<CellPtr> cells;
};
// Rows, blocks and runs hold only lists and shared pointers: moved in memory as they are, a
// table's rows shift without touching every cell's count.
Q_DECLARE_TYPEINFO(WordRowData, Q_RELOCATABLE_TYPE);

// Starts of a container's parts (a story's blocks, a table's rows) and the container's length,
// kept between edits: an edit of part i leaves the starts up to i valid and moves the length by
// what it added, so building a document part by part stays linear in its size.
struct WordPartIndex {
    QList<int> starts; // valid below `valid`
    int valid = 0;
    int length = -1; // -1 until counted

    void changedAt(int part, int delta)
    {
        valid = std::min(valid, part + 1);
        if (length >= 0)
            length += delta;
    }
};

struct WordStory;

struct WordTableData {
    QList<WordRowData> rows;
    WordPartIndex index;        // of the rows, from the table's start
    WordStory* story = nullptr; // where the table stands and the block it was last found at
    int block = -1;
};
using TablePtr = std::shared_ptr<WordTableData>;

struct WordBlock {
    ParagraphPtr paragraph;
    TablePtr table;
};
Q_DECLARE_TYPEINFO(WordBlock, Q_RELOCATABLE_TYPE);

// Where a paragraph lies in its story.
struct WordPlace {
    ParagraphPtr paragraph;
    int start = 0;
    CellPtr cell; // null outside tables
    TablePtr table;
    int block = 0; // the story's block holding it
    int row = -1;  // the table row holding it
    bool lastInContainer = false;
    bool followedByTable = false;
};

// Where a table cell lies: from its first character to after its cell mark.
struct WordCellPlace {
    CellPtr cell;
    int block = 0;
    int row = 0;
    int start = 0;
    int end = 0;
};

// What a walk over part of a story reports, in document order.
struct WordVisitor {
    std::function<bool(const WordPlace&)> paragraph; // false stops the walk
    std::function<void(const WordCellPlace&)> cell;
    std::function<void(int)> rowMark;
};

struct WordStory {
    QList<WordBlock> blocks;
    WordPartIndex index;
    std::unique_ptr<WordSelection> selection;
    std::optional<QTextCharFormat> pendingFormat; // set on the collapsed selection
    int pendingAt = -1;
};

struct WordAnchor {
    std::weak_ptr<WordParagraph> paragraph;
    int offset = 0; // up to length() + 1: after the paragraph's mark
    // Where the paragraph was when the anchor was set, to find it again without a search.
    std::weak_ptr<WordCellData> cell;
    std::weak_ptr<WordTableData> table;
    int block = -1;
    int row = -1;
};

struct WordBookmarkData {
    QString name;
    WordStory* story = nullptr;
    WordAnchor start;
    WordAnchor end;
};

struct WordPageNumbers {
    bool present = false;
    WordPageNumberAlignment alignment = WordPageNumberAlignment::Right;
    bool firstPage = true;
};

// The kinds of format change the document writer makes, each remembering the formats it last
// changed and what they became: runs and cells written alike then share one format, not a copy each.
enum class WordCharChange {
    Bold,
    Italic,
    Underline,
    StrikeThrough,
    Superscript,
    Subscript,
    Size,
    Name,
    Color,
    Background,
    Count
};
enum class WordBlockChange { Alignment, SpaceBefore, SpaceAfter, LeftIndent, RightIndent, Count };

// What a change sets: a number, or a font's name.
struct WordChangeArgument {
    WordChangeArgument(double value) : number(value) {}
    WordChangeArgument(const QString& value) : text(value) {}
    bool operator==(const WordChangeArgument&) const = default;
    double number = 0;
    QString text;
};

// The last few changes of one kind: what format each was given, with what argument, and what
// it made of it.
template <typename Format>
struct WordFormatMemo {
    struct Entry {
        WordChangeArgument argument;
        Format from;
        Format to;
    };
    static constexpr std::size_t kept = 4;
    std::vector<Entry> entries;
    std::size_t next = 0; // the entry a new change replaces once all are taken
};

// change applied to format, or the format it made of an equal one with the same argument; a
// result equal to one made before is taken as that one, so that equal formats stay shared.
template <typename Format, typename Change>
void changeShared(WordFormatMemo<Format>& memo, const WordChangeArgument& argument, Format& format,
                  const Change& change)
{
    for (const auto& entry : memo.entries)
        if (entry.argument == argument && entry.from == format) {
            format = entry.to;
            return;
        }
    typename WordFormatMemo<Format>::Entry made{argument, format, {}};
    change(format);
    for (const auto& entry : memo.entries)
        if (entry.to == format) {
            format = entry.to;
            break;
        }
    made.to = format;
    if (memo.entries.size() < memo.kept) {
        memo.entries.push_back(std::move(made));
    } else {
        memo.entries[memo.next] = std::move(made);
        memo.next = (memo.next + 1) % memo.kept;
    }
}

struct WordModel {
    WordModel();
    WordStory main;
    WordStory header;
    WordStory footer;
    WordSeekView view = WordSeekView::MainDocument;
    WordPageSetup pageSetup;
    WordPageNumbers pageNumbers;
    QList<WordBookmarkData> bookmarks;
    int nextListKey = 1;
    std::array<WordFormatMemo<QTextCharFormat>, size_t(WordCharChange::Count)> charMemos;
    std::array<WordFormatMemo<QTextBlockFormat>, size_t(WordBlockChange::Count)> blockMemos;

    WordStory& storyOfView();
    QSizeF paperSize() const; // width and height of the page as the orientation turns it
    double textWidth() const;

    // Positions, counted from the parts' lengths as far as they are asked for.
    int storyLength(WordStory& story) const;
    int blockStart(WordStory& story, int block) const;
    int tableLength(WordTableData& table) const;
    int rowStart(WordTableData& table, int row) const; // from the table's start
    // Visits the paragraphs, cells and row marks from the part holding start to the one holding end.
    void walk(WordStory& story, int start, int end, const WordVisitor& visit) const;
    // The paragraph holding position; at a row mark, the paragraph after it.
    WordPlace paragraphAt(WordStory& story, int position) const;
    // The block holding table, and the story it stands in.
    int blockOf(const TablePtr& table) const;
    WordStory& storyOf(const TablePtr& table) const;
    int cellStart(const TablePtr& table, int row, int column) const;
    // A change of length delta in a block, or in a row of the table that block holds.
    void changed(WordStory& story, int block, int row, int delta);
    void changed(const WordCellTarget& target, int delta);
    // Whether a bookmark starts or ends in the cell.
    bool holdsBookmark(const WordCellData& cell) const;

    // Editing; every change keeps the bookmarks on their text.
    int insertText(WordStory& story, int position, const QString& text, const std::optional<QTextCharFormat>& format);
    int removeText(WordStory& story, int start, int end); // returns the marks that stayed
    ParagraphPtr splitParagraph(WordStory& story, WordPlace& at, int offset);
    void insertBlocksAt(WordStory& story, int position, const QList<WordBlock>& blocks);
    void insertPageBreak(WordStory& story, int position);
    TablePtr addTable(WordStory& story, int position, int rows, int columns);

    int anchorPosition(WordStory& story, const WordAnchor& anchor) const;
    WordAnchor anchorAt(WordStory& story, int position, bool start) const;
    void dropDeadBookmarks();
};

// A cell by its row and its place among the row's cells.
struct WordCellIndex {
    int row = -1;
    int column = -1;
};

// Cell edges are sums of widths in points; closer than a twentieth of a point they are one edge.
bool sameEdge(double a, double b);
double leftOf(const WordRowData& row, int column);
// The cells below place that continue its vertical merge, top down.
QList<WordCellIndex> continuationBelow(const WordTableData& table, WordCellIndex place);
bool cellHasContent(const WordCellData& cell);

int cellLength(const WordCellData& cell);
int rowLength(const WordRowData& row);
// The row of table holding cell, searched outward from the row near; -1 when none does.
int rowOf(const WordTableData& table, const CellPtr& cell, int near);
ParagraphPtr newEmptyParagraph(const WordParagraph& like);
// "\r\n", "\r" and the paragraph separator as "\n".
QString normalisedBreaks(QString text);

// RTF of the document, and the blocks of an RTF file.
QByteArray writeWordRtf(const WordModel& model);
QList<WordBlock> readWordBlocks(const QByteArray& rtf, int& nextListKey, bool& ok);
