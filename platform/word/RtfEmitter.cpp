#include "platform/word/RtfEmitter.h"

#include "platform/word/CodePage.h"
#include "platform/word/RtfFormat.h"

#include <QTextBlockFormat>
#include <QTextCharFormat>

#include <cmath>

int twips(double points)
{
    return static_cast<int>(std::lround(points * rtf_format::twipsPerPoint));
}

namespace {

QByteArray number(int value)
{
    return QByteArray::number(value);
}

int numberFormatOfStyle(QTextListFormat::Style style)
{
    switch (style) {
    case QTextListFormat::ListDecimal: return 0;
    case QTextListFormat::ListUpperRoman: return 1;
    case QTextListFormat::ListLowerRoman: return 2;
    case QTextListFormat::ListUpperAlpha: return 3;
    case QTextListFormat::ListLowerAlpha: return 4;
    default: return 23;
    }
}

} // namespace

RtfEmitter::RtfEmitter(const QString& defaultFamily, double defaultPointSize, double twipsPerLength)
    : m_defaultFamily(defaultFamily.isEmpty() ? QStringLiteral("Arial") : defaultFamily)
    , m_defaultSize(defaultPointSize > 0 ? defaultPointSize : 10.0)
    , m_twipsPerLength(twipsPerLength)
{
    m_fonts.append(m_defaultFamily);
}

int RtfEmitter::twipsOf(double length) const
{
    return static_cast<int>(std::lround(length * m_twipsPerLength));
}

QByteArray RtfEmitter::text(const QString& text)
{
    QByteArray out;
    out.reserve(text.size());
    for (const QChar ch : text) {
        const char16_t u = ch.unicode();
        if (u == '\\' || u == '{' || u == '}') {
            out.append('\\').append(static_cast<char>(u));
        } else if (u == '\t') {
            out.append("\\tab ");
        } else if (u == 0x2028 || u == '\n' || u == 0x2029) {
            out.append("\\line ");
        } else if (u == 0x00A0) {
            out.append("\\~");
        } else if (u < 0x20) {
            continue;
        } else if (u < 0x80) {
            out.append(static_cast<char>(u));
        } else {
            const int code = u > 32767 ? int(u) - 65536 : int(u);
            out.append("\\u").append(number(code));
            const unsigned char fallback = encodeCp1250(ch);
            if (fallback)
                out.append("\\'").append(QByteArray::number(fallback, 16).rightJustified(2, '0'));
            else
                out.append('?');
        }
    }
    return out;
}

int RtfEmitter::fontIndex(const QString& family)
{
    const QString name = family.isEmpty() ? m_defaultFamily : family;
    const qsizetype found = m_fonts.indexOf(name);
    if (found >= 0)
        return static_cast<int>(found);
    m_fonts.append(name);
    return static_cast<int>(m_fonts.size() - 1);
}

int RtfEmitter::colorIndex(const QColor& color)
{
    if (!color.isValid())
        return 0;
    const QColor plain = color.toRgb();
    for (qsizetype i = 0; i < m_colors.size(); ++i)
        if (m_colors.at(i).rgb() == plain.rgb())
            return static_cast<int>(i + 1);
    m_colors.append(plain);
    return static_cast<int>(m_colors.size());
}

QByteArray RtfEmitter::charFormat(const QTextCharFormat& format)
{
    if (!m_lastCharWords.isEmpty() && format == m_lastChar)
        return m_lastCharWords;
    m_lastChar = format;
    m_lastCharWords = charWords(format);
    return m_lastCharWords;
}

QByteArray RtfEmitter::charWords(const QTextCharFormat& format)
{
    const QStringList families = format.fontFamilies().toStringList();
    QByteArray out = "\\f" + number(fontIndex(families.isEmpty() ? QString() : families.first()));
    const double size = format.fontPointSize() > 0 ? format.fontPointSize() : m_defaultSize;
    out += "\\fs" + number(static_cast<int>(std::lround(size * 2)));
    if (format.fontWeight() >= QFont::DemiBold)
        out += "\\b";
    if (format.fontItalic())
        out += "\\i";
    if (format.fontUnderline())
        out += "\\ul";
    if (format.fontStrikeOut())
        out += "\\strike";
    if (format.verticalAlignment() == QTextCharFormat::AlignSuperScript)
        out += "\\super";
    else if (format.verticalAlignment() == QTextCharFormat::AlignSubScript)
        out += "\\sub";
    if (format.hasProperty(QTextFormat::ForegroundBrush) && format.foreground().style() != Qt::NoBrush)
        out += "\\cf" + number(colorIndex(format.foreground().color()));
    if (format.hasProperty(QTextFormat::BackgroundBrush) && format.background().style() != Qt::NoBrush)
        out += "\\chcbpat" + number(colorIndex(format.background().color()));
    return out + ' ';
}

QByteArray RtfEmitter::paragraphFormat(const QTextBlockFormat& format, bool inTable)
{
    if (!m_lastBlockWords.isEmpty() && inTable == m_lastBlockInTable && format == m_lastBlock)
        return m_lastBlockWords;
    m_lastBlock = format;
    m_lastBlockInTable = inTable;
    m_lastBlockWords = paragraphWords(format, inTable);
    return m_lastBlockWords;
}

