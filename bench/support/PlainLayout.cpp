#include "bench/support/PlainLayout.h"

#include <QFontMetricsF>

QStringList wrappedLines(const QFontMetricsF& metrics, const QString& text, double width)
{
    QStringList lines;
    const double space = metrics.horizontalAdvance(QLatin1Char(' '));
    for (const QString& paragraph : text.split(QLatin1Char('\n'))) {
        QString line;
        double used = 0;
        for (const QString& word : paragraph.split(QLatin1Char(' '))) {
            // Each word measured once, the line's width the sum of its words and spaces.
            const double advance = metrics.horizontalAdvance(word);
            if (!line.isEmpty() && used + space + advance > width) {
                lines << line;
                line = word;
                used = advance;
            } else {
                used += line.isEmpty() ? advance : space + advance;
                line = line.isEmpty() ? word : line + QLatin1Char(' ') + word;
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
