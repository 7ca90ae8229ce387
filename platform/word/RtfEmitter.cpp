/*
 * Writes Qt text and formats as RTF, piece by piece, into buffers the caller owns. While pieces
 * are written, the fonts, colors and lists they use are gathered in the emitter, and the pieces
 * refer to them by number. document() then puts the tables in front of the finished body, so it
 * has to come after the last piece is written. Entries are only appended to the tables, which
 * keeps numbers already written, or held in stored format words, valid.
 */
#include "platform/word/RtfEmitter.h"

#include "platform/word/CodePage.h"
#include "platform/word/RtfFormat.h"

#include <QTextBlockFormat>
#include <QTextCharFormat>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <functional>

int twips(double points)
{
    // Rounds to the nearest twip, where a plain cast would cut toward zero.
    return static_cast<int>(std::lround(points * rtf_format::twipsPerPoint));
}

namespace {

QByteArray number(int value)
{
    return QByteArray::number(value);
}

// Control words and text gathered on the stack and added to the buffer in large pieces: a
// buffer append costs far more than a byte written here.
class Words {
public:
    explicit Words(QByteArray& out) : m_out(out) {}
    // What is still held reaches the buffer only here, so a Words must go out of scope before its
    // buffer is read or appended to directly. Copying is barred because two copies would write the
    // same bytes twice.
    ~Words() { flush(); }
    Words(const Words&) = delete;
    Words& operator=(const Words&) = delete;

    Words& add(char ch)
    {
        if (m_size == kCapacity)
            flush();
        m_data[m_size++] = ch;
        return *this;
    }
    Words& add(const char* word)
    {
        while (*word)
            add(*word++);
        return *this;
    }
    Words& add(const QByteArray& bytes)
    {
        // With 500 bytes held, 20 more would pass 512, so the held ones go out first and the 20
        // start a fresh fill. A piece longer than the whole store goes straight to the buffer,
        // after the flush so that the order is kept.
        if (m_size + bytes.size() > kCapacity) {
            flush();
            if (bytes.size() > kCapacity) {
                m_out.append(bytes);
                return *this;
            }
        }
        std::copy(bytes.begin(), bytes.end(), m_data + m_size);
        m_size += int(bytes.size());
        return *this;
    }
    Words& add(int value)
    {
        // The longest int, -2147483648, takes 11 characters, so after this check to_chars has room
        // for any value.
        if (m_size + kLongestNumber > kCapacity)
            flush();
        m_size = int(std::to_chars(m_data + m_size, m_data + kCapacity, value).ptr - m_data);
        return *this;
    }

private:
    void flush()
    {
        m_out.append(m_data, m_size);
        m_size = 0;
    }

    static constexpr int kCapacity = 512;
    static constexpr int kLongestNumber = 11;
    QByteArray& m_out;
    char m_data[kCapacity];
    int m_size = 0;
};

int numberFormatOfStyle(QTextListFormat::Style style)
{
    switch (style) {
    case QTextListFormat::ListDecimal: return 0;
    case QTextListFormat::ListUpperRoman: return 1;
    case QTextListFormat::ListLowerRoman: return 2;
    case QTextListFormat::ListUpperAlpha: return 3;
    case QTextListFormat::ListLowerAlpha: return 4;
    // Styles without a number format become 23, the bullet, which document() tests for when it
    // writes the level text.
    default: return 23;
    }
}

} // namespace

RtfEmitter::RtfEmitter(const QString& defaultFamily, double defaultPointSize, double twipsPerLength)
    : m_defaultFamily(defaultFamily.isEmpty() ? QStringLiteral("Arial") : defaultFamily),
      m_defaultSize(defaultPointSize > 0 ? defaultPointSize : 10.0),
      m_twipsPerLength(twipsPerLength)
{
    // The default family takes place 0, the font that \deff0 in the header names.
    m_fonts.append(m_defaultFamily);
}

int RtfEmitter::twipsOf(double length) const
{
    return static_cast<int>(std::lround(length * m_twipsPerLength));
}

