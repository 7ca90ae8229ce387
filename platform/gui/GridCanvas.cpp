/*
 * Draws the content of grid cells through a borrowed QPainter: filled and framed rectangles, text
 * laid out by DT_ flags, images and pixmaps. Brush, pen and font colours and the font are kept
 * here and handed over with each call. Flagged text goes through layOut both for painting and for
 * measuring, so a height asked for beforehand matches what drawText later returns for the same
 * rectangle, text and flags. Text output changes the painter's font, pen and clip only between
 * save and restore.
 */
#include "platform/gui/GridCanvas.h"

#include "platform/gui/ImageList.h"

#include <QFontMetrics>
#include <QFontMetricsF>
#include <QPainter>
#include <QStringList>
#include <QTextLayout>

#include <algorithm>

// Text cut into lines, with top as the offset of the first line from the rectangle's upper edge.
struct GridCanvas::Layout {
    QStringList lines;
    int lineHeight = 0;
    int top = 0;

    // Includes the offset: one 16-pixel line centred in 20 pixels has top 2 and height 18. Empty
    // text gives 0.
    int height() const { return top + lineHeight * static_cast<int>(lines.size()); }
};

namespace {

// "&x" draws x (the mnemonic mark is dropped) and "&&" draws one "&".
QString withoutPrefixes(const QString& text)
{
    QString result;
    result.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] == QLatin1Char('&')) {
            // Stepping over the next character keeps the second "&" of a pair from counting as a
            // mark: "A&&B" gives "A&B". A lone "&" at the end is dropped.
            if (i + 1 < text.size())
                result += text[++i];
            continue;
        }
        result += text[i];
    }
    return result;
}

QString withoutTrailingSpace(QString text)
{
    while (!text.isEmpty() && text.back().isSpace())
        text.chop(1);
    return text;
}

// Tabs and line separators move or break a line where a plain advance does not tell.
bool plainLine(const QString& text)
{
    return std::none_of(text.cbegin(), text.cend(), [](QChar c) {
        return c < QLatin1Char(' ') || c == QChar::LineSeparator || c == QChar::ParagraphSeparator;
    });
}

// Breaks one paragraph between words to the width; a word wider than the line keeps a line of its own.
QStringList wrapParagraph(const QString& paragraph, const QFont& font, QPaintDevice* device, int width)
{
    // An empty paragraph still takes a line, so "a\n\nb" keeps its blank row.
    if (paragraph.isEmpty())
        return {QString()};
    // Most cells fit their column: telling that takes one advance, not a whole layout.
    if (plainLine(paragraph) && QFontMetricsF(font, device).horizontalAdvance(paragraph) <= std::max(1, width))
        return {withoutTrailingSpace(paragraph)};
    QTextLayout layout(paragraph, font, device);
    QTextOption option;
    option.setWrapMode(QTextOption::WordWrap);
    layout.setTextOption(option);
    QStringList lines;
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        // The width must be set before textLength is read, since it decides how much text the line
        // takes. At least 1 keeps a zero or negative column width usable.
        line.setLineWidth(std::max(1, width));
        lines.append(withoutTrailingSpace(paragraph.mid(line.textStart(), line.textLength())));
    }
    layout.endLayout();
    return lines;
}

} // namespace

// The font is copied once; setting another on the painter later does not change the text drawn
// here.
GridCanvas::GridCanvas(QPainter& painter) : m_painter(painter), m_font(painter.font())
{
}

void GridCanvas::fillRect(const QRect& rect)
{
    m_painter.fillRect(rect, m_brushColor);
}

void GridCanvas::fillRect(const QRect& rect, const QColor& color)
{
    m_painter.fillRect(rect, color);
}

void GridCanvas::rectangle(const QRect& rect)
{
    if (rect.isEmpty())
        return;
    m_painter.fillRect(rect, m_brushColor);
    frameRect(rect, m_penColor);
}

void GridCanvas::frameRect(const QRect& rect, const QColor& color)
{
    if (rect.isEmpty())
        return;
    // One-pixel fills keep the frame inside the rectangle: right() and bottom() are its last
    // column and row, not the ones after.
    m_painter.fillRect(QRect(rect.left(), rect.top(), rect.width(), 1), color);
    m_painter.fillRect(QRect(rect.left(), rect.bottom(), rect.width(), 1), color);
    m_painter.fillRect(QRect(rect.left(), rect.top(), 1, rect.height()), color);
    m_painter.fillRect(QRect(rect.right(), rect.top(), 1, rect.height()), color);
}

// Shrinks the caller's rectangle by one pixel a side per ring, leaving the interior: 10 x 6 with
// width 2 becomes 6 x 2. The light edges stop a pixel short, so the top right and bottom left
// corners take the bottomRight colour.
void GridCanvas::frame3D(QRect& rect, const QColor& topLeft, const QColor& bottomRight, int width)
{
    for (int i = 0; i < width && !rect.isEmpty(); ++i) {
        m_painter.fillRect(QRect(rect.left(), rect.top(), rect.width() - 1, 1), topLeft);
        m_painter.fillRect(QRect(rect.left(), rect.top(), 1, rect.height() - 1), topLeft);
        m_painter.fillRect(QRect(rect.right(), rect.top(), 1, rect.height()), bottomRight);
        m_painter.fillRect(QRect(rect.left(), rect.bottom(), rect.width(), 1), bottomRight);
        rect.adjust(1, 1, -1, -1);
    }
}

