#pragma once

#include <QPointF>
#include <QRectF>
#include <QString>
#include <QStringList>

#include <functional>
#include <utility>
#include <vector>

class QFontMetricsF;

// The lines text breaks into at width, word by word (a line measured whole once, then by the
// widths of the words it takes on); each of its paragraphs starts a line.
QStringList wrappedLines(const QFontMetricsF& metrics, const QString& text, double width);

// Pages of text lines and frames laid out by hand, as a plain program would: blocks placed from
// the top down, a new page when the next one does not fit, each new page given its header and
// footer by the callback.
class PlainPages {
public:
    struct Page {
        std::vector<std::pair<QPointF, QString>> lines;
        std::vector<QRectF> frames;
    };

    PlainPages(double height, double header, double footer, std::function<void(PlainPages&)> newPage);

    // The top of a block of height at the place reached, on a new page when it does not fit or
    // when asked; the block's lines and frames are placed from there.
    double block(double height, bool newPage = false);
    void line(double x, double y, const QString& text);
    void frame(const QRectF& rect);
    // The lines of text placed one under the other from (x, y), lineHeight apart.
    void lines(double x, double y, const QStringList& texts, double lineHeight);

    int pageCount() const { return int(m_pages.size()); }
    double bottom() const { return m_height - m_footer; }

private:
    void startPage();

    double m_height;
    double m_header;
    double m_footer;
    double m_top = 0;
    std::function<void(PlainPages&)> m_newPage;
    std::vector<Page> m_pages;
};
