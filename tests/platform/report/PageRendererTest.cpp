/*
 * Draws prepared pages through renderPage and inspects what reaches the device. One test paints
 * into a small image and counts dark pixels to see where a clip cuts; the other paints into a
 * recording device that keeps the text it is handed, so the text of a report cut over several
 * pages can be read back in order.
 */
#include "platform/report/PageRenderer.h"
#include "platform/report/QRRichText.h"
#include "platform/report/QuickRep.h"
#include "platform/report/ReportCanvas.h"
#include "platform/system/Fonts.h"

#include <QPaintEngine>
#include <QPainter>
#include <QRegularExpression>
#include <QTextDocument>

#include <gtest/gtest.h>

namespace {

// Counts rows from fromY up to but not including toY; a gray value under 128 is dark.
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
    // Applies to what follows it on the page. At the scale of 0.1 used below, its lower edge of
    // 300 dots falls on pixel row 30, while the box from 250 to 450 dots would reach row 45
    // without it.
    page.primitives.emplace_back(ClipPrimitive{QRectF(0, 0, 1000, 300)});
    canvas.RichText(QRectF(0, 0, 1000, 1000), QString("<p style='font-size:40pt'>Ż</p>").repeated(8));
    canvas.TextOut(QPointF(0, 280), "Żółw", mappedFont("Arial", 40), Qt::black);
    canvas.FillRect(QRectF(500, 250, 100, 200), Qt::black);
    // An empty clip lifts the earlier one, so the last box, at 600 to 700 dots, must show in rows
    // 60 to 70.
    page.primitives.emplace_back(ClipPrimitive{});
    canvas.FillRect(QRectF(800, 600, 100, 100), Qt::black);

    QImage image(100, 100, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    renderPage(painter, page, 0.1);
    painter.end();
    EXPECT_GT(darkPixels(image, 0, 30), 0);
    // Rows next to the clip's edge and the lower box's edge are left out of the counts.
    EXPECT_EQ(darkPixels(image, 31, 59), 0);
    EXPECT_GT(darkPixels(image, 61, 70), 0);
}

// Keeps the text a painter hands to its device: what a PDF writer puts into the text layer.
class TextRecorder : public QPaintEngine {
public:
    TextRecorder() : QPaintEngine(QPaintEngine::AllFeatures) {}
    bool begin(QPaintDevice*) override { return true; }
    bool end() override { return true; }
    void updateState(const QPaintEngineState&) override {}
    void drawPixmap(const QRectF&, const QPixmap&, const QRectF&) override {}
    // Items are joined with nothing between them, so words must bring their own blanks.
    void drawTextItem(const QPointF&, const QTextItem& item) override { text += item.text(); }
    Type type() const override { return QPaintEngine::User; }

    QString text;
};

class RecordingPage : public QPaintDevice {
public:
    QPaintEngine* paintEngine() const override { return &recorder; }
    // Mutable because paintEngine is const but has to return a pointer through which the painter
    // can change the engine.
    mutable TextRecorder recorder;

protected:
    int metric(PaintDeviceMetric metric) const override
    {
        switch (metric) {
        // A4 at 600 dots per inch: 210 / 25.4 * 600 gives 4961 and 297 / 25.4 * 600 gives 7016.
        case PdmWidth: return 4961;
        case PdmHeight: return 7016;
        case PdmWidthMM: return 210;
        case PdmHeightMM: return 297;
        case PdmDpiX:
        case PdmDpiY:
        case PdmPhysicalDpiX:
        case PdmPhysicalDpiY: return 600;
        case PdmDepth: return 32;
        case PdmDevicePixelRatio: return 1;
        // Qt divides this value by the same scale to get the fractional ratio, so a plain 1 here
        // would come out as a ratio near zero.
        case PdmDevicePixelRatioScaled: return int(devicePixelRatioFScale());
        default: return 0;
        }
    }
};

// A rich text taller than a page is drawn in slices; each page gives out the lines it shows only.
TEST(PageRendererTest, SlicedRichTextGivesOutOnEachPageOnlyTheLinesItShows)
{
    installFontSubstitutions();
    TQuickRep report;
    (new TQRBand(&report, rbPageHeader))->Height = 40;
    (new TQRBand(&report, rbPageFooter))->Height = 50;
    auto* detail = new TQRBand(&report, rbDetail);
    auto* rich = new TQRRichText(detail);
    rich->Width = 500;
    rich->AutoStretch = true;
    QString html;
    // The wrapped paragraph runs over the first cut.
    for (int i = 1; i <= 150; ++i) {
        html += QString("<p>Linia tekstu %1</p>").arg(i);
        if (i == 20) {
            html += "<p>";
            for (int word = 1; word <= 600; ++word)
                html += QString("słowo%1 ").arg(word);
            html += "</p>";
        }
    }
    rich->Document()->setHtml(html);
    report.Prepare();
    // Three pages guarantee a middle slice, cut both above and below.
    ASSERT_GE(report.PageCount(), 3);
    QList<int> seen;
    QList<int> words;
    for (int page = 1; page <= report.PageCount(); ++page) {
        RecordingPage device;
        QPainter painter(&device);
        // The device has the resolution of the page dots, so no scaling is needed.
        renderPage(painter, *report.QRPrinter()->Page(page), 1.0);
        painter.end();
        const QString& text = device.recorder.text;
        for (const auto& match : QRegularExpression("Linia tekstu (\\d+)").globalMatch(text))
            seen.append(match.captured(1).toInt());
        for (const auto& match : QRegularExpression("słowo(\\d+)").globalMatch(text))
            words.append(match.captured(1).toInt());
    }
    auto oneTo = [](int last) {
        QList<int> numbers;
        for (int i = 1; i <= last; ++i)
            numbers.append(i);
        return numbers;
    };
    // Comparing the full sequence catches a line given out on two pages, a line lost at a cut and
    // a wrong order alike.
    EXPECT_EQ(seen, oneTo(150));
    EXPECT_EQ(words, oneTo(600));
}

} // namespace