QByteArray RtfEmitter::paragraphWords(const QTextBlockFormat& format, bool inTable) const
{
    QByteArray out = "\\pard";
    if (inTable)
        out += "\\intbl";
    const Qt::Alignment align = format.alignment() & Qt::AlignHorizontal_Mask;
    if (align & Qt::AlignHCenter)
        out += "\\qc";
    else if (align & Qt::AlignRight)
        out += "\\qr";
    else if (align & Qt::AlignJustify)
        out += "\\qj";
    else
        out += "\\ql";
    auto add = [&](const char* word, double length) {
        if (std::abs(twipsOf(length)) >= 1)
            out += QByteArray(word) + number(twipsOf(length));
    };
    add("\\li", format.leftMargin());
    add("\\ri", format.rightMargin());
    add("\\fi", format.textIndent());
    add("\\sb", format.topMargin());
    add("\\sa", format.bottomMargin());
    if (format.lineHeightType() == QTextBlockFormat::ProportionalHeight && format.lineHeight() != 100)
        out += "\\sl" + number(static_cast<int>(std::lround(format.lineHeight() * 240 / 100))) + "\\slmult1";
    if (format.pageBreakPolicy() & QTextFormat::PageBreak_AlwaysBefore)
        out += "\\pagebb";
    return out + ' ';
}

QByteArray RtfEmitter::listReference(const QTextBlockFormat& format, int listKey, QTextListFormat::Style style, int indent)
{
    QByteArray out;
    if (format.leftMargin() == 0)
        out += "\\li" + number(360 * std::max(1, indent));
    if (format.textIndent() == 0)
        out += "\\fi-360";
    qsizetype index = -1;
    for (qsizetype i = 0; i < m_lists.size(); ++i)
        if (m_lists.at(i).key == listKey)
            index = i;
    if (index < 0) {
        m_lists.append(List{listKey, style});
        index = m_lists.size() - 1;
    }
    const int level = std::clamp(indent, 1, 9) - 1;
    return out + "\\ls" + number(static_cast<int>(index + 1)) + "\\ilvl" + number(level) + ' ';
}

QByteArray RtfEmitter::cellDefinition(const Cell& cell)
{
    QByteArray out;
    if (cell.verticalMerge == 1)
        out += "\\clvmgf";
    else if (cell.verticalMerge == 2)
        out += "\\clvmrg";
    static const char* sides[] = {"\\clbrdrt", "\\clbrdrl", "\\clbrdrb", "\\clbrdrr"};
    const QByteArray kind = cell.doubleBorder ? "\\brdrdb" : "\\brdrs";
    const int width = std::max(1, twipsOf(cell.doubleBorder ? cell.borderWidth / 3 : cell.borderWidth));
    QByteArray line = kind + "\\brdrw" + number(width);
    if (cell.borderColor.isValid() && cell.borderColor != Qt::black)
        line += "\\brdrcf" + number(colorIndex(cell.borderColor));
    for (int side = 0; side < 4; ++side) {
        if (cell.borders[side])
            out += QByteArray(sides[side]) + line;
    }
    if (cell.shading.isValid())
        out += "\\clcbpat" + number(colorIndex(cell.shading));
    if (cell.direction == rtf_format::Upward)
        out += "\\cltxbtlr";
    else if (cell.direction == rtf_format::Downward)
        out += "\\cltxtbrl";
    return out + "\\cellx" + number(twipsOf(cell.right)) + '\n';
}

QByteArray RtfEmitter::rowStart(double left) const
{
    return "\\trowd\\trgaph70\\trleft" + number(twipsOf(left)) + '\n';
}

QByteArray RtfEmitter::document(const QByteArray& body, const QByteArray& sectionFormat) const
{
    QByteArray out = "{\\rtf1\\ansi\\ansicpg1250\\deff0\\uc1\n{\\fonttbl";
    for (qsizetype i = 0; i < m_fonts.size(); ++i)
        out += "{\\f" + number(static_cast<int>(i)) + "\\fnil\\fcharset238 " + text(m_fonts.at(i)) + ";}";
    out += "}\n{\\colortbl;";
    for (const QColor& color : m_colors)
        out += "\\red" + number(color.red()) + "\\green" + number(color.green()) + "\\blue" + number(color.blue()) + ';';
    out += "}\n";
    if (!m_lists.isEmpty()) {
        out += "{\\*\\listtable";
        for (qsizetype i = 0; i < m_lists.size(); ++i) {
            const int nfc = numberFormatOfStyle(m_lists.at(i).style);
            out += "{\\list\\listtemplateid" + number(static_cast<int>(i + 1)) + "\\listsimple0";
            for (int level = 0; level < 9; ++level) {
                out += "{\\listlevel\\levelnfc" + number(nfc) + "\\levelnfcn" + number(nfc)
                    + "\\leveljc0\\levelfollow0\\levelstartat1";
                if (nfc == 23)
                    out += "{\\leveltext\\'01\\u8226 ?;}{\\levelnumbers;}";
                else
                    out += "{\\leveltext\\'02\\'0" + number(level) + ".;}{\\levelnumbers\\'01;}";
                out += "\\fi-360\\li" + number(360 * (level + 1)) + '}';
            }
            out += "\\listid" + number(static_cast<int>(i + 1)) + "}\n";
        }
        out += "}\n{\\*\\listoverridetable";
        for (qsizetype i = 0; i < m_lists.size(); ++i)
            out += "{\\listoverride\\listid" + number(static_cast<int>(i + 1)) + "\\listoverridecount0\\ls"
                + number(static_cast<int>(i + 1)) + '}';
        out += "}\n";
    }
    return out + sectionFormat + body + "}\n";
}
