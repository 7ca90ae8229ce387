/*
 * Breaks texts into lines at spaces and stacks blocks down pages held in memory. block() reserves
 * a height and returns its top, where the caller can place lines and frames; these go to the last
 * page, so one must have been started first.
 */
#include "bench/support/PlainLayout.h"

#include <QFontMetricsF>

QStringList wrappedLines(const QFontMetricsF& metrics, const QString& text, double width)
{
    QStringList lines;
    double space = -1;
    for (const QString& paragraph : text.split(QLatin1Char('\n'))) {
        QString line;
        double used = -1; // the line's width, once it has been measured
        for (const QString& word : paragraph.split(QLatin1Char(' '))) {
            if (line.isEmpty()) {
                // The first word is taken whatever its width, so an overlong one gets a line of
                // its own; leading spaces vanish here.
                line = word;
                continue;
            }
            const QString longer = line + QLatin1Char(' ') + word;
            // The line is measured whole once, then grows by the widths of its next words.
            if (used >= 0 && space < 0)
                space = metrics.horizontalAdvance(QLatin1Char(' '));
            // With width 100, used 60, space 3 and a word of 40, needed is 103 and the word starts
            // a new line.
            const double needed =
                used < 0 ? metrics.horizontalAdvance(longer) : used + space + metrics.horizontalAdvance(word);
            if (needed > width) {
                lines << line;
                line = word;
                used = -1;
            } else {
                line = longer;
                used = needed;
            }
        }
        lines << line;
    }
    return lines;
}

PlainPages::PlainPages(double height, double header, double footer, std::function<void(PlainPages&)> newPage)
    : m_height(height), m_header(header), m_footer(footer), m_newPage(std::move(newPage))
{
}

void PlainPages::startPage()
{
    m_pages.emplace_back();
    m_top = m_header;
    if (m_newPage)
        m_newPage(*this);
}

double PlainPages::block(double height, bool newPage)
{
    // A block too tall for any page still goes at the top of one; without the last test it could
    // leave an empty page behind.
    if (m_pages.empty() || newPage || (m_top + height > bottom() && m_top > m_header))
        startPage();
    const double top = m_top;
    m_top += height;
    return top;
}

void PlainPages::line(double x, double y, const QString& text)
{
    m_pages.back().lines.emplace_back(QPointF(x, y), text);
}

void PlainPages::frame(const QRectF& rect)
{
    m_pages.back().frames.push_back(rect);
}

void PlainPages::lines(double x, double y, const QStringList& texts, double lineHeight)
{
    for (const QString& text : texts) {
        line(x, y, text);
        y += lineHeight;
    }
}
