#include "platform/report/PageRenderer.h"
#include "platform/report/ReportCanvas.h"
#include "platform/system/Fonts.h"

#include <QPainter>

#include <gtest/gtest.h>

namespace {

int darkPixels(const QImage& image, int fromY, int toY)
{
    int dark = 0;
    for (int y = fromY; y < toY; ++y) {
        for (int x = 0; x < image.width(); ++x)
            dark += qGray(image.pixel(x, y)) < 128 ? 1 : 0;
    }
    return dark;
}

// Slices of a tall band rely on clips holding for every kind of primitive, rich text included.
TEST(PageRendererTest, ClipHoldsForTextRichTextAndShapes)
{
    installFontSubstitutions();
    ReportPage page;
    ReportCanvas canvas(page, TQRUnit::Pixels);
    page.primitives.emplace_back(ClipPrimitive{QRectF(0, 0, 1000, 300)});
    canvas.RichText(QRectF(0, 0, 1000, 1000), QString("<p style='font-size:40pt'>Ż</p>").repeated(8));
    canvas.TextOut(QPointF(0, 280), "Żółw", mappedFont("Arial", 40), Qt::black);
    canvas.FillRect(QRectF(500, 250, 100, 200), Qt::black);
    page.primitives.emplace_back(ClipPrimitive{});
    canvas.FillRect(QRectF(800, 600, 100, 100), Qt::black);

    QImage image(100, 100, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    renderPage(painter, page, 0.1);
    painter.end();
    EXPECT_GT(darkPixels(image, 0, 30), 0);
    EXPECT_EQ(darkPixels(image, 31, 59), 0);
    EXPECT_GT(darkPixels(image, 61, 70), 0);
}

} // namespace
