#pragma once

// The document writer's own data: stories of paragraphs and tables whose rows keep their own
// cells, as Word and RTF do. Only the document writer's sources include this.

#include "platform/word/WordDocument.h"

#include <QList>
#include <QSizeF>
#include <QTextBlockFormat>
#include <QTextCharFormat>
#include <QTextListFormat>

#include <memory>
#include <optional>

struct WordRun {
    QString text;
    QTextCharFormat format;
};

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
    int verticalMerge = 0; // 1 first of a vertical merge, 2 continued from the cell above
    bool borders[4] = {true, true, true, true}; // top, left, bottom, right
    QColor shading;
    int direction = 0;
    QList<ParagraphPtr> paragraphs;
};
using CellPtr = std::shared_ptr<WordCellData>;

struct WordRowData {
    QList<CellPtr> cells;
};

struct WordTableData {
    QList<WordRowData> rows;
};
using TablePtr = std::shared_ptr<WordTableData>;

struct WordBlock {
    ParagraphPtr paragraph;
    TablePtr table;
};


// Where each paragraph, cell, row mark and table of a story lies.
struct WordLayout {
    struct Paragraph {
        ParagraphPtr paragraph;
        int start;
        CellPtr cell; // null outside tables
        TablePtr table;
        bool lastInContainer;
        bool followedByTable;
    };
    struct Cell {
        CellPtr cell;
        TablePtr table;
        int row;
        int column;
        int start;
        int end; // after the cell mark
    };
    struct Table {
        TablePtr table;
        int start;
        int end;
    };
    QList<Paragraph> paragraphs;
    QList<Cell> cells;
    QList<int> rowMarks;
    QList<Table> tables;
    int length = 0;

    const Paragraph& paragraphAt(int position) const;
};

struct WordStory {
    QList<WordBlock> blocks;
    std::unique_ptr<WordSelection> selection;
    std::optional<QTextCharFormat> pendingFormat; // set on the collapsed selection
    int pendingAt = -1;
    std::unique_ptr<WordLayout> layoutCache;
};

struct WordAnchor {
    std::weak_ptr<WordParagraph> paragraph;
    int offset = 0; // up to length() + 1: after the paragraph's mark
};

struct WordBookmarkData {
    QString name;
    WordStory* story;
    WordAnchor start;
    WordAnchor end;
};

struct WordPageNumbers {
    bool present = false;
    WordPageNumberAlignment alignment = WordPageNumberAlignment::Right;
    bool firstPage = true;
};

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

    // Positions of a story, kept until its text or structure changes.
    const WordLayout& layout(const WordStory& story) const;
    void invalidateLayouts();
    WordStory& storyOfView();
    QSizeF paperSize() const; // width and height of the page as the orientation turns it
    double textWidth() const;

    // Editing; every change keeps the bookmarks on their text.
    int insertText(WordStory& story, int position, const QString& text, const std::optional<QTextCharFormat>& format);
    int removeText(WordStory& story, int start, int end); // returns the marks that stayed
    ParagraphPtr splitParagraph(WordStory& story, const WordLayout::Paragraph& at, int offset);
    void insertBlocksAt(WordStory& story, int position, const QList<WordBlock>& blocks);
    void insertPageBreak(WordStory& story, int position);
    TablePtr addTable(WordStory& story, int position, int rows, int columns);

    int anchorPosition(const WordStory& story, const WordAnchor& anchor) const;
    WordAnchor anchorAt(const WordStory& story, int position, bool start) const;
    void dropDeadBookmarks();
};

// Container of a paragraph: the story's blocks or a cell's paragraphs.
QList<ParagraphPtr> paragraphsOf(const WordBlock& block);
ParagraphPtr newEmptyParagraph(const WordParagraph& like);

// RTF of the document, and the blocks of an RTF file.
QByteArray writeWordRtf(const WordModel& model);
QList<WordBlock> readWordBlocks(const QByteArray& rtf, int& nextListKey, bool& ok);