namespace {

void writeText(Words& words, const QString& text)
{
    static const char hex[] = "0123456789abcdef";
    for (const QChar ch : text) {
        const char16_t u = ch.unicode();
        if (u == '\\' || u == '{' || u == '}') {
            words.add('\\').add(static_cast<char>(u));
        } else if (u == '\t') {
            words.add("\\tab ");
        } else if (u == 0x2028 || u == '\n' || u == 0x2029) {
            // Line and paragraph separators inside a run become line breaks, so they do not end
            // the RTF paragraph.
            words.add("\\line ");
        } else if (u == 0x00A0) {
            words.add("\\~");
        } else if (u < 0x20) {
            // Tab and line feed are handled above; the other control characters are dropped.
            continue;
        } else if (u < 0x80) {
            words.add(static_cast<char>(u));
        } else {
            words.add("\\u");
            words.add(u > 32767 ? int(u) - 65536 : int(u));
            const unsigned char fallback = encodeCp1250(ch);
            if (fallback)
                words.add("\\'").add(hex[fallback >> 4]).add(hex[fallback & 15]);
            else
                words.add('?');
        }
    }
}

} // namespace

void RtfEmitter::appendText(QByteArray& out, const QString& text)
{
    Words words(out);
    writeText(words, text);
}

void RtfEmitter::appendRun(QByteArray& out, const QTextCharFormat& format, const QString& text)
{
    const QByteArray& formatWords = charFormatWords(format);
    Words words(out);
    // The braces confine the format to this run, so nothing has to be switched off afterwards.
    words.add('{').add(formatWords);
    writeText(words, text);
    words.add('}');
}

void RtfEmitter::appendMark(QByteArray& out, const QTextCharFormat& format, const char* mark)
{
    const QByteArray& formatWords = charFormatWords(format);
    Words words(out);
    words.add('{').add(formatWords).add(mark).add("}\n");
}

int RtfEmitter::fontIndex(const QString& family)
{
    const QString& name = family.isEmpty() ? m_defaultFamily : family;
    const qsizetype found = m_fonts.indexOf(name);
    if (found >= 0)
        return static_cast<int>(found);
    m_fonts.append(name);
    return static_cast<int>(m_fonts.size() - 1);
}

int RtfEmitter::colorIndex(const QColor& color)
{
    // Number 0 is the empty first entry of the color table, the reader's automatic color; the
    // gathered colors therefore count from 1.
    if (!color.isValid())
        return 0;
    // rgb() leaves out transparency, so colors differing only in alpha share an entry.
    const QRgb plain = color.rgb();
    for (qsizetype i = 0; i < m_colors.size(); ++i)
        if (m_colors.at(i).rgb() == plain)
            return static_cast<int>(i + 1);
    m_colors.append(color.toRgb());
    return static_cast<int>(m_colors.size());
}

void RtfEmitter::appendCharFormat(QByteArray& out, const QTextCharFormat& format)
{
    out.append(charFormatWords(format));
}

const QByteArray& RtfEmitter::charFormatWords(const QTextCharFormat& format)
{
    return m_charFormats.of(format, std::equal_to<>(), [&](QByteArray& words) { writeCharFormat(words, format); });
}

void RtfEmitter::writeCharFormat(QByteArray& out, const QTextCharFormat& format)
{
    Words words(out);
    const QStringList families = format.fontFamilies().toStringList();
    words.add("\\f");
    words.add(fontIndex(families.isEmpty() ? QString() : families.first()));
    const double size = format.fontPointSize() > 0 ? format.fontPointSize() : m_defaultSize;
    words.add("\\fs");
    // \fs counts half points, so 10.5 points is written as 21.
    words.add(static_cast<int>(std::lround(size * 2)));
    if (format.fontWeight() >= QFont::DemiBold)
        words.add("\\b");
    if (format.fontItalic())
        words.add("\\i");
    if (format.fontUnderline())
        words.add("\\ul");
    if (format.fontStrikeOut())
        words.add("\\strike");
    if (format.verticalAlignment() == QTextCharFormat::AlignSuperScript)
        words.add("\\super");
    else if (format.verticalAlignment() == QTextCharFormat::AlignSubScript)
        words.add("\\sub");
    if (format.hasProperty(QTextFormat::ForegroundBrush) && format.foreground().style() != Qt::NoBrush) {
        words.add("\\cf");
        words.add(colorIndex(format.foreground().color()));
    }
    if (format.hasProperty(QTextFormat::BackgroundBrush) && format.background().style() != Qt::NoBrush) {
        words.add("\\chcbpat");
        words.add(colorIndex(format.background().color()));
    }
    // The space ends the last control word and is not shown as text. Without it, \fs20 followed by
    // the text "5" would read as \fs205.
    words.add(' ');
}

void RtfEmitter::appendParagraphFormat(QByteArray& out, const QTextBlockFormat& format, bool inTable)
{
    // inTable is part of the key because the same block format gives different words inside a
    // table.
    out.append(m_paragraphFormats.of({format, inTable}, std::equal_to<>(),
                                     [&](QByteArray& words) { writeParagraphFormat(words, format, inTable); }));
}

