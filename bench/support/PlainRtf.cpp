/*
 * Builds an RTF document in two stages. Each call for a paragraph or table row appends its control
 * words and text straight to the body, and the fonts and colours met on the way are numbered in
 * lists as they first appear. The header, which must name those fonts and colours ahead of the
 * text, is put together only when the whole document is asked for. A table row needs its calls in
 * order: the row start with its cells, the text of each cell from left to right, then the row end.
 */
#include "bench/support/PlainRtf.h"

#include <QSaveFile>
#include <QStringDecoder>

#include <algorithm>
#include <array>
#include <cmath>
#include <stdexcept>

namespace {

// A twip is a twentieth of a point, so a page width of 595.3 points becomes 11906.
QByteArray twips(double points)
{
    return QByteArray::number(std::lround(points * 20));
}

// Code page 1250 bytes of the characters up to U+FFFF, 0 where the page has none.
const std::array<unsigned char, 65536>& cp1250()
{
    static const std::array<unsigned char, 65536> table = [] {
        std::array<unsigned char, 65536> bytes{};
        QStringDecoder decoder("windows-1250");
        for (int byte = 0x80; byte < 0x100; ++byte) {
            const QString ch = decoder.decode(QByteArray(1, char(byte)));
            // A byte that decodes to a control code below U+00A0 gets no entry, so its character
            // takes the fallback path in appendText.
            if (ch.size() == 1 && ch.at(0).unicode() >= 0xA0)
                bytes[ch.at(0).unicode()] = static_cast<unsigned char>(byte);
        }
        return bytes;
    }();
    return table;
}

void appendText(QByteArray& out, const QString& text)
{
    static const char hex[] = "0123456789abcdef";
    for (const QChar ch : text) {
        const char16_t u = ch.unicode();
        // These three characters are RTF syntax and would open a group or a control word if
        // written bare.
        if (u == '\\' || u == '{' || u == '}') {
            out.append('\\').append(char(u));
        } else if (u == '\n') {
            out.append("\\line ");
        } else if (u < 0x80) {
            // Other control characters, the tab among them, are dropped.
            if (u >= 0x20)
                out.append(char(u));
        } else {
            out.append("\\u").append(QByteArray::number(u > 32767 ? int(u) - 65536 : int(u)));
            const unsigned char byte = cp1250()[u];
            if (byte)
                out.append("\\'").append(hex[byte >> 4]).append(hex[byte & 15]);
            else
                out.append('?');
        }
    }
}

} // namespace

// The first font takes index 0, which the header's \deff0 names as the default.
PlainRtf::PlainRtf(bool landscape, double leftMargin, double rightMargin)
    : m_landscape(landscape), m_left(leftMargin), m_right(rightMargin), m_fonts{QStringLiteral("Times New Roman")}
{
}

int PlainRtf::fontIndex(const QString& family)
{
    // Entries are never removed or reordered, because the indexes are already written into the
    // body.
    qsizetype index = m_fonts.indexOf(family);
    if (index < 0) {
        m_fonts.append(family);
        index = m_fonts.size() - 1;
    }
    return int(index);
}

int PlainRtf::colorIndex(const QColor& color)
{
    // Index 0 is the empty first entry of the colour table, the reader's automatic colour, so the
    // listed colours count from 1.
    if (!color.isValid())
        return 0;
    qsizetype index = m_colors.indexOf(color.rgb());
    if (index < 0) {
        m_colors.append(color.rgb());
        index = m_colors.size() - 1;
    }
    return int(index) + 1;
}

void PlainRtf::paragraphStart(int alignment, bool inTable)
{
    static const char* const alignments[] = {"\\ql", "\\qr", "\\qc"};
    // \pard clears what the paragraph before it set, and \intbl makes this one part of a table
    // cell.
    m_body += inTable ? "\\pard\\intbl" : "\\pard";
    m_body += alignments[std::clamp(alignment, 0, 2)];
    m_body += "\\li40\\ri40\\sb100\\sa80 ";
}

