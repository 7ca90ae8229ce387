/*
 * Gives text measuring and rich-text layout one shared reference, a 1x1 image set to page-dot
 * resolution, so their results do not depend on a screen or printer.
 */
#include "platform/report/PageDevice.h"

#include "platform/report/ReportPage.h"

#include <QAbstractTextDocumentLayout>
#include <QImage>
#include <QPainter>
#include <QTextDocument>

QPaintDevice& pageDotDevice()
{
    static QImage device = [] {
        QImage image(1, 1, QImage::Format_ARGB32);
        const int dotsPerMeter = qRound(kPageDotsPerInch / 0.0254);
        image.setDotsPerMeterX(dotsPerMeter);
        image.setDotsPerMeterY(dotsPerMeter);
        return image;
    }();
    return device;
}

QFontMetricsF pageDotMetrics(const QFont& font)
{
    return QFontMetricsF(font, &pageDotDevice());
}

QFont fontForScaledPainter(const QFont& font, const QPainter& painter)
{
    QFont scaled(font);
    const int deviceDpi = painter.device() ? painter.device()->logicalDpiY() : 96;
    // The painter converts points at its device's own resolution, so the size is multiplied by the
    // ratio of the two resolutions.
    scaled.setPointSizeF(font.pointSizeF() * kPageDotsPerInch / deviceDpi);
    return scaled;
}

void layOutRichText(QTextDocument& document, const QString& html, double width)
{
    document.documentLayout()->setPaintDevice(&pageDotDevice());
    // Qt's default margin would push the lines away from the rectangle's edges.
    document.setDocumentMargin(0);
    document.setHtml(html);
    document.setTextWidth(width);
}