void RtfEmitter::writeParagraphFormat(QByteArray& out, const QTextBlockFormat& format, bool inTable) const
{
    Words words(out);
    // \pard resets the paragraph properties, so nothing carries over from the paragraph before and
    // only values that differ from the defaults need writing.
    words.add(inTable ? "\\pard\\intbl" : "\\pard");
    const Qt::Alignment align = format.alignment() & Qt::AlignHorizontal_Mask;
    if (align & Qt::AlignHCenter)
        words.add("\\qc");
    else if (align & Qt::AlignRight)
        words.add("\\qr");
    else if (align & Qt::AlignJustify)
        words.add("\\qj");
    else
        words.add("\\ql");
    auto add = [&](const char* word, double length) {
        const int value = twipsOf(length);
        if (std::abs(value) >= 1) {
            words.add(word);
            words.add(value);
        }
    };
    add("\\li", format.leftMargin());
    add("\\ri", format.rightMargin());
    add("\\fi", format.textIndent());
    add("\\sb", format.topMargin());
    add("\\sa", format.bottomMargin());
    if (format.lineHeightType() == QTextBlockFormat::ProportionalHeight && format.lineHeight() != 100) {
        words.add("\\sl");
        // With \slmult1, 240 stands for single spacing, so a line height of 150 percent gives 360.
        words.add(static_cast<int>(std::lround(format.lineHeight() * 240 / 100)));
        words.add("\\slmult1");
    }
    if (format.pageBreakPolicy() & QTextFormat::PageBreak_AlwaysBefore)
        words.add("\\pagebb");
    words.add(' ');
}

QByteArray RtfEmitter::listReference(const QTextBlockFormat& format, int listKey, QTextListFormat::Style style,
                                     int indent)
{
    // The block's own margin and the list indent are added into one \li, since a later \li
    // replaces an earlier one rather than adding to it.
    QByteArray out = "\\li" + number(twipsOf(format.leftMargin()) + rtf_format::listIndentTwips(indent));
    // The hanging indent leaves room for the number or bullet. A block with its own text indent
    // keeps that one, which writeParagraphFormat writes.
    if (format.textIndent() == 0)
        out += "\\fi-" + number(rtf_format::listHangTwips);
    qsizetype index = -1;
    for (qsizetype i = 0; i < m_lists.size(); ++i)
        if (m_lists.at(i).key == listKey)
            index = i;
    if (index < 0) {
        // The first block seen with a key fixes the style of the list; later blocks with that key
        // only refer to it.
        m_lists.append(List{listKey, style});
        index = m_lists.size() - 1;
    }
    // RTF has nine levels, numbered from 0: indent 1 gives level 0, and an indent of 12 is held at
    // level 8.
    const int level = std::clamp(indent, 1, 9) - 1;
    return out + "\\ls" + number(static_cast<int>(index + 1)) + "\\ilvl" + number(level) + ' ';
}

namespace {

// Compares the fields that writeCellLook reads, so a field added there must be added here too, or
// cells that differ in it would share words. The right edge is left out because
// appendCellDefinition writes it afresh for each cell.
bool sameLook(const RtfEmitter::Cell& a, const RtfEmitter::Cell& b)
{
    return std::equal(std::begin(a.borders), std::end(a.borders), std::begin(b.borders))
        && a.borderWidth == b.borderWidth && a.borderColor == b.borderColor && a.doubleBorder == b.doubleBorder
        && a.shading == b.shading && a.verticalMerge == b.verticalMerge && a.direction == b.direction;
}

} // namespace

// The words before a cell's right edge depend only on how it looks.
void RtfEmitter::appendCellDefinition(QByteArray& out, const Cell& cell)
{
    out.append(m_cellLooks.of(cell, sameLook, [&](QByteArray& words) { writeCellLook(words, cell); }));
    Words words(out);
    // \cellx closes the cell's definition, so the words for its look have to stand before it.
    words.add("\\cellx");
    words.add(twipsOf(cell.right));
    words.add('\n');
}

