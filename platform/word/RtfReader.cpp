/*
 * Turns RTF bytes into the contents of a QTextDocument in one forward pass. Control words change
 * the state on top of a group stack, which an opening brace copies and a closing brace drops, so
 * formatting lasts as long as its group. Text gathers into runs, runs into a paragraph, and inside
 * tables paragraphs into cells and cells into rows. Plain paragraphs are inserted as they end,
 * while rows wait for a paragraph outside the table or the end of input, because the column grid
 * needs the edges of every row. Font, colour and list tables are looked up when text, a paragraph
 * or a table is finished, so they have to come before the body that refers to them.
 */
#include "platform/word/RtfReader.h"

#include "platform/word/CodePage.h"
#include "platform/word/RtfFormat.h"

#include <QColor>
#include <QHash>
#include <QList>
#include <QMap>
#include <QSet>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextList>
#include <QTextTable>

#include <algorithm>
#include <cctype>

namespace {

// Deeper nesting than this is no real document; its content is dropped, not followed.
constexpr int maxGroupDepth = 200;

// Where the bytes and words of a group go. Only Text yields document content. A new group starts
// with its parent's destination, so Skip covers whatever is nested inside a skipped group.
enum class Dest { Text, Skip, FontTable, ColorTable, ListTable, ListOverrideTable, ParagraphNumbering };

// Character formatting in force. Colours are indexes into m_colors, where 0 means automatic; a
// font of -1 falls back to the document's default font.
struct CharState {
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool strike = false;
    int vertical = 0; // 0 normal, 1 superscript, 2 subscript
    int font = -1;
    // Half-points, so 24 is 12 points.
    int halfPoints = 24;
    int color = 0;
    int background = 0;
    bool hidden = false;
};

// Paragraph formatting in force, with lengths in twips until takeParagraph() converts them. \pard
// resets the whole of it, inTable included, so a table paragraph needs \intbl again after \pard.
struct ParaState {
    int align = 0; // 0 left, 1 centre, 2 right, 3 justify
    int leftIndent = 0;
    int rightIndent = 0;
    int firstIndent = 0;
    int spaceBefore = 0;
    int spaceAfter = 0;
    // Counts only when positive and together with lineMultiple, where 240 is single spacing.
    int lineSpacing = 0;
    bool lineMultiple = false;
    bool inTable = false;
    bool pageBreakBefore = false;
    // Only values above 0 put a paragraph into a list; \ls0 works like no \ls at all.
    int listOverride = -1;
    int listLevel = 0;
    int oldNumbering = 0; // list style from a \pn group, 0 none
};

// What a closing brace restores. pushGroup() copies it from the parent except ignorable and
// numbering, which start afresh.
struct Group {
    CharState chars;
    ParaState para;
    Dest dest = Dest::Text;
    int unicodeSkip = 1;
    // Set by \* until the next control word shows whether the destination is a known one.
    bool ignorable = false;
    int numbering = 0; // list style a \pn group found, 0 none
};

struct Font {
    QString name;
    int codePage = 0; // 0: the document's code page
};

struct Border {
    bool visible = false;
    int width = 10; // twips of one line
    int color = 0;  // colour table index, 0 automatic (black)
    QTextFrameFormat::BorderStyle style = QTextFrameFormat::BorderStyle_Solid;
};

// Gathered from the words that stand before \cellx, which completes it.
struct CellDef {
    // A position in twips on the same axis as the row's left edge, not a width.
    int right = 0;
    Border borders[4]; // top, left, bottom, right
    int shading = 0;
    int verticalMerge = 0; // 1 first, 2 continued
    bool mergedWithPrevious = false;
    int direction = rtf_format::Horizontal;
};

struct Run {
    QString text;
    QTextCharFormat format;
};

// A finished paragraph, already converted to Qt's units and independent of the group stack, so it
// can wait in a cell until the table is built.
struct Paragraph {
    QList<Run> runs;
    QTextBlockFormat block;
    // -1 for no list. \ls lists use positive keys and \pn lists keys below -100, so the two kinds
    // cannot meet.
    int listKey = -1;
    QTextListFormat::Style listStyle = QTextListFormat::ListDisc;
    int listIndent = 1;
};

struct CellContent {
    QList<Paragraph> paragraphs;
};

// The definitions and the cells may differ in number; flushTable() goes by the longer of the two.
struct Row {
    QList<CellDef> defs;
    QList<CellContent> cells;
    int left = 0;
};

// Formats without a counterpart here become a disc, among them 23, which the reader assumes for a
// level that names no format.
QTextListFormat::Style styleOfNumberFormat(int nfc)
{
    switch (nfc) {
    case 0: return QTextListFormat::ListDecimal;
    case 1: return QTextListFormat::ListUpperRoman;
    case 2: return QTextListFormat::ListLowerRoman;
    case 3: return QTextListFormat::ListUpperAlpha;
    case 4: return QTextListFormat::ListLowerAlpha;
    default: return QTextListFormat::ListDisc;
    }
}

// Good for a single run(): fonts, colours, lists and pending rows are not reset. It keeps a
// reference to the input, which must outlive it.
class Reader {
public:
    Reader(const QByteArray& rtf, qsizetype start, QTextDocument* doc)
        : m_in(rtf), m_pos(start), m_doc(doc), m_cursor(doc)
    {
    }
    void run();

private:
    // input
    void readControl();
    void readControlWord(const QByteArray& word, bool hasParam, int param);
    void readControlSymbol(char symbol);
    void pushGroup();
    void popGroup();
    bool skipFallback();
    // Each of the handle functions returning bool says whether it took the word, so that
    // readControlWord() can stop at the first that did.
    bool handleDestination(const QByteArray& word);
    bool handleCharacterWord(const QByteArray& word, bool hasParam, int param);
    bool handleParagraphWord(const QByteArray& word, bool hasParam, int param);
    bool handleTableWord(const QByteArray& word, bool hasParam, int param);
    bool handleSpecialCharacter(const QByteArray& word, bool hasParam, int param);
    void handleTableDefinitionText(const QByteArray& word, int param);
    void handleBorderWord(Border& border, const QByteArray& word, int param);
    void applyBorders(QTextTableCellFormat& format, const CellDef& cell, const CellDef& bottom) const;

