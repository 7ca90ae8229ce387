#pragma once

#include <QByteArray>
#include <QColor>
#include <QString>
#include <QStringList>

#include <memory>
#include <utility>

// A word-processor document built in memory through the small part of the Word object model
// that the document writers drive, and saved as RTF that Word and LibreOffice Writer open.
//
// Positions count characters as Word does: every paragraph ends in a mark that counts as one
// character, the last paragraph of a table cell ends in the cell mark, and every table row adds
// one row mark. A new document holds one empty paragraph, so CharactersCount() is 1 and
// Range(0, 0) is the place before the document's final paragraph mark.
// Lengths are in points. Texts are Unicode; "\n", "\r" and "\r\n" each make one paragraph break.
// A call that Word would refuse (a cell that does not exist, cells that cannot be merged)
// throws Exception with a message that names what failed.

struct WordModel;
struct WordStory;
struct WordCellData;
struct WordTableData;
struct WordChangeArgument;

enum class WordAlignment { Left = 0, Center = 1, Right = 2, Justify = 3 };          // wdAlignParagraph...
enum class WordSeekView { MainDocument = 0, PrimaryHeader = 1, PrimaryFooter = 4 }; // wdSeek...
enum class WordBorder { Top = -1, Left = -2, Bottom = -3, Right = -4 };             // wdBorder...
enum class WordTextOrientation { Horizontal = 0, Upward = 2, Downward = 3 };        // wdTextOrientation...
enum class WordPageNumberAlignment { Left = 0, Center = 1, Right = 2 };             // wdAlignPageNumber...
enum class WordOrientation { Portrait = 0, Landscape = 1 };                         // wdOrient...
enum class WordRulerStyle { AdjustNone = 0, AdjustProportional = 1, AdjustFirstColumn = 2, AdjustSameWidth = 3 };

// Word's colour index (WdColorIndex): 1 black, 2 blue, 3 turquoise, 4 bright green, 5 pink,
// 6 red, 7 yellow, 8 white, 9 dark blue, 10 teal, 11 green, 12 violet, 13 dark red,
// 14 dark yellow, 15 grey 50 %, 16 grey 25 %; 0 (automatic) and any other value give an invalid colour.
QColor wordColor(int colorIndex);

class WordDocument;
class WordRange;

// The table cell a range, font, paragraphs, shading or borders were taken from while they cover
// exactly that cell: what is set on them goes straight to the cell, not looked for by position.
struct WordCellTarget {
    std::shared_ptr<WordCellData> cell;
    std::shared_ptr<WordTableData> table;
    int row = 0;   // where the cell was last seen
    int tail = -1; // where in the cell's last paragraph the range starts; -1 for the whole cell
};

// Range.Font / Selection.Font. On a collapsed selection the settings apply to what is typed next.
class WordFont {
public:
    void SetBold(bool on);
    void SetItalic(bool on);
    void SetUnderline(bool on);
    void SetStrikeThrough(bool on);
    void SetSuperscript(bool on);
    void SetSubscript(bool on);
    void SetSize(double points);
    void SetName(const QString& family);
    void SetColorIndex(int colorIndex);

private:
    friend class WordRange;
    friend class WordSelection;
    friend class WordShading;
    WordFont(WordModel* model, WordStory* story, int start, int end, bool selection, WordCellTarget target = {});
    template <typename Change>
    void apply(int kind, const WordChangeArgument& argument, Change change);
    WordModel* m_model = nullptr;
    WordStory* m_story = nullptr;
    int m_start;
    int m_end;
    bool m_selection;
    WordCellTarget m_target;
};

// Range.Paragraphs: every paragraph the range touches, the one holding a collapsed range included.
class WordParagraphs {
public:
    void SetAlignment(WordAlignment alignment);
    void SetSpaceBefore(double points);
    void SetSpaceAfter(double points);
    void SetLeftIndent(double points);
    void SetRightIndent(double points);

private:
    friend class WordRange;
    WordParagraphs(WordModel* model, WordStory* story, int start, int end, WordCellTarget target = {});
    template <typename Change>
    void apply(int kind, const WordChangeArgument& argument, Change change);
    WordModel* m_model = nullptr;
    WordStory* m_story = nullptr;
    int m_start;
    int m_end;
    WordCellTarget m_target;
};