void RtfEmitter::writeCellLook(QByteArray& out, const Cell& cell)
{
    Words words(out);
    if (cell.verticalMerge == 1)
        words.add("\\clvmgf");
    else if (cell.verticalMerge == 2)
        words.add("\\clvmrg");
    // The order of these words fixes the meaning of cell.borders: top, left, bottom, right.
    static const char* sides[] = {"\\clbrdrt", "\\clbrdrl", "\\clbrdrb", "\\clbrdrr"};
    // At least 1 twip is written, so a side that is switched on keeps a line even when its width
    // rounds to 0.
    const int width = std::max(1, twipsOf(cell.doubleBorder ? cell.borderWidth / 3 : cell.borderWidth));
    // Black and unset border colors need no color word and take no place in the color table.
    const int color = cell.borderColor.isValid() && cell.borderColor != Qt::black ? colorIndex(cell.borderColor) : 0;
    for (int side = 0; side < 4; ++side) {
        if (!cell.borders[side])
            continue;
        words.add(sides[side]).add(cell.doubleBorder ? "\\brdrdb" : "\\brdrs").add("\\brdrw");
        words.add(width);
        if (color > 0) {
            words.add("\\brdrcf");
            words.add(color);
        }
    }
    if (cell.shading.isValid()) {
        words.add("\\clcbpat");
        words.add(colorIndex(cell.shading));
    }
    if (cell.direction == rtf_format::Upward)
        words.add("\\cltxbtlr");
    else if (cell.direction == rtf_format::Downward)
        words.add("\\cltxtbrl");
}

void RtfEmitter::appendRowStart(QByteArray& out, double left) const
{
    Words words(out);
    // \trowd clears the row settings before it, so the cell definitions have to follow for each
    // row.
    words.add("\\trowd\\trgaph70\\trleft");
    words.add(twipsOf(left));
    words.add('\n');
}

QByteArray RtfEmitter::document(const QByteArray& body, const QByteArray& sectionFormat) const
{
    // \ansicpg1250 matches the fallback bytes that writeText takes from encodeCp1250.
    QByteArray out = "{\\rtf1\\ansi\\ansicpg1250\\deff0\\uc1\n{\\fonttbl";
    for (qsizetype i = 0; i < m_fonts.size(); ++i) {
        out += "{\\f" + number(static_cast<int>(i)) + "\\fnil\\fcharset238 ";
        // appendText has flushed its Words by the time it returns, so the plain appends around it
        // stay in order.
        appendText(out, m_fonts.at(i));
        out += ";}";
    }
    // The lone semicolon is the empty entry 0, which makes the first gathered color number 1, as
    // colorIndex counts.
    out += "}\n{\\colortbl;";
    for (const QColor& color : m_colors)
        out +=
            "\\red" + number(color.red()) + "\\green" + number(color.green()) + "\\blue" + number(color.blue()) + ';';
    out += "}\n";
    if (!m_lists.isEmpty()) {
        out += "{\\*\\listtable";
        for (qsizetype i = 0; i < m_lists.size(); ++i) {
            const int nfc = numberFormatOfStyle(m_lists.at(i).style);
            out += "{\\list\\listtemplateid" + number(static_cast<int>(i + 1)) + "\\listsimple0";
            // \listsimple0 declares a full list, which has nine levels, so all of them are written
            // even if the text uses one.
            for (int level = 0; level < 9; ++level) {
                out += "{\\listlevel\\levelnfc" + number(nfc) + "\\levelnfcn" + number(nfc)
                    + "\\leveljc0\\levelfollow0\\levelstartat1";
                // The first \' value is the length of the level text. A bullet is one character; a
                // number is two, the placeholder for the level and a full stop, and \levelnumbers
                // says that the placeholder stands at position 1.
                if (nfc == 23)
                    out += "{\\leveltext\\'01\\u8226 ?;}{\\levelnumbers;}";
                else
                    out += "{\\leveltext\\'02\\'0" + number(level) + ".;}{\\levelnumbers\\'01;}";
                // level + 1 because listIndentTwips is given indents counted from 1, as in
                // listReference.
                out += "\\fi-" + number(rtf_format::listHangTwips) + "\\li"
                    + number(rtf_format::listIndentTwips(level + 1)) + '}';
            }
            out += "\\listid" + number(static_cast<int>(i + 1)) + "}\n";
        }
        out += "}\n{\\*\\listoverridetable";
        // Paragraphs reach a list through its override, so list n gets override n, the same number
        // listReference writes after \ls.
        for (qsizetype i = 0; i < m_lists.size(); ++i)
            out += "{\\listoverride\\listid" + number(static_cast<int>(i + 1)) + "\\listoverridecount0\\ls"
                + number(static_cast<int>(i + 1)) + '}';
        out += "}\n";
    }
    // The body is copied once: a long document's body is most of the file.
    out.reserve(out.size() + sectionFormat.size() + body.size() + 2);
    // The section words have to precede the body they apply to; the last brace closes the group
    // opened by \rtf1.
    out += sectionFormat;
    out += body;
    out += "}\n";
    return out;
}