    // text
    void addByte(unsigned char byte);
    void addText(const QString& text);
    int codePageOfCurrentFont() const;
    int fontOf(const CharState& c) const;
    QTextCharFormat currentCharFormat() const;

    // structure
    void endParagraph();
    void endCell();
    void endRow();
    void pageBreak();
    Paragraph takeParagraph();
    void emitParagraph(const Paragraph& paragraph);
    void flushTable();
    void fillParagraphs(QTextCursor& cursor, const QList<Paragraph>& paragraphs, bool inCell);
    void applyList(QTextCursor& cursor, const Paragraph& paragraph);

    // run() pushes a base group that popGroup() never removes, so there is a top while input is
    // being read.
    Group& top() { return m_stack.last(); }
    const Group& top() const { return m_stack.last(); }

    const QByteArray& m_in;
    qsizetype m_pos;
    QList<Group> m_stack;
    // Number of open groups beyond maxGroupDepth. While it is above 0, braces are merely counted
    // and other content is dropped.
    int m_overflowDepth = 0;
    int m_fallbackLeft = 0;

    int m_codePage = 1252;
    int m_defaultFont = -1;
    QMap<int, Font> m_fonts;
    int m_fontBeingRead = -1;
    // An invalid colour stands for an entry given without components, which means automatic.
    QList<QColor> m_colors;
    QColor m_colorBeingRead = QColor(0, 0, 0);
    bool m_colorHasValue = false;

    QHash<int, QList<int>> m_listLevels; // list id -> number format per level
    // Kept here and not in the group, since each level has a group of its own that closes before
    // \listid names the list.
    QList<int> m_levelsBeingRead;
    int m_listIdBeingRead = 0;
    QHash<int, int> m_overrides; // \ls -> list id
    // Lists already created, by Paragraph::listKey, so that a list goes on after paragraphs that
    // are not part of it.
    QMap<int, QTextList*> m_lists;

    QTextDocument* m_doc;
    QTextCursor m_cursor;
    // True while the cursor stands in an empty block that the next paragraph should fill instead
    // of adding another: at the start and right after a table.
    bool m_freshBlock = true;
    Paragraph m_paragraph;
    bool m_paragraphHasContent = false;
    // Qt keeps a page break as a property of the block after it, so the break waits here for the
    // next paragraph.
    bool m_pageBreakPending = false;