// Shading.BackgroundPatternColorIndex of cells, or of text where the range holds no cell mark.
class WordShading {
public:
    void SetBackgroundPatternColorIndex(int colorIndex);

private:
    friend class WordRange;
    friend class WordSelection;
    friend class WordCell;
    WordShading(WordModel* model, WordStory* story, int start, int end, bool selection, WordCellTarget target = {});
    WordModel* m_model = nullptr;
    WordStory* m_story = nullptr;
    int m_start;
    int m_end;
    bool m_selection;
    WordCellTarget m_target;
};

// Borders of cells (a table, a cell, or the cells a range touches) or of the paragraphs of a
// range outside tables. Enable turns all four sides on or off.
class WordBorders {
public:
    void SetEnable(bool on);
    void SetVisible(WordBorder side, bool visible); // Borders.Item(side).Visible

private:
    friend class WordRange;
    friend class WordCell;
    friend class WordTable;
    WordBorders(WordModel* model, WordStory* story, int start, int end, WordCellTarget target = {});
    WordModel* m_model = nullptr;
    WordStory* m_story = nullptr;
    int m_start;
    int m_end;
    WordCellTarget m_target;
};

class WordBookmark {
public:
    QString Name() const { return m_name; }
    WordRange Range() const;
    void Delete();

private:
    friend class WordBookmarks;
    WordBookmark(WordModel* model, const QString& name) : m_model(model), m_name(name) {}
    WordModel* m_model = nullptr;
    QString m_name;
};

// Range.Bookmarks: the bookmarks lying inside the range, in the order of their start.
// Add works on the whole document, as Word's does; a name already there moves.
class WordBookmarks {
public:
    WordBookmark Add(const QString& name, const WordRange& range);
    int Count() const;
    WordBookmark Item(int index) const; // 1 based
    bool Exists(const QString& name) const;

private:
    friend class WordRange;
    WordBookmarks(WordModel* model, WordStory* story, int start, int end);
    QStringList names() const;
    WordModel* m_model = nullptr;
    WordStory* m_story = nullptr;
    int m_start;
    int m_end;
};

class WordRange {
public:
    int Start() const { return m_start; }
    int End() const { return m_end; }
    void SetStart(int position); // an End before the new Start moves with it
    void SetEnd(int position);   // a Start after the new End moves with it

    // The characters of the range; paragraph and cell marks read "\r", row marks "\a".
    QString Text() const;
    // Replaces the text; cell, row and final marks stay. The range then covers the new text and
    // the marks it kept, so Start = End - 1 followed by SetText adds one character before a cell mark.
    void SetText(const QString& text);
    // Inserts at the end of the range, which grows over the new text.
    void InsertAfter(const QString& text);
    // Inserts the content of an RTF file (tables included) at the start of the range.
    void InsertFile(const QString& path);
    // A page break at the start of the range: what follows begins a new page.
    void InsertBreak();

    WordFont Font();
    WordParagraphs Paragraphs();
    WordShading Shading();
    WordBorders Borders();
    WordBookmarks Bookmarks();
    // Text direction of the cells the range touches.
    void SetOrientation(WordTextOrientation orientation);

protected:
    friend class WordDocument;
    friend class WordCell;
    friend class WordTable;
    friend class WordBookmark;
    friend class WordBookmarks;
    WordRange(WordModel* model, WordStory* story, int start, int end, WordCellTarget target = {});
    void clampToStory();
    bool setCellText(const QString& text);
    bool setTailText(const QString& text);
    WordModel* m_model = nullptr;
    WordStory* m_story = nullptr;
    int m_start;
    int m_end;
    WordCellTarget m_target; // dropped when the range moves off its cell
};

// ActiveWindow.ActivePane.Selection: a range in the story that SeekView shows, kept per story.
class WordSelection : public WordRange {
public:
    void InsertAfter(const QString& text); // with what Font and Shading set on the collapsed selection
    WordFont Font();
    WordShading Shading();

private:
    friend class WordDocument;
    friend struct WordModel;
    WordSelection(WordModel* model, WordStory* story);
};