void PlainRtf::runs(const QList<Run>& runs)
{
    for (const Run& run : runs) {
        // The braces confine the run's formatting to its own text. \fs counts half points, so size
        // 10 is written as 20.
        m_body +=
            "{\\f" + QByteArray::number(fontIndex(run.font)) + "\\fs" + QByteArray::number(std::lround(run.size * 2));
        if (run.bold)
            m_body += "\\b";
        if (run.italic)
            m_body += "\\i";
        if (run.underline)
            m_body += "\\ul";
        if (run.vertical > 0)
            m_body += "\\super";
        else if (run.vertical < 0)
            m_body += "\\sub";
        // The space ends the control word; without it a text starting with a digit would run into
        // the colour number.
        m_body += "\\cf" + QByteArray::number(colorIndex(run.color)) + ' ';
        appendText(m_body, run.text);
        m_body += '}';
    }
}

void PlainRtf::paragraph(const QList<Run>& content, int alignment, bool pageBreak)
{
    paragraphStart(alignment, false);
    if (pageBreak)
        m_body += "\\pagebb ";
    runs(content);
    m_body += "{\\par}\n";
}

void PlainRtf::rowStart(const QList<Cell>& cells)
{
    static const char* const sides[] = {"\\clbrdrt", "\\clbrdrl", "\\clbrdrb", "\\clbrdrr"};
    m_body += "\\trowd\\trgaph70\\trleft0\n";
    for (const Cell& cell : cells) {
        if (cell.merge == 1)
            m_body += "\\clvmgf";
        else if (cell.merge == 2)
            m_body += "\\clvmrg";
        for (int side = 0; side < 4; ++side)
            if (cell.borders[side])
                m_body += QByteArray(sides[side]) + "\\brdrs\\brdrw10";
        if (cell.shading.isValid())
            m_body += "\\clcbpat" + QByteArray::number(colorIndex(cell.shading));
        if (cell.direction == 2)
            m_body += "\\cltxbtlr";
        else if (cell.direction == 3)
            m_body += "\\cltxtbrl";
        // \cellx closes a cell's definition, so its merge, borders, shading and direction have to
        // be written before it.
        m_body += "\\cellx" + twips(cell.right) + '\n';
    }
}

void PlainRtf::cellText(const QList<QList<Run>>& paragraphs, int alignment)
{
    for (qsizetype p = 0; p < paragraphs.size(); ++p) {
        paragraphStart(alignment, true);
        runs(paragraphs.at(p));
        m_body += p + 1 == paragraphs.size() ? "{\\cell}\n" : "{\\par}\n";
    }
    // A cell without paragraphs still needs its end mark, or the texts after it would move one
    // cell to the left.
    if (paragraphs.isEmpty()) {
        paragraphStart(alignment, true);
        m_body += "{\\cell}\n";
    }
}

void PlainRtf::rowEnd()
{
    m_body += "\\row\n";
}

QByteArray PlainRtf::document() const
{
    QByteArray out = "{\\rtf1\\ansi\\ansicpg1250\\deff0\\uc1\n{\\fonttbl";
    for (qsizetype i = 0; i < m_fonts.size(); ++i) {
        out += "{\\f" + QByteArray::number(int(i)) + "\\fnil\\fcharset238 ";
        appendText(out, m_fonts.at(i));
        out += ";}";
    }
    out += "}\n{\\colortbl;";
    for (QRgb rgb : m_colors)
        out += "\\red" + QByteArray::number(qRed(rgb)) + "\\green" + QByteArray::number(qGreen(rgb)) + "\\blue"
            + QByteArray::number(qBlue(rgb)) + ';';
    out += "}\n";
    const double width = m_landscape ? 841.9 : 595.3;
    const double height = m_landscape ? 595.3 : 841.9;
    out += "\\paperw" + twips(width) + "\\paperh" + twips(height) + "\\margl" + twips(m_left) + "\\margr"
        + twips(m_right) + (m_landscape ? "\\landscape" : "") + "\n\\sectd\n";
    return out + m_body + "}\n";
}

void PlainRtf::save(const QString& path) const
{
    const QByteArray bytes = document();
    QSaveFile file(path);
    // Any failure throws before the rename has taken place, so a file already at path keeps its
    // old content.
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
        throw std::runtime_error("cannot write " + path.toStdString());
}