    QList<Row> m_rows;
    // Cells already closed in the open row; m_cell holds the paragraphs of the cell still being
    // read.
    QList<CellContent> m_rowCells;
    CellContent m_cell;
    // Not cleared by endRow(), so a row without its own \trowd takes the definition of the row
    // before. As it is read only at the end of the row, it may stand before or after the cells.
    QList<CellDef> m_rowDefs;
    CellDef m_pendingCell;
    int m_rowLeft = 0;
    int m_borderTarget = -1; // side of m_pendingCell that border words describe; -1 none
};

// Reads to the end of input whatever the state of the braces, then closes what is still open, so a
// file that breaks off keeps the text read so far.
void Reader::run()
{
    m_doc->clear();
    m_cursor = QTextCursor(m_doc);
    m_stack.append(Group{});
    const qsizetype size = m_in.size();
    while (m_pos < size) {
        const char c = m_in.at(m_pos);
        if (c == '{') {
            ++m_pos;
            pushGroup();
        } else if (c == '}') {
            ++m_pos;
            popGroup();
        } else if (c == '\\') {
            readControl();
        } else {
            ++m_pos;
            // Line breaks in the source are not content. skipFallback() is tested last because
            // asking it uses up one fallback character, which a line break must not do.
            if (c != '\r' && c != '\n' && m_overflowDepth == 0 && !skipFallback())
                addByte(static_cast<unsigned char>(c));
        }
    }
    // Text without a final \par still becomes a paragraph. Inside a table endParagraph() only adds
    // it to the open cell, so the cell and the row are then closed below.
    if (m_paragraphHasContent || !m_cell.paragraphs.isEmpty() || !m_rowCells.isEmpty())
        endParagraph();
    if (!m_rowCells.isEmpty() || !m_cell.paragraphs.isEmpty()) {
        endCell();
        endRow();
    }
    // A document that ends with a table has no later paragraph to trigger this.
    flushTable();
}

void Reader::pushGroup()
{
    m_fallbackLeft = 0;
    // Once past the limit, further groups are counted rather than stored, so that popGroup() can
    // match the closing braces and return to the right level.
    if (m_overflowDepth > 0 || m_stack.size() >= maxGroupDepth) {
        ++m_overflowDepth;
        return;
    }
    Group group = top();
    group.ignorable = false;
    group.numbering = 0;
    m_stack.append(group);
}

void Reader::popGroup()
{
    m_fallbackLeft = 0;
    if (m_overflowDepth > 0) {
        --m_overflowDepth;
        return;
    }
    if (m_stack.size() <= 1)
        return; // unbalanced closing brace: stay at the outermost level
    const Group closed = m_stack.takeLast();
    // A \pn group describes the paragraph around it, so its result is handed up before the group's
    // state is lost. Groups nested inside it close onto another ParagraphNumbering group and hand
    // up nothing.
    if (closed.dest == Dest::ParagraphNumbering && top().dest == Dest::Text)
        top().para.oldNumbering = closed.numbering;
    // The font's own group has closed, so bytes between entries must not be added to its name. A
    // skipped group inside the entry, such as \falt, has another destination and leaves the font
    // open.
    if (closed.dest == Dest::FontTable && m_fontBeingRead >= 0 && top().dest == Dest::FontTable)
        m_fontBeingRead = -1;
    if (closed.dest == Dest::ListTable && top().dest != Dest::ListTable)
        m_levelsBeingRead.clear();
}

// Uses up one fallback character and tells the caller to drop it. A plain byte, a \'xx and a
// control word count as one each.
bool Reader::skipFallback()
{
    if (m_fallbackLeft <= 0)
        return false;
    --m_fallbackLeft;
    return true;
}

// Reads one control word or symbol, starting at the backslash, and leaves m_pos on the first byte
// after it.
void Reader::readControl()
{
    const qsizetype size = m_in.size();
    ++m_pos;
    if (m_pos >= size)
        return;
    const char c = m_in.at(m_pos);
    if (!std::isalpha(static_cast<unsigned char>(c))) {
        ++m_pos;
        readControlSymbol(c);
        return;
    }
    QByteArray word;
    while (m_pos < size && std::isalpha(static_cast<unsigned char>(m_in.at(m_pos))) && word.size() < 32)
        word.append(m_in.at(m_pos++));
    bool negative = false;
    if (m_pos < size && m_in.at(m_pos) == '-') {
        negative = true;
        ++m_pos;
    }
    qint64 value = 0;
    int digits = 0;
    while (m_pos < size && std::isdigit(static_cast<unsigned char>(m_in.at(m_pos)))) {
        // Ten digits cannot overflow a qint64; any further ones are passed over without changing
        // the value.
        if (digits < 10)
            value = value * 10 + (m_in.at(m_pos) - '0');
        ++digits;
        ++m_pos;
    }
    // One space ends the word and belongs to it; a second one is text.
    if (m_pos < size && m_in.at(m_pos) == ' ')
        ++m_pos;
    // Keeps the value within int for the cast at the end.
    value = std::clamp<qint64>(negative ? -value : value, -2147483647, 2147483647);
    // Raw bytes may contain braces and backslashes, so they are jumped over before anything else
    // is considered, even in groups beyond the depth limit. The count is held to what is left of
    // the input.
    if (word == "bin") {
        m_pos += std::clamp<qint64>(value, 0, size - m_pos);
        return;
    }
    if (m_overflowDepth > 0)
        return;
    if (word == "u") {
        if (top().dest == Dest::Text) {
            const int code = value < 0 ? static_cast<int>(value) + 65536 : static_cast<int>(value);
            addText(QString(QChar(static_cast<char16_t>(code & 0xFFFF))));
        }
        // Set in other destinations too: where the character itself is dropped, its fallback has
        // to go as well.
        m_fallbackLeft = top().unicodeSkip;
        return;
    }
    if (skipFallback())
        return;
    readControlWord(word, digits > 0, static_cast<int>(value));
}

void Reader::readControlSymbol(char symbol)
{
    if (m_overflowDepth > 0)
        return;
    if (symbol == '\'') {
        // Near the end of input this may hold fewer than two characters, so the position moves on
        // by what was really there.
        const QByteArray hex = m_in.mid(m_pos, 2);
        bool ok = false;
        const int byte = hex.toInt(&ok, 16);
        m_pos += hex.size();
        if (ok && !skipFallback())
            addByte(static_cast<unsigned char>(byte));
        return;
    }
    if (symbol == '*') {
        top().ignorable = true;
        return;
    }
    if (skipFallback())
        return;
    switch (symbol) {
    case '\\':
    case '{':
    case '}': addByte(static_cast<unsigned char>(symbol)); break;
    case '~': addText(QString(QChar(0x00A0))); break;
    case '_': addText(QString(QChar(0x2011))); break;
    // A backslash before a line break means \par. With CR LF the CR ends the paragraph, and run()
    // then ignores the LF.
    case '\n':
    case '\r': readControlWord("par", false, 0); break;
    default: break; // optional hyphen, formula marks and the like
    }
}

// Known destinations are tried first, since they clear the ignorable mark that would otherwise
// turn the group into a skipped one. After that the word's meaning depends on the group's
// destination.
void Reader::readControlWord(const QByteArray& word, bool hasParam, int param)
{
    if (handleDestination(word))
        return;
    if (top().ignorable && top().dest != Dest::Skip) {
        top().dest = Dest::Skip; // an ignorable destination this reader does not know
        return;
    }
    switch (top().dest) {
    case Dest::Skip: return;
    case Dest::FontTable:
        if (word == "f") {
            m_fontBeingRead = param;
            // Starts the entry anew, so a font number defined twice keeps only its last
            // definition.
            m_fonts[param] = Font{};
        } else if (word == "fcharset" && m_fontBeingRead >= 0 && param != 0 && param != 1) {
            // Character sets 0 and 1 do not get here: they leave the code page at 0, and with it
            // the document's own.
            m_fonts[m_fontBeingRead].codePage = codePageOfCharset(param);
        } else if (word == "cpg" && m_fontBeingRead >= 0) {
            m_fonts[m_fontBeingRead].codePage = param;
        }
        return;
    case Dest::ColorTable:
        if (word == "red")
            m_colorBeingRead.setRed(std::clamp(param, 0, 255));
        else if (word == "green")
            m_colorBeingRead.setGreen(std::clamp(param, 0, 255));
        else if (word == "blue")
            m_colorBeingRead.setBlue(std::clamp(param, 0, 255));
        // Tells a real black from an empty entry: \red0\green0\blue0; gives black, a lone ; an
        // automatic colour.
        m_colorHasValue = true;
        return;
    case Dest::ListTable:
        // \list empties the levels, each \listlevel adds one that is a bullet until its format is
        // read, and \listid files them under the list's number. Levels with formats 0 and 23 are
        // stored as {0, 23}.
        if (word == "listlevel")
            m_levelsBeingRead.append(23);
        else if ((word == "levelnfc" || word == "levelnfcn") && !m_levelsBeingRead.isEmpty())
            m_levelsBeingRead.last() = param;
        else if (word == "list")
            m_levelsBeingRead.clear();
        else if (word == "listid")
            m_listLevels[param] = m_levelsBeingRead;
        return;
    case Dest::ListOverrideTable:
        // The list's number comes before \ls within an override, so it is remembered until \ls
        // ties the two together.
        if (word == "listid")
            m_listIdBeingRead = param;
        else if (word == "ls")
            m_overrides[param] = m_listIdBeingRead;
        return;
    case Dest::ParagraphNumbering:
        // The values are QTextListFormat styles, all of them negative, so 0 can mean that nothing
        // was found. \pndec does not replace a bullet found before it.
        if (word == "pnlvlblt")
            top().numbering = QTextListFormat::ListDisc;
        else if (word == "pndec" && top().numbering != QTextListFormat::ListDisc)
            top().numbering = QTextListFormat::ListDecimal;
        else if (word == "pnlcltr")
            top().numbering = QTextListFormat::ListLowerAlpha;
        else if (word == "pnucltr")
            top().numbering = QTextListFormat::ListUpperAlpha;
        else if (word == "pnlcrm")
            top().numbering = QTextListFormat::ListLowerRoman;
        else if (word == "pnucrm")
            top().numbering = QTextListFormat::ListUpperRoman;
        return;
    case Dest::Text: break;
    }
    // The order matters: the table handler takes any word beginning with brdr, so the paragraph
    // borders \brdrt, \brdrl, \brdrb and \brdrr must have been taken by the paragraph handler
    // first.
    if (handleCharacterWord(word, hasParam, param) || handleParagraphWord(word, hasParam, param)
        || handleTableWord(word, hasParam, param) || handleSpecialCharacter(word, hasParam, param))
        return;
    if (word == "ansicpg")
        m_codePage = param;
    else if (word == "deff")
        m_defaultFont = param;
    else if (word == "uc")
        top().unicodeSkip = std::clamp(param, 0, 10);
}

// Turns the current group into the destination the word names. Returns true when the word needs no
// further handling, which inside a skipped group is the case for every word.
bool Reader::handleDestination(const QByteArray& word)
{
    // Groups whose text is not part of the body. \pntext and \listtext hold the bullet or number
    // already written out, which would appear twice beside the one a QTextList draws. Of a field
    // only the instruction is skipped; its result is read as text.
    static const QSet<QByteArray> skipped = {
        "stylesheet", "info",         "pict",     "object",         "header",      "headerl",   "headerr",
        "headerf",    "footer",       "footerl",  "footerr",        "footerf",     "footnote",  "annotation",
        "fldinst",    "xe",           "tc",       "pntext",         "listtext",    "themedata", "colorschememapping",
        "datastore",  "latentstyles", "rsidtbl",  "generator",      "revtbl",      "filetbl",   "shp",
        "nonshppict", "userprops",    "xmlnstbl", "pgdsctbl",       "txe",         "atnid",     "atnauthor",
        "bkmkstart",  "bkmkend",      "template", "nesttableprops", "listpicture", "mmathPr",   "pnseclvl",
        "fontemb",    "falt",         "panose",   "leveltext",      "levelnumbers"};
    if (top().dest == Dest::Skip)
        return true;
    Dest dest;
    if (word == "fonttbl")
        dest = Dest::FontTable;
    else if (word == "colortbl")
        dest = Dest::ColorTable;
    else if (word == "listtable")
        dest = Dest::ListTable;
    else if (word == "listoverridetable")
        dest = Dest::ListOverrideTable;
    else if (word == "pn")
        dest = Dest::ParagraphNumbering;
    else if (skipped.contains(word))
        dest = Dest::Skip;
    else
        return false;
    // Level texts inside the list table are names, not content; skip only them.
    if ((word == "leveltext" || word == "levelnumbers") && top().dest != Dest::ListTable)
        return false;
    // The group was pushed at its brace, before its first word was known, so the destination is
    // set on it afterwards and ends with it.
    top().dest = dest;
    top().ignorable = false;
    return true;
}

// Changes the character state of the current group. Text already added keeps its format, since
// each run stores a copy.
bool Reader::handleCharacterWord(const QByteArray& word, bool hasParam, int param)
{
    CharState& c = top().chars;
    // \b and \b1 switch on, \b0 switches off.
    const bool on = !hasParam || param != 0;
    if (word == "plain") {
        c = CharState{};
        c.font = m_defaultFont;
    } else if (word == "b") {
        c.bold = on;
    } else if (word == "i") {
        c.italic = on;
    } else if (word == "ul" || word == "uld" || word == "uldb" || word == "ulw" || word == "uldash" || word == "ulth"
               || word == "ulwave") {
        c.underline = on;
    } else if (word == "ulnone") {
        c.underline = false;
    } else if (word == "v") {
        c.hidden = on;
    } else if (word == "strike" || word == "striked") {
        c.strike = on;
    } else if (word == "super") {
        c.vertical = 1;
    } else if (word == "sub") {
        c.vertical = 2;
    } else if (word == "nosupersub") {
        c.vertical = 0;
    } else if (word == "up") {
        c.vertical = param > 0 ? 1 : 0;
    } else if (word == "dn") {
        c.vertical = param > 0 ? 2 : 0;
    } else if (word == "f") {
        c.font = param;
    } else if (word == "fs") {
        c.halfPoints = std::clamp(hasParam ? param : 24, 2, 3276);
    } else if (word == "cf") {
        c.color = param;
    } else if (word == "highlight" || word == "chcbpat" || word == "cb") {
        c.background = param;
    } else {
        return false;
    }
    return true;
}

// Changes the paragraph state or ends the paragraph. The state counts as it stands when the
// paragraph ends, so words after its text still apply to it.
bool Reader::handleParagraphWord(const QByteArray& word, bool hasParam, int param)
{
    ParaState& p = top().para;
    if (word == "pard") {
        p = ParaState{};
        m_borderTarget = -1;
    } else if (word == "ql") {
        p.align = 0;
    } else if (word == "qc") {
        p.align = 1;
    } else if (word == "qr") {
        p.align = 2;
    } else if (word == "qj") {
        p.align = 3;
    } else if (word == "li") {
        p.leftIndent = param;
    } else if (word == "ri") {
        p.rightIndent = param;
    } else if (word == "fi") {
        p.firstIndent = param;
    } else if (word == "sb") {
        p.spaceBefore = param;
    } else if (word == "sa") {
        p.spaceAfter = param;
    } else if (word == "sl") {
        p.lineSpacing = param;
    } else if (word == "slmult") {
        p.lineMultiple = !hasParam || param != 0;
    } else if (word == "intbl") {
        p.inTable = true;
    } else if (word == "pagebb") {
        p.pageBreakBefore = true;
    } else if (word == "ls") {
        p.listOverride = param;
    } else if (word == "ilvl") {
        // Staying at 8 or below keeps the level clear of the factor 16 in the list key.
        p.listLevel = std::clamp(param, 0, 8);
    } else if (word == "par") {
        endParagraph();
    } else if (word == "page" || word == "sect") {
        pageBreak();
    } else if (word == "brdrt" || word == "brdrb" || word == "brdrl" || word == "brdrr" || word == "box") {
        // With no side chosen, the style and width words that follow are dropped instead of
        // changing a table cell's border.
        m_borderTarget = -1; // paragraph borders are not kept
    } else {
        return false;
    }
    return true;
}

bool Reader::handleTableWord(const QByteArray& word, bool, int param)
{
    if (word == "cell" || word == "nestcell") {
        // \nestcell ends a paragraph, not a cell, so with \intbl in force the cells of a nested
        // table become paragraphs of the outer cell.
        if (word == "cell")
            endCell();
        else
            endParagraph();
    } else if (word == "row") {
        endRow();
    } else if (word == "trowd") {
        // Clears the definition only; cells already read for the open row stay.
        m_rowDefs.clear();
        m_pendingCell = CellDef{};
        m_rowLeft = 0;
        m_borderTarget = -1;
    } else if (word == "trleft") {
        m_rowLeft = param;
    } else if (word == "cellx") {
        // Completes the definition, so whatever describes a cell has to come before its \cellx.
        // The next cell starts from defaults.
        m_pendingCell.right = param;
        m_rowDefs.append(m_pendingCell);
        m_pendingCell = CellDef{};
        m_borderTarget = -1;
    } else if (word == "clbrdrt") {
        // The numbers 0 to 3 are the order of CellDef::borders, which applyBorders() relies on
        // too.
        m_borderTarget = 0;
    } else if (word == "clbrdrl") {
        m_borderTarget = 1;
    } else if (word == "clbrdrb") {
        m_borderTarget = 2;
    } else if (word == "clbrdrr") {
        m_borderTarget = 3;
    } else if (word.startsWith("trbrdr")) {
        m_borderTarget = -1;
    } else if (word.startsWith("brdr") || word.startsWith("cl")) {
        handleTableDefinitionText(word, param);
    } else {
        return false;
    }
    return true;
}

// Takes the remaining words that begin with cl or brdr. Border words count only after a \clbrdr
// word has chosen a side; unknown ones are dropped.
void Reader::handleTableDefinitionText(const QByteArray& word, int param)
{
    if (word == "clvmgf")
        m_pendingCell.verticalMerge = 1;
    else if (word == "clvmrg")
        m_pendingCell.verticalMerge = 2;
    else if (word == "clmrg")
        m_pendingCell.mergedWithPrevious = true;
    else if (word == "clcbpat")
        m_pendingCell.shading = param;
    else if (word == "cltxbtlr")
        m_pendingCell.direction = rtf_format::Upward;
    else if (word == "cltxtbrl")
        m_pendingCell.direction = rtf_format::Downward;
    else if (word == "cltxlrtb")
        m_pendingCell.direction = rtf_format::Horizontal;
    else if (m_borderTarget >= 0)
        handleBorderWord(m_pendingCell.borders[m_borderTarget], word, param);
}

// The border kinds QTextDocument can draw; the rest are drawn as the nearest of them.
QTextFrameFormat::BorderStyle borderStyleOf(const QByteArray& word)
{
    static const QHash<QByteArray, QTextFrameFormat::BorderStyle> styles = {
        {"brdrdb", QTextFrameFormat::BorderStyle_Double},         {"brdrtriple", QTextFrameFormat::BorderStyle_Double},
        {"brdrdot", QTextFrameFormat::BorderStyle_Dotted},        {"brdrdash", QTextFrameFormat::BorderStyle_Dashed},
        {"brdrdashsm", QTextFrameFormat::BorderStyle_Dashed},     {"brdrdashd", QTextFrameFormat::BorderStyle_DotDash},
        {"brdrdashdd", QTextFrameFormat::BorderStyle_DotDotDash}, {"brdrinset", QTextFrameFormat::BorderStyle_Inset},
        {"brdroutset", QTextFrameFormat::BorderStyle_Outset},     {"brdremboss", QTextFrameFormat::BorderStyle_Ridge},
        {"brdrengrave", QTextFrameFormat::BorderStyle_Groove}};
    // The bare \brdrth is left out by the length check and ends up solid.
    if (word.startsWith("brdrth") && word.size() > 6)
        return QTextFrameFormat::BorderStyle_Double; // thick-thin pairs
    return styles.value(word, QTextFrameFormat::BorderStyle_Solid);
}

// A style or a width makes the border visible, a colour alone does not. The words work in order,
// so a style after \brdrnone shows the border again.
void Reader::handleBorderWord(Border& border, const QByteArray& word, int param)
{
    if (word == "brdrnil" || word == "brdrnone") {
        border.visible = false;
    } else if (word == "brdrcf") {
        border.color = param;
    } else if (word == "brdrw") {
        // At most 150 twips, which is 7.5 points.
        border.width = std::clamp(param, 1, 150);
        border.visible = true;
    } else if (word.startsWith("brdr") && word != "brdrsp") {
        border.style = borderStyleOf(word);
        border.visible = true;
    }
}

// Characters that have a word of their own. U+2028 breaks the line within a block, so \line does
// not end the paragraph; the wide spaces become ordinary ones.
bool Reader::handleSpecialCharacter(const QByteArray& word, bool, int)
{
    static const QHash<QByteArray, char16_t> characters = {
        {"tab", u'\t'},     {"line", 0x2028},   {"emdash", 0x2014},    {"endash", 0x2013},    {"bullet", 0x2022},
        {"lquote", 0x2018}, {"rquote", 0x2019}, {"ldblquote", 0x201C}, {"rdblquote", 0x201D}, {"emspace", u' '},
        {"enspace", u' '},  {"qmspace", u' '},  {"chpgn", u'1'}};
    const auto it = characters.constFind(word);
    if (it == characters.constEnd())
        return false;
    addText(QString(QChar(*it)));
    return true;
}

// Text before any \f is in the document's default font.
int Reader::fontOf(const CharState& c) const
{
    return c.font >= 0 ? c.font : m_defaultFont;
}

int Reader::codePageOfCurrentFont() const
{
    const auto it = m_fonts.constFind(fontOf(top().chars));
    if (it != m_fonts.constEnd() && it->codePage != 0)
        return it->codePage;
    return m_codePage;
}

void Reader::addByte(unsigned char byte)
{
    switch (top().dest) {
    case Dest::Text: addText(QString(decodeCodePageByte(codePageOfCurrentFont(), byte))); break;
    case Dest::FontTable:
        if (m_fontBeingRead < 0)
            break;
        // Ends the name, which may have been padded with blanks.
        if (byte == ';') {
            m_fonts[m_fontBeingRead].name = m_fonts[m_fontBeingRead].name.trimmed();
            break;
        }
        if (m_fonts[m_fontBeingRead].name.size() < 64)
            m_fonts[m_fontBeingRead].name.append(decodeCodePageByte(m_codePage, byte));
        break;
    case Dest::ColorTable:
        // Ends one colour. A table of ;\red255\green0\blue0; gives an automatic entry at index 0
        // and red at index 1.
        if (byte == ';') {
            m_colors.append(m_colorHasValue ? m_colorBeingRead : QColor());
            m_colorBeingRead = QColor(0, 0, 0);
            m_colorHasValue = false;
        }
        break;
    default: break;
    }
}

// Builds the format from the current state. A font without a name and a colour that is 0, out of
// range or automatic leave their property unset, so the document's default applies.
QTextCharFormat Reader::currentCharFormat() const
{
    const CharState& c = top().chars;
    QTextCharFormat format;
    format.setFontWeight(c.bold ? QFont::Bold : QFont::Normal);
    format.setFontItalic(c.italic);
    format.setFontUnderline(c.underline);
    format.setFontStrikeOut(c.strike);
    // Divided as a double to keep half sizes: \fs21 is 10.5 points.
    format.setFontPointSize(c.halfPoints / 2.0);
    if (c.vertical == 1)
        format.setVerticalAlignment(QTextCharFormat::AlignSuperScript);
    else if (c.vertical == 2)
        format.setVerticalAlignment(QTextCharFormat::AlignSubScript);
    const auto font = m_fonts.constFind(fontOf(c));
    if (font != m_fonts.constEnd() && !font->name.isEmpty())
        format.setFontFamilies({font->name});
    if (c.color > 0 && c.color < m_colors.size() && m_colors.at(c.color).isValid())
        format.setForeground(m_colors.at(c.color));
    if (c.background > 0 && c.background < m_colors.size() && m_colors.at(c.background).isValid())
        format.setBackground(m_colors.at(c.background));
    return format;
}

void Reader::addText(const QString& text)
{
    // Hidden text does not set m_paragraphHasContent either, so on its own it cannot open a cell
    // or a paragraph.
    if (top().dest != Dest::Text || top().chars.hidden)
        return;
    const QTextCharFormat format = currentCharFormat();
    // Plain text arrives byte by byte; joining equal formats keeps it from becoming one run per
    // character.
    if (!m_paragraph.runs.isEmpty() && m_paragraph.runs.last().format == format)
        m_paragraph.runs.last().text.append(text);
    else
        m_paragraph.runs.append(Run{text, format});
    m_paragraphHasContent = true;
}

// Hands over the gathered runs with the paragraph state in force now, and leaves an empty
// paragraph behind. A pending page break goes to whichever paragraph is taken first.
Paragraph Reader::takeParagraph()
{
    const ParaState& p = top().para;
    Paragraph paragraph = std::move(m_paragraph);
    m_paragraph = Paragraph{};
    m_paragraphHasContent = false;
    QTextBlockFormat& block = paragraph.block;
    static const Qt::Alignment alignments[] = {Qt::AlignLeft, Qt::AlignHCenter, Qt::AlignRight, Qt::AlignJustify};
    block.setAlignment(alignments[std::clamp(p.align, 0, 3)]);
    // 720 twips are 720 / 15 = 48 units.
    block.setLeftMargin(p.leftIndent / rtf_format::twipsPerUnit);
    block.setRightMargin(p.rightIndent / rtf_format::twipsPerUnit);
    block.setTextIndent(p.firstIndent / rtf_format::twipsPerUnit);
    block.setTopMargin(p.spaceBefore / rtf_format::twipsPerUnit);
    block.setBottomMargin(p.spaceAfter / rtf_format::twipsPerUnit);
    // \sl360 with \slmult1 gives 360 * 100 / 240 = 150 percent. Spacing that is negative or not a
    // multiple is left at the default.
    if (p.lineSpacing > 0 && p.lineMultiple)
        block.setLineHeight(std::clamp(p.lineSpacing * 100.0 / 240.0, 50.0, 500.0),
                            QTextBlockFormat::ProportionalHeight);
    if (p.pageBreakBefore || m_pageBreakPending)
        block.setPageBreakPolicy(QTextFormat::PageBreak_AlwaysBefore);
    m_pageBreakPending = false;
    if (p.listOverride > 0) {
        // Two steps: \ls gives the list's number, and that gives the formats of its levels. If
        // either is not found, the level counts as a bullet.
        const QList<int> levels = m_listLevels.value(m_overrides.value(p.listOverride, -1));
        const int nfc = p.listLevel < levels.size() ? levels.at(p.listLevel) : 23;
        // Format 255 means no number, so the paragraph stays outside any list and keeps its own
        // indents.
        if (nfc != 255) {
            // One key for each pair of override and level: \ls3\ilvl1 gives 3 * 16 + 1 = 49.
            paragraph.listKey = p.listOverride * 16 + p.listLevel;
            paragraph.listStyle = styleOfNumberFormat(nfc);
            paragraph.listIndent = p.listLevel + 1;
        }
    } else if (p.oldNumbering != 0) {
        // There is no list number here, so paragraphs of the same style share one list: decimal is
        // -4, which gives -104.
        paragraph.listKey = -100 + p.oldNumbering;
        paragraph.listStyle = static_cast<QTextListFormat::Style>(p.oldNumbering);
    }
    if (paragraph.listKey != -1) {
        // In the file the first-line indent hangs the bullet left of the text; a QTextList places
        // its bullet itself.
        block.setTextIndent(0);
        // The list lays out its own indent: the paragraph keeps the margin beyond it. An indent
        // short of the list's is an earlier file's, written without the list's indent.
        const int listIndent = rtf_format::listIndentTwips(paragraph.listIndent);
        // \li1080 on the second level leaves 1080 - 720 = 360 twips, a margin of 24 units.
        if (p.leftIndent >= listIndent)
            block.setLeftMargin((p.leftIndent - listIndent) / rtf_format::twipsPerUnit);
    }
    return paragraph;
}

// Inside a table the paragraph joins the open cell. Outside, it first completes any table before
// it, so that the document keeps the order of the file.
void Reader::endParagraph()
{
    if (top().para.inTable) {
        m_cell.paragraphs.append(takeParagraph());
        return;
    }
    // Taken before endCell() runs, which would otherwise move this paragraph's text into the last
    // cell of the table.
    const Paragraph paragraph = takeParagraph();
    if (!m_rowCells.isEmpty() || !m_cell.paragraphs.isEmpty()) {
        // A row that was never closed still shows its cells.
        endCell();
        endRow();
    }
    flushTable();
    emitParagraph(paragraph);
}

void Reader::endCell()
{
    // The last text of a cell ends with \cell and not \par, so it is taken here. An empty cell
    // gets one empty paragraph, while a cell whose text already ended with \par gets no extra one.
    if (m_paragraphHasContent || m_cell.paragraphs.isEmpty())
        m_cell.paragraphs.append(takeParagraph());
    m_rowCells.append(std::move(m_cell));
    m_cell = CellContent{};
}

void Reader::endRow()
{
    // Text between the last \cell and \row becomes a cell of its own.
    if (m_paragraphHasContent)
        endCell();
    if (m_rowCells.isEmpty() && m_rowDefs.isEmpty())
        return;
    m_rows.append(Row{m_rowDefs, std::move(m_rowCells), m_rowLeft});
    m_rowCells.clear();
}

// Ends the text so far and marks the next paragraph, wherever that one goes.
void Reader::pageBreak()
{
    if (m_paragraphHasContent)
        endParagraph();
    m_pageBreakPending = true;
}

void Reader::emitParagraph(const Paragraph& paragraph)
{
    // The new block gets this paragraph's format instead of the previous block's, so it does not
    // carry on that block's list.
    if (!m_freshBlock)
        m_cursor.insertBlock(paragraph.block);
    fillParagraphs(m_cursor, {paragraph}, false);
    m_freshBlock = false;
}

// The cursor stands in a fresh block, which takes the first paragraph.
void Reader::fillParagraphs(QTextCursor& cursor, const QList<Paragraph>& paragraphs, bool inCell)
{
    bool fresh = true;
    for (const Paragraph& paragraph : paragraphs) {
        if (!fresh)
            cursor.insertBlock(paragraph.block);
        else
            cursor.setBlockFormat(paragraph.block);
        // A cell's first block carries the cell's own format (spans, borders) in its block format.
        if (!paragraph.runs.isEmpty() && !(fresh && inCell))
            cursor.setBlockCharFormat(paragraph.runs.first().format);
        fresh = false;
        for (const Run& run : paragraph.runs)
            cursor.insertText(run.text, run.format);
        // Membership of a list is part of the block format, so the list comes after that format
        // has been set.
        applyList(cursor, paragraph);
    }
}

void Reader::applyList(QTextCursor& cursor, const Paragraph& paragraph)
{
    if (paragraph.listKey == -1)
        return;
    // Blocks with the same key join the list created for the first of them, so its numbering
    // continues and its style holds for all.
    QTextList* list = m_lists.value(paragraph.listKey);
    if (list && list->document() == m_doc) {
        list->add(cursor.block());
        return;
    }
    QTextListFormat format;
    format.setStyle(paragraph.listStyle);
    format.setIndent(paragraph.listIndent);
    m_lists[paragraph.listKey] = cursor.createList(format);
}

// bottom is the definition of the last row a vertical merge covers, or the cell's own. The lower
// edge of a merged cell is described there, the other three sides in its first row.
void Reader::applyBorders(QTextTableCellFormat& format, const CellDef& cell, const CellDef& bottom) const
{
    struct SideProperties {
        int width, style, brush;
    };
    static constexpr SideProperties properties[4] = {
        {QTextFormat::TableCellTopBorder, QTextFormat::TableCellTopBorderStyle, QTextFormat::TableCellTopBorderBrush},
        {QTextFormat::TableCellLeftBorder, QTextFormat::TableCellLeftBorderStyle,
         QTextFormat::TableCellLeftBorderBrush},
        {QTextFormat::TableCellBottomBorder, QTextFormat::TableCellBottomBorderStyle,
         QTextFormat::TableCellBottomBorderBrush},
        {QTextFormat::TableCellRightBorder, QTextFormat::TableCellRightBorderStyle,
         QTextFormat::TableCellRightBorderBrush}};
    const Border sides[4] = {cell.borders[0], cell.borders[1], bottom.borders[2], cell.borders[3]};
    for (int side = 0; side < 4; ++side) {
        const Border& border = sides[side];
        // The width counts one line; a double border is two lines and the gap between them.
        const int lines = border.style == QTextFrameFormat::BorderStyle_Double ? 3 : 1;
        const bool known = border.color > 0 && border.color < m_colors.size() && m_colors.at(border.color).isValid();
        // A double border of \brdrw10 gets 3 * 10 / 15 = 2 units, a single one a third of that.
        format.setProperty(properties[side].width,
                           border.visible ? lines * border.width / rtf_format::twipsPerUnit : 0.0);
        format.setProperty(properties[side].style, border.visible ? border.style : QTextFrameFormat::BorderStyle_None);
        format.setProperty(properties[side].brush, known ? QBrush(m_colors.at(border.color)) : QBrush(Qt::black));
    }
}

// A cell's place in the common grid. The definitions are pointers into m_rows or to flushTable()'s
// fallback, so neither may go while these are in use.
struct PlacedCell {
    int row = 0;
    int firstColumn = 0;
    int lastColumn = 0; // exclusive
    int rowSpan = 1;
    const CellDef* def = nullptr;
    const CellDef* bottomDef = nullptr;
    QList<Paragraph> paragraphs;
    bool absorbed = false;
};

// Builds one QTextTable from the rows gathered so far. A QTextTable has the same columns in every
// row, so each distinct cell edge becomes a column boundary and a cell spans the columns between
// its edges. Rows with edges 0, 3000, 6000 and 0, 2000, 6000 share 0, 2000, 3000, 6000: three
// columns, where the first cell of the first row spans two.
void Reader::flushTable()
{
    if (m_rows.isEmpty())
        return;
    const CellDef fallback;
    // Cell edges of every row, so that rows with their own widths share one grid.
    QList<int> edges;
    QList<QList<std::pair<int, int>>> spans;
    for (const Row& row : m_rows) {
        QList<std::pair<int, int>> rowSpans;
        int left = row.left;
        const qsizetype count = std::max(row.defs.size(), row.cells.size());
        for (qsizetype i = 0; i < count; ++i) {
            // Cells beyond the definitions are given 2000 twips each.
            int right = i < row.defs.size() ? row.defs.at(i).right : left + 2000;
            // Edges must rise, or a cell would span no column: after a left edge of 3000, a \cellx
            // of 2500 becomes 3020. The upper bound keeps a single cell within 400000 twips.
            right = std::clamp(right, left + 20, left + 20 * 20000);
            rowSpans.append({left, right});
            edges << left << right;
            left = right;
        }
        spans.append(rowSpans);
    }
    std::sort(edges.begin(), edges.end());
    edges.erase(std::unique(edges.begin(), edges.end()), edges.end());
    const int columns = std::max<int>(1, static_cast<int>(edges.size()) - 1);
    const int rows = static_cast<int>(m_rows.size());

    QList<PlacedCell> placed;
    // Holds just the merges that reached the row above, so a merge ends at the first row without a
    // matching continued cell.
    QHash<qint64, int> openVertical; // (first column, last column) -> index into placed
    for (int r = 0; r < rows; ++r) {
        const Row& row = m_rows.at(r);
        QHash<qint64, int> nextOpen;
        int previous = -1;
        for (qsizetype i = 0; i < spans.at(r).size(); ++i) {
            const CellDef* def = i < row.defs.size() ? &row.defs.at(i) : &fallback;
            PlacedCell cell;
            cell.row = r;
            // Both edges were put into the sorted list above, so the search finds them exactly,
            // and their positions are the column numbers.
            cell.firstColumn =
                static_cast<int>(std::lower_bound(edges.begin(), edges.end(), spans.at(r).at(i).first) - edges.begin());
            cell.lastColumn = static_cast<int>(std::lower_bound(edges.begin(), edges.end(), spans.at(r).at(i).second)
                                               - edges.begin());
            cell.def = cell.bottomDef = def;
            if (i < row.cells.size())
                cell.paragraphs = row.cells.at(i).paragraphs;
            // Packs both columns into one number, so a merge continues only in a cell with exactly
            // the same columns.
            const qint64 key = qint64(cell.firstColumn) << 32 | cell.lastColumn;
            // Widens the cell to the left and adds this one's paragraphs to it. The first cell of
            // a row has none to join and is placed normally.
            if (def->mergedWithPrevious && previous >= 0) {
                placed[previous].lastColumn = cell.lastColumn;
                placed[previous].paragraphs += cell.paragraphs;
                continue;
            }
            // A continued cell with no open merge above it is placed as an ordinary cell.
            if (def->verticalMerge == 2 && openVertical.contains(key)) {
                PlacedCell& above = placed[openVertical.value(key)];
                // A merge begun in row 2 and continued in row 4 spans 4 - 2 + 1 = 3 rows.
                above.rowSpan = r - above.row + 1;
                above.bottomDef = def;
                nextOpen.insert(key, openVertical.value(key));
                continue;
            }
            placed.append(cell);
            previous = static_cast<int>(placed.size()) - 1;
            if (def->verticalMerge == 1)
                nextOpen.insert(key, previous);
        }
        openVertical = nextOpen;
    }

    QTextTableFormat tableFormat;
    QList<QTextLength> widths;
    for (int c = 0; c < columns; ++c)
        widths.append(
            QTextLength(QTextLength::FixedLength,
                        edges.size() > 1 ? (edges.at(c + 1) - edges.at(c)) / rtf_format::twipsPerUnit : 100.0));
    tableFormat.setColumnWidthConstraints(widths);
    // The lines come from the cells' own borders; collapsing lets neighbours share one.
    tableFormat.setBorder(0);
    tableFormat.setBorderCollapse(true);
    tableFormat.setCellPadding(2);
    tableFormat.setCellSpacing(0);
    if (m_rows.first().left > 0)
        tableFormat.setLeftMargin(m_rows.first().left / rtf_format::twipsPerUnit);
    QTextTable* table = m_cursor.insertTable(rows, columns, tableFormat);
    for (const PlacedCell& cell : placed) {
        const int colSpan = std::max(1, cell.lastColumn - cell.firstColumn);
        // Merging comes first, so that the cell fetched below is already the merged one, and its
        // format carries the spans.
        if (cell.rowSpan > 1 || colSpan > 1)
            table->mergeCells(cell.row, cell.firstColumn, cell.rowSpan, colSpan);
        QTextTableCell target = table->cellAt(cell.row, cell.firstColumn);
        QTextTableCellFormat format = target.format().toTableCellFormat();
        applyBorders(format, *cell.def, *cell.bottomDef);
        if (cell.def->shading > 0 && cell.def->shading < m_colors.size() && m_colors.at(cell.def->shading).isValid())
            format.setBackground(m_colors.at(cell.def->shading));
        // Qt has no such property, so it goes in under a user property, and only where it differs
        // from the default.
        if (cell.def->direction != rtf_format::Horizontal)
            format.setProperty(rtf_format::CellTextDirection, cell.def->direction);
        QTextCursor cursor = target.firstCursorPosition();
        fillParagraphs(cursor, cell.paragraphs, true);
        // Set after the text is in, so that filling the cell's first block cannot disturb it.
        target.setFormat(format);
    }
    // Only now, as the placed cells point into these rows.
    m_rows.clear();
    // insertTable() left the cursor in the first cell. The end of the document is the empty block
    // that follows the table, which the next paragraph fills.
    m_cursor.movePosition(QTextCursor::End);
    m_freshBlock = true;
}

} // namespace

// Replaces the contents of into. Returns false, with the document untouched, when there is none or
// the data does not begin with {\rtf. Otherwise it returns true, even if the input breaks off
// early.
bool readRtf(const QByteArray& rtf, QTextDocument* into)
{
    if (!into)
        return false;
    qsizetype pos = 0;
    auto skipBlanks = [&] {
        while (pos < rtf.size() && std::isspace(static_cast<unsigned char>(rtf.at(pos))))
            ++pos;
    };
    skipBlanks();
    if (pos >= rtf.size() || rtf.at(pos) != '{')
        return false;
    ++pos;
    skipBlanks();
    // The position stays on the backslash, so the reader meets \rtf as its first word; no handler
    // takes it, and it changes nothing.
    if (!rtf.mid(pos, 4).startsWith("\\rtf"))
        return false;
    // The outer group's braces belong to no group of the reader: its closing brace is ignored.
    Reader(rtf, pos, into).run();
    return true;
}
