/*
 * Checks where printables, shapes, images and bands land on the page. The fixture holds a report
 * with one detail band; a test adds printables to it, has the page prepared and compares the
 * resulting rectangles, lines and images in page dots. Properties are set in layout pixels, of
 * which 96 make an inch, while the page has 600 dots to the inch, so one pixel is 6.25 dots.
 */
#include "platform/report/QRShape.h"
#include "platform/report/QuickRep.h"
#include "platform/system/Fonts.h"
#include "tests/platform/report/PageReading.h"

#include <gtest/gtest.h>

using namespace page_reading;

namespace {

// A printable of our own that draws a box from its Size in report units, the way subsystem 3's
// framed cells do: corners converted with the canvas's XPos and YPos.
class BoxPrintable : public TQRPrintable {
public:
    using TQRPrintable::TQRPrintable;
    void Print(ReportCanvas& canvas, double ofsX, double ofsY) override
    {
        const QRectF size = Size();
        // Size and the offsets are in the same report unit, so they are added before the canvas
        // turns the sum into dots.
        canvas.Rectangle(QRectF(QPointF(canvas.XPos(size.left() + ofsX), canvas.YPos(size.top() + ofsY)),
                                QPointF(canvas.XPos(size.right() + ofsX), canvas.YPos(size.bottom() + ofsY))),
                         Qt::yellow, PagePen{});
    }
};

class QRPrintableTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        installFontSubstitutions();
        band = new TQRBand(&report, rbDetail);
        band->Height = 100;
    }

    // Prepares anew on each call, so changes made to printables since the last call show. The
    // result is the first page of the printer's own list, not a copy.
    const ReportPage& prepared()
    {
        report.Prepare();
        return *report.QRPrinter()->Page(1);
    }

    TQuickRep report;
    TQRBand* band = nullptr;
};

TEST_F(QRPrintableTest, OwnPrintableConvertsReportUnitsToPageDots)
{
    // Left, Top, Width and Height stay in layout pixels whatever the unit, so the same dots must
    // come out each time: 96 pixels are 600 dots, 48 are 300, 192 are 1200 and 24 are 150.
    for (TQRUnit unit : {TQRUnit::MM, TQRUnit::Inches, TQRUnit::Pixels}) {
        SCOPED_TRACE(int(unit));
        report.Units = unit;
        // Without margins the band starts at the page's corner, and the box's own position gives
        // the dots.
        report.Page.TopMargin = 0;
        report.Page.LeftMargin = 0;
        auto* box = new BoxPrintable(band);
        box->Left = 96; // one inch
        box->Top = 48;
        box->Width = 192;
        box->Height = 24;
        const auto rects = primitivesOf<RectPrimitive>(prepared());
        ASSERT_EQ(rects.size(), 1u);
        EXPECT_NEAR(rects[0].rect.left(), 600, 0.01);
        EXPECT_NEAR(rects[0].rect.top(), 300, 0.01);
        EXPECT_NEAR(rects[0].rect.width(), 1200, 0.01);
        EXPECT_NEAR(rects[0].rect.height(), 150, 0.01);
        // Takes the box off the band; otherwise the next pass would find two rectangles.
        delete box;
    }
}

TEST_F(QRPrintableTest, BandOffsetsAreTheBandsPlaceOnThePageInReportUnits)
{
    auto* box = new BoxPrintable(band);
    box->Left = 0;
    box->Top = 0;
    const auto rects = primitivesOf<RectPrimitive>(prepared());
    ASSERT_EQ(rects.size(), 1u);
    // The margins left at their defaults are 15 mm, which is 354.33 dots.
    EXPECT_NEAR(rects[0].rect.left(), 15 / 25.4 * 600, 0.01);
    EXPECT_NEAR(rects[0].rect.top(), 15 / 25.4 * 600, 0.01);
}

