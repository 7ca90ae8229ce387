/*
 * Records drawing calls as primitives at the end of a page's list, so later calls lie over earlier
 * ones. Positions arrive in page dots, and dotsPerUnit supplies the factor for callers that work
 * in report units.
 */
#include "platform/report/ReportCanvas.h"

#include "platform/report/PageDevice.h"

#include <QTextDocument>

double dotsPerUnit(TQRUnit unit)
{
    // One millimetre is about 23.62 dots, one inch 600 and one layout pixel 6.25.
    switch (unit) {
    case TQRUnit::MM: return kPageDotsPerInch / 25.4;
    case TQRUnit::Inches: return kPageDotsPerInch;
    case TQRUnit::Pixels: return kDotsPerLayoutPixel;
    }
    return kDotsPerLayoutPixel;
}

ReportCanvas::ReportCanvas(ReportPage& page, TQRUnit units)
    : m_page(page), m_units(units), m_dotsPerUnit(dotsPerUnit(units))
{
}

QFontMetricsF ReportCanvas::Metrics(const QFont& font)
{
    return pageDotMetrics(font);
}

void ReportCanvas::TextOut(QPointF anchor, const QString& text, const QFont& font, const QColor& color, int angle)
{
    if (text.isEmpty())
        return;
    const double ascent = Metrics(font).ascent();
    // Brings any angle into 0 to 359, so -90 becomes 270.
    const int turn = ((angle % 360) + 360) % 360;
    QPointF origin = anchor;
    // Moves from the text's top corner to its baseline. With an ascent of 100 and anchor (500,
    // 800), the origin is (500, 900) at 0, (600, 800) at 90, (500, 700) at 180 and (400, 800) at
    // 270.
    switch (turn) {
    case 90: origin += QPointF(ascent, 0); break;
    case 180: origin += QPointF(0, -ascent); break;
    case 270: origin += QPointF(-ascent, 0); break;
    default: origin += QPointF(0, ascent); break;
    }
    m_page.primitives.emplace_back(TextPrimitive{origin, text, PageFont::fromFont(font), color, turn});
}

void ReportCanvas::Line(QLineF line, const PagePen& pen)
{
    m_page.primitives.emplace_back(LinePrimitive{line, pen});
}

void ReportCanvas::Rectangle(QRectF rect, const QColor& fill, const PagePen& pen)
{
    m_page.primitives.emplace_back(RectPrimitive{rect, fill, pen});
}

void ReportCanvas::FillRect(QRectF rect, const QColor& fill)
{
    // A default pen is solid and would outline the area.
    PagePen none;
    none.style = Qt::NoPen;
    Rectangle(rect, fill, none);
}

void ReportCanvas::Image(QRectF rect, const QImage& image)
{
    m_page.primitives.emplace_back(ImagePrimitive{rect, image});
}

void ReportCanvas::RichText(QRectF rect, const QString& html)
{
    m_page.primitives.emplace_back(RichTextPrimitive{rect, html});
}

double richTextHeight(const QString& html, double width)
{
    QTextDocument document;
    layOutRichText(document, html, width);
    return document.size().height();
}