GridCanvas::Layout GridCanvas::layOut(const QRect& rect, const QString& text, quint32 format) const
{
    const QFontMetrics metrics(m_font, m_painter.device());
    Layout layout;
    // A negative leading is not allowed to pull lines together.
    layout.lineHeight = metrics.height() + ((format & DT_EXTERNALLEADING) ? std::max(0, metrics.leading()) : 0);
    if (text.isEmpty())
        return layout;
    QString shown = (format & DT_NOPREFIX) ? text : withoutPrefixes(text);
    if (format & DT_SINGLELINE) {
        // Pairs go first, so "\r\n" becomes one space rather than two.
        shown.replace(QLatin1String("\r\n"), QLatin1String(" "));
        shown.replace(QLatin1Char('\r'), QLatin1Char(' ')).replace(QLatin1Char('\n'), QLatin1Char(' '));
        layout.lines.append(shown);
        // Vertical alignment applies to single-line text only. A line taller than the rectangle
        // gets a negative top and sticks out.
        if (format & DT_VCENTER)
            layout.top = (rect.height() - layout.lineHeight) / 2;
        else if (format & DT_BOTTOM)
            layout.top = rect.height() - layout.lineHeight;
    } else {
        shown.remove(QLatin1Char('\r'));
        const QStringList paragraphs = shown.split(QLatin1Char('\n'));
        for (const QString& paragraph : paragraphs) {
            if (format & DT_WORDBREAK)
                layout.lines.append(wrapParagraph(paragraph, m_font, m_painter.device(), rect.width()));
            else
                layout.lines.append(paragraph);
        }
    }
    // Runs after wrapping, line by line, so an overlong word left on its own line is shortened
    // too.
    if (format & DT_END_ELLIPSIS) {
        for (QString& line : layout.lines) {
            if (metrics.horizontalAdvance(line) > rect.width())
                line = metrics.elidedText(line, Qt::ElideRight, rect.width());
        }
    }
    return layout;
}

int GridCanvas::drawText(const QRect& rect, const QString& text, quint32 format)
{
    const Layout layout = layOut(rect, text, format);
    const int height = layout.height();
    // With DT_CALCRECT nothing is painted and the caller gets the height alone; the rectangle is
    // not changed.
    if ((format & DT_CALCRECT) || layout.lines.isEmpty())
        return height;
    const QFontMetrics metrics(m_font, m_painter.device());
    m_painter.save();
    // Intersecting keeps a clip the caller has already set.
    if (!(format & DT_NOCLIP))
        m_painter.setClipRect(rect, Qt::IntersectClip);
    m_painter.setFont(m_font);
    m_painter.setPen(m_fontColor);
    int y = rect.top() + layout.top;
    for (const QString& line : layout.lines) {
        int x = rect.left();
        if (format & DT_CENTER)
            x += (rect.width() - metrics.horizontalAdvance(line)) / 2;
        else if (format & DT_RIGHT)
            x = rect.right() + 1 - metrics.horizontalAdvance(line);
        // QPainter places text by its baseline, so the ascent turns the line's top into one.
        m_painter.drawText(QPoint(x, y + metrics.ascent()), line);
        y += layout.lineHeight;
    }
    m_painter.restore();
    return height;
}

int GridCanvas::textHeight(const QRect& rect, const QString& text, quint32 format) const
{
    return layOut(rect, text, format).height();
}

// Measures the text as given: "&" marks count, though drawText drops them without DT_NOPREFIX.
int GridCanvas::textWidth(const QString& text) const
{
    return QFontMetrics(m_font, m_painter.device()).horizontalAdvance(text);
}

int GridCanvas::textHeight(const QString&) const
{
    // One line is as high as the font, whatever characters it holds.
    return QFontMetrics(m_font, m_painter.device()).height();
}

// Here y is the top of the text. No flags apply: "&" is drawn as it stands and nothing is clipped
// to a cell.
void GridCanvas::textOut(int x, int y, const QString& text)
{
    const QFontMetrics metrics(m_font, m_painter.device());
    m_painter.save();
    m_painter.setFont(m_font);
    m_painter.setPen(m_fontColor);
    m_painter.drawText(QPoint(x, y + metrics.ascent()), text);
    m_painter.restore();
}

void GridCanvas::drawImage(int x, int y, const ImageList& images, int index)
{
    images.draw(m_painter, x, y, index);
}

void GridCanvas::drawPixmap(int x, int y, const QPixmap& pixmap)
{
    m_painter.drawPixmap(x, y, pixmap);
}

// The source part is scaled when its size differs from the destination's.
void GridCanvas::copyRect(const QRect& destination, const QPixmap& source, const QRect& sourceRect)
{
    m_painter.drawPixmap(destination, source, sourceRect);
}