TEST_F(QRPrintableTest, ShapesDrawRectanglesAndLines)
{
    report.Page.TopMargin = 0;
    report.Page.LeftMargin = 0;
    auto* cell = new TQRShape(band, qrsRectangle);
    cell->Width = 80;
    cell->Height = 24;
    cell->BrushColor = Qt::lightGray;
    cell->PenWidth = 2;
    auto* rule = new TQRShape(band, qrsHorLine);
    rule->Top = 40;
    rule->Width = 80;
    rule->Height = 10;
    auto* sides = new TQRShape(band, qrsTopAndBottom);
    sides->Top = 60;
    const ReportPage& page = prepared();
    const auto rects = primitivesOf<RectPrimitive>(page);
    ASSERT_EQ(rects.size(), 1u);
    // 80 x 24 pixels times 6.25.
    EXPECT_EQ(rects[0].rect, QRectF(0, 0, 500, 150));
    EXPECT_EQ(rects[0].fill, QColor(Qt::lightGray));
    EXPECT_DOUBLE_EQ(rects[0].pen.width, 2 * kDotsPerLayoutPixel);
    const auto lines = primitivesOf<LinePrimitive>(page);
    // One line comes from the rule and two from the shape with a top and a bottom, in the order
    // the shapes were created.
    ASSERT_EQ(lines.size(), 3u);
    // The rule runs through the middle of its height: (40 + 10 / 2) * 6.25 = 281.25.
    EXPECT_EQ(lines[0].line, QLineF(0, 281.25, 500, 281.25));
    EXPECT_EQ(lines[1].line.y1(), 375);
    EXPECT_EQ(lines[2].line.y1(), 375 + 17 * kDotsPerLayoutPixel);
}

TEST_F(QRPrintableTest, DisabledPrintableIsLeftOut)
{
    auto* shape = new TQRShape(band);
    shape->Enabled = false;
    // The band has no colour or frame set, so it adds nothing of its own to the page.
    EXPECT_TRUE(prepared().primitives.empty());
}

TEST_F(QRPrintableTest, ImageDrawsAtItsSizeCentredOrStretched)
{
    report.Page.TopMargin = 0;
    report.Page.LeftMargin = 0;
    auto* image = new TQRImage(band);
    image->Width = 100;
    image->Height = 60;
    image->Picture = QImage(20, 10, QImage::Format_RGB32);
    image->Picture.fill(Qt::red);
    struct Case {
        bool stretch, center;
        QRectF rect;
    };
    const double d = kDotsPerLayoutPixel;
    // Unstretched, a picture pixel takes one layout pixel. Centring leaves (100 - 20) / 2 = 40
    // pixels at the side and (60 - 10) / 2 = 25 above; stretching fills the whole frame.
    for (const Case& item :
         {Case{false, false, QRectF(0, 0, 20 * d, 10 * d)}, Case{false, true, QRectF(40 * d, 25 * d, 20 * d, 10 * d)},
          Case{true, false, QRectF(0, 0, 100 * d, 60 * d)}}) {
        image->Stretch = item.stretch;
        image->Center = item.center;
        const auto images = primitivesOf<ImagePrimitive>(prepared());
        ASSERT_EQ(images.size(), 1u);
        EXPECT_EQ(images[0].rect, item.rect);
    }
}

TEST_F(QRPrintableTest, BandColourAndFrameAreDrawnAroundItsPrintedHeight)
{
    band->Color = Qt::cyan;
    band->Frame.DrawBottom = true;
    const ReportPage& page = prepared();
    const auto rects = primitivesOf<RectPrimitive>(page);
    ASSERT_EQ(rects.size(), 1u);
    EXPECT_EQ(rects[0].fill, QColor(Qt::cyan));
    // The colour spans the full band width even though the band holds no printables.
    EXPECT_NEAR(rects[0].rect.width(), report.BandWidth() * kDotsPerLayoutPixel, 0.01);
    const auto lines = primitivesOf<LinePrimitive>(page);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NEAR(lines[0].line.y1(), rects[0].rect.bottom(), 0.01);
}

} // namespace