class WordCell {
public:
    bool IsNull() const { return !m_cell; }
    int RowIndex() const;    // 1 based
    int ColumnIndex() const; // 1 based, counting the cells of its row
    // The following or preceding cell in reading order, row after row; a null cell past the ends.
    // Cells continuing a vertical merge are cells of their rows and are visited too.
    WordCell Next() const;
    WordCell Previous() const;
    WordRange Range() const; // the cell's content with its cell mark
    double Width() const;
    void SetWidth(double points); // Cell.Width: this cell (with the cells merged with it vertically)
    void SetWidth(double points, WordRulerStyle ruler);
    // Splits into rows x columns cells. A cell merged vertically over exactly rows rows (or a
    // multiple of them) is unmerged; otherwise new rows are added, in which the row's other
    // cells continue vertically. Columns share the cell's width.
    void Split(int rows, int columns);
    // Merges the rectangle of cells from this cell to other into one; its content joins in
    // reading order. Cells that do not form a rectangle are refused.
    void Merge(const WordCell& other);
    WordShading Shading();
    WordBorders Borders();

private:
    friend class WordTable;
    WordCell(WordModel* model, std::shared_ptr<WordTableData> table, std::shared_ptr<WordCellData> cell, int row);
    void check() const;
    // The cell's row and column; the row is looked for from where the cell was last seen.
    std::pair<int, int> place() const;
    void changedRows(int first, int before, int after) const;
    WordCellTarget target() const;
    WordModel* m_model = nullptr;
    std::shared_ptr<WordTableData> m_table;
    std::shared_ptr<WordCellData> m_cell;
    mutable int m_row = 0;
};

class WordTable {
public:
    int RowsCount() const;
    // Columns.Width: the width the columns share, 9999999 (Word's "undefined") when they differ.
    double ColumnsWidth() const;
    void SetColumnWidth(int column, double points); // Columns.Item(column).Width, 1 based
    WordCell Cell(int row, int column) const;       // 1 based; throws when there is no such cell
    WordRange Range() const;
    WordBorders Borders();

private:
    friend class WordDocument;
    WordTable(WordModel* model, std::shared_ptr<WordTableData> table);
    WordModel* m_model = nullptr;
    std::shared_ptr<WordTableData> m_table;
};

struct WordPageSetup {
    WordOrientation Orientation = WordOrientation::Portrait;
    double PageWidth = 595.3; // A4, given for portrait
    double PageHeight = 841.9;
    double LeftMargin = 70.9; // 2.5 cm
    double RightMargin = 70.9;
    double TopMargin = 70.9;
    double BottomMargin = 70.9;
};

class WordDocument {
public:
    WordDocument();
    ~WordDocument();
    WordDocument(const WordDocument&) = delete;
    WordDocument& operator=(const WordDocument&) = delete;

    int CharactersCount() const;                                    // Characters.Count of the main text
    WordRange Range(int start, int end);                            // Document.Range in the main text
    WordRange Content();                                            // the whole main text
    WordTable AddTable(const WordRange& at, int rows, int columns); // Tables.AddOld
    int TablesCount() const;
    WordTable Table(int index); // Tables.Item, 1 based, main text only

    void SetSeekView(WordSeekView view); // ActiveWindow.View.SeekView
    WordSeekView SeekView() const;
    WordSelection& Selection();
    WordRange HeaderRange(); // Sections(1).Headers(primary).Range
    WordRange FooterRange(); // Sections(1).Footers(primary).Range

    // Sections(1).Footers(primary).PageNumbers.Add: a page-number field in the footer below its
    // text; without firstPage the first page shows the footer text without the number.
    void AddPageNumbers(WordPageNumberAlignment alignment, bool firstPage);
    WordPageSetup& PageSetup();

    QByteArray ToRtf() const;
    // Writes the RTF atomically; throws Exception naming the file when it cannot be written,
    // the folder missing included. An existing file is replaced only by a complete one.
    void SaveAs(const QString& path) const;

    // The name a document is saved under: a ".doc" ending becomes ".rtf", since RTF is written.
    static QString rtfFileName(const QString& path);

private:
    std::unique_ptr<WordModel> m_model;
};
